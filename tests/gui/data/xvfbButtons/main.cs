// main.cs -- buttons in a real window: xdotool hovers, presses, drags off and back, then presses "q".
enableWinConsole(true);

new GuiControlProfile(GuiDefaultProfile)
{
   fontType = "DejaVu Sans";
   fontSize = 16;
   fontColor = "0 0 0";
   fillColor = "220 220 200";
   borderColor = "0 0 0";
   modal = true;
};
new GuiControlProfile(PanelProfile) { opaque = true; border = 1; };
new GuiControlProfile(ButtonProfile)
{
   border = 1;
   fillColor = "180 200 240";
   fillColorHL = "90 110 200";
   borderColor = "40 40 80";
   borderColorHL = "250 250 250";
   fontColor = "0 0 0";
   fontColorHL = "200 0 0";
   justify = "center";
   canKeyFocus = true;
   modal = true;
};
new GuiControlProfile(CheckProfile) { bitmap = "checkBox.png"; fontColor = "0 0 0"; modal = true; };

if (!createCanvas("Ombrastel button window test"))
{
   echo("no display");
   quit();
}

new GuiControl(Screen)
{
   Profile = "PanelProfile";
   new GuiButtonCtrl(Go)
   {
      Profile = "ButtonProfile";
      Position = "40 40";
      Extent = "160 40";
      text = "Go";
      useMouseEvents = true;
      Command = "$goCount++;";
   };
   new GuiButtonCtrl(Drag)
   {
      Profile = "ButtonProfile";
      Position = "40 120";
      Extent = "160 40";
      text = "Drag";
      Command = "$dragCount++;";
   };
   new GuiCheckBoxCtrl(Sound)
   {
      Profile = "CheckProfile";
      Position = "40 200";
      Extent = "160 30";
      text = "Sound";
      Variable = "$sound";
   };
};
$sound = false;
Canvas.setContent(Screen);

function Go::onMouseEnter(%this) { echo("enter Go"); }
function Go::onMouseLeave(%this) { echo("leave Go"); }

function finish(%value)
{
   if (!%value)
      return;
   echo("Go fired " @ $goCount + 0 @ " times");
   echo("Drag fired " @ $dragCount + 0 @ " times");
   echo("sound is " @ $sound);
   quit();
}
GlobalActionMap.bind(keyboard, "q", finish);

function ready() { echo("ready"); }
schedule(300, 0, ready);
