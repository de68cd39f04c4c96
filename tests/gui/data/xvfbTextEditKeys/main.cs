// main.cs -- the text field's keys in a real window: each Escape reports the text and the cursor, then puts
// back "abcdef" with the cursor after "c"; the text "stop" makes the field inactive, and then "q" quits.
enableWinConsole(true);

new GuiControlProfile(GuiDefaultProfile)
{
   fontType = "DejaVu Sans";
   fontSize = 16;
   fontColor = "0 0 0";
   fillColor = "220 220 200";
   modal = true;
};
new GuiControlProfile(FieldProfile) { opaque = true; fillColor = "255 255 255"; border = 1; tab = true; canKeyFocus = true; };

if (!createCanvas("Ombrastel text edit keys"))
{
   echo("no display");
   quit();
}
setCanvasTitle("Ombrastel text edit keys");

new GuiControl(Screen)
{
   new GuiTextEditCtrl(Field)
   {
      Profile = "FieldProfile";
      Position = "20 80";
      Extent = "300 30";
      historySize = 5;
      escapeCommand = "report();";
   };
};
Canvas.setContent(Screen);

function start()
{
   Field.setText("abcdef");
   Field.setCursorPos(3);
}

function report()
{
   if (Field.getText() $= "stop")
   {
      Field.setActive(false);
      return;
   }
   echo("text: [" @ Field.getText() @ "] cursor: " @ Field.getCursorPos());
   start();
}

function finish(%value)
{
   if (%value)
      quit();
}
GlobalActionMap.bind(keyboard, "q", finish);

start();
function ready() { echo("ready"); }
schedule(300, 0, ready);
