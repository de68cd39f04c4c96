// main.cs -- a window control in a real window: xdotool drags its title bar and its corner, "p" reports its bounds, the close button closes it, "q" quits.
enableWinConsole(true);
$pref::Video::fullScreen = false;
$pref::Video::windowedRes = "640 480 32";

new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14; modal = true; };
new GuiControlProfile(PanelProfile) { opaque = true; fillColor = "40 60 40"; };
// windowFrame.png: the 23-piece frame bitmap of the window tests.
new GuiControlProfile(WindowProfile) { bitmap = "windowFrame.png"; fillColor = "0 0 90"; fontColor = "255 255 255"; opaque = true; };

if (!createCanvas("Ombrastel window control test"))
{
   echo("no display");
   quit();
}

new GuiControl(Screen)
{
   Profile = "PanelProfile";
   Extent = "640 480";
   new GuiWindowCtrl(W)
   {
      Profile = "WindowProfile";
      Position = "100 100";
      Extent = "300 200";
      text = "Tools";
      closeCommand = "echo(\"closed\"); W.setVisible(false);";
   };
};
Canvas.setContent(Screen);

function report(%value)
{
   if (%value)
      echo("bounds " @ W.getPosition() SPC W.getExtent());
}
function finish(%value)
{
   if (!%value)
      return;
   echo("done");
   quit();
}
GlobalActionMap.bind(keyboard, "p", report);
GlobalActionMap.bind(keyboard, "q", finish);
echo("ready");
