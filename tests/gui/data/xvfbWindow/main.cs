// main.cs -- a small GUI screen for the real-window test: xdotool moves, clicks and types, then presses "q".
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
new GuiControlProfile(FieldProfile) { opaque = true; fillColor = "255 255 255"; border = 1; tab = true; canKeyFocus = true; };
new GuiControlProfile(ButtonProfile) { opaque = true; fillColor = "180 200 240"; border = 4; bevelColorHL = "255 255 255"; bevelColorLL = "60 60 60"; };
new GuiControlProfile(TipProfile) { fillColor = "255 255 180"; borderColor = "0 0 0"; fontColor = "0 0 0"; fontSize = 14; };

if (!createCanvas("Ombrastel GUI window test"))
{
   echo("no display");
   quit();
}
setCanvasTitle("Ombrastel GUI window test");

new GuiControl(Screen)
{
   Profile = "PanelProfile";
   new GuiTextCtrl(Title) { Position = "20 20"; Extent = "400 30"; text = "GUI window test"; };
   new GuiControl(FieldA) { Profile = "FieldProfile"; Position = "20 80"; Extent = "200 40"; };
   new GuiControl(FieldB)
   {
      Profile = "FieldProfile";
      Position = "20 140";
      Extent = "200 40";
      tooltip = "second field";
      tooltipprofile = "TipProfile";
      hovertime = 0;
   };
   new GuiControl(Go)
   {
      Profile = "ButtonProfile";
      Position = "300 80";
      Extent = "100 40";
      Accelerator = "ctrl g";
      Command = "echo(\"accelerator ran for \" @ $ThisControl.getName());";
   };
};
Go.setActive(true);
Canvas.setContent(Screen);

function typed(%value) { if (%value) echo("typed a key the GUI did not take"); }
function tabbed(%value) { if (%value) echo("tab reached the action map"); }
function clicked(%value) { if (%value) echo("a click reached the action map"); }
function finish(%value)
{
   if (!%value)
      return;
   echo("mouse over " @ Canvas.getMouseControl().getName());
   echo("cursor at " @ Canvas.getCursorPos());
   quit();
}
GlobalActionMap.bind(keyboard, "h", typed);
GlobalActionMap.bind(keyboard, "tab", tabbed);
GlobalActionMap.bind(mouse, "button0", clicked);
GlobalActionMap.bind(keyboard, "q", finish);

function ready() { echo("ready"); }
schedule(300, 0, ready);
