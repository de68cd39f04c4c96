// window.cs -- the example's window: the title screen, then the field drawn as a line of text, redrawn every turn.
//
// When there is no display the game plays on without a window; everything
// here then does nothing.

function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}

function Window::open()
{
   new GuiControlProfile(GuiDefaultProfile)
   {
      fontType = "DejaVu Sans";
      fontSize = 16;
      fontColor = "30 30 30";
      fillColor = "236 232 220";
      borderColor = "90 80 60";
      modal = true;
   };
   new GuiControlProfile(DemoScreenProfile)
   {
      opaque = true;
      border = 1;
   };
   new GuiControlProfile(DemoTitleProfile)
   {
      fontSize = 28;
      fontColor = "120 40 20";
      justify = "center";
   };
   new GuiControlProfile(DemoFieldProfile)
   {
      fontType = "DejaVu Sans Mono";
      fontSize = 32;
      justify = "center";
   };
   new GuiControlProfile(DemoNoteProfile)
   {
      justify = "center";
   };
   new GuiControlProfile(DemoKeysProfile : DemoNoteProfile)
   {
      fontSize = 13;
      fontColor = "110 100 80";
   };

   // The display and sound start-ups report at length in the console log;
   // the terminal keeps the game's story.
   enableWinConsole(false);
   %opened = createCanvas("Ombrastel example game");
   if (%opened)
      OpenALInitDriver();
   enableWinConsole(true);
   if (!%opened)
   {
      echo("(no display: the game plays without a window)");
      return false;
   }

   new GuiControl(DemoScreen)
   {
      Profile = "DemoScreenProfile";
      Extent = "800 600";

      new GuiTextCtrl(DemoTitle)
      {
         Profile = "DemoTitleProfile";
         HorizSizing = "width";
         Position = "0 60";
         Extent = "800 40";
         text = "Ombrastel example game";
      };
      new GuiTextCtrl(DemoField)
      {
         Profile = "DemoFieldProfile";
         HorizSizing = "width";
         VertSizing = "center";
         Position = "0 260";
         Extent = "800 48";
         Variable = "$Window::field";
         tooltip = "berries (*) and creatures (A, B, C)";
      };
      new GuiTextCtrl(DemoStatus)
      {
         Profile = "DemoNoteProfile";
         HorizSizing = "width";
         VertSizing = "top";
         Position = "0 500";
         Extent = "800 30";
         Variable = "$Window::status";
      };
      new GuiTextCtrl()
      {
         Profile = "DemoKeysProfile";
         HorizSizing = "width";
         VertSizing = "top";
         Position = "0 560";
         Extent = "800 24";
         text = "Left/Right: walk    Click in the scene: walk there    Escape: quit";
      };
   };
   // The pointer, an arrow whose tip is the point it clicks, and Escape to quit from any screen.
   new GuiCursor(DemoCursor)
   {
      hotSpot = "1 1";
      bitmapName = "art/cursor.png";
   };
   Canvas.setCursor(DemoCursor);
   new ActionMap(DemoQuitMap);
   DemoQuitMap.bind(keyboard, "escape", "onQuitKey");
   DemoQuitMap.push();
   Title::build();
   Window::update();
   // One frame about every 32 ms, so the game's time passes as fast as the
   // watcher's (each frame still advances it by exactly 32 ms).
   $Pref::timeManagerProcessInterval = 32;
   return true;
}

/// The field as one line: a creature's initial on its cell, else "*" for
/// berries and "." for bare ground.
function Window::update()
{
   %row = "";
   for (%i = 0; %i < $Field::size; %i++)
   {
      %mark = $Field::cell[%i].berries > 0 ? "*" : ".";
      for (%c = 0; %c < Herd.getCount(); %c++)
      {
         %creature = Herd.getObject(%c);
         if (%creature.position == %i && %creature.food > 0)
            %mark = getSubStr(%creature.getName(), 0, 1);
      }
      %row = %row @ %mark;
   }
   $Window::field = "[" @ %row @ "]";
   $Window::status = "turn " @ $turn @ "   berries left: " @ Field::berriesLeft();
}

function onQuitKey(%down)
{
   if (%down)
      quit();
}
