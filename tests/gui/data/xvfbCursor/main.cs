// main.cs -- no GuiCursor: the canvas marks the pointer with a 2 x 2 red square; the pointer is never moved here, and "q" reports where the canvas has it and quits.
enableWinConsole(true);

new GuiControlProfile(GuiDefaultProfile) { opaque = true; fillColor = "0 0 80"; modal = true; };
if (!createCanvas("Ombrastel cursor test"))
{
   echo("no display");
   quit();
}
new GuiControl(Screen);
Canvas.setContent(Screen);

function finish(%value)
{
   if (%value)
   {
      echo("cursor at ", Canvas.getCursorPos());
      quit();
   }
}
GlobalActionMap.bind(keyboard, "q", finish);

function ready() { echo("ready"); }
schedule(300, 0, ready);
