// main.cs -- a text field in a real window: xdotool types, edits and copies, Escape reports the text, then "q" quits.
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

if (!createCanvas("Ombrastel text edit test"))
{
   echo("no display");
   quit();
}
setCanvasTitle("Ombrastel text edit test");

new GuiControl(Screen)
{
   new GuiTextEditCtrl(Field)
   {
      Profile = "FieldProfile";
      Position = "20 80";
      Extent = "300 30";
      escapeCommand = "echo(\"text: \" @ Field.getText()); Field.setActive(false);";
   };
};
Canvas.setContent(Screen);

function finish(%value)
{
   if (%value)
      quit();
}
GlobalActionMap.bind(keyboard, "q", finish);

function ready() { echo("ready"); }
schedule(300, 0, ready);
