// main.cs -- the in-game GUI editor arranged as docs/recipes.md shows (the edited screen is the content, the editor a dialog over it), driven by the real mouse and keys; "q" quits.
enableWinConsole(true);

new GuiControlProfile(GuiDefaultProfile)
{
   fontType = "DejaVu Sans";
   fontSize = 16;
   fontColor = "0 0 0";
   modal = true;
};
new GuiControlProfile(GuiEditProfile) { modal = true; canKeyFocus = true; };
new GuiControlProfile(HudProfile) { opaque = true; fillColor = "40 60 90"; };
new GuiControlProfile(GoProfile) { opaque = true; fillColor = "200 200 200"; border = 1; borderColor = "0 0 0"; };

if (!createCanvas("Ombrastel GUI editor test"))
{
   echo("no display");
   quit();
}

new GuiControl(Hud)
{
   Profile = "HudProfile";
   Extent = "800 600";
   new GuiButtonCtrl(Go)
   {
      Profile = "GoProfile";
      Position = "100 100";
      Extent = "120 40";
      text = "Go";
      command = "echo(\"Go ran\");";
   };
   new GuiTextCtrl(Score) { Position = "500 100"; Extent = "100 30"; text = "Score"; };
};
Canvas.setContent(Hud);

new GuiEditCtrl(Editor);
Canvas.pushDialog(Editor, 1);
Editor.setRoot(Hud);

function Editor::onAddSelected(%this, %control) { echo("selected ", %control.getName()); }
function Editor::onPostEdit(%this, %set)
{
   %c = %set.getObject(0);
   echo("edited ", %c.getName(), " at ", %c.position, " size ", %c.extent);
}
function Editor::onSelectionMoved(%this, %control) { echo("nudged ", %control.getName(), " to ", %control.position); }
function Editor::onDelete(%this)
{
   echo("trashed ", %this.getTrash().getCount(), ", the screen keeps ", Hud.getCount());
}

// The editor binds no arrow keys: the editor's keys map nudges the selection.
new ActionMap(EditorKeys);
function nudgeLeft(%down) { if (%down) Editor.moveSelection(-1, 0); }
function nudgeRight(%down) { if (%down) Editor.moveSelection(1, 0); }
function nudgeUp(%down) { if (%down) Editor.moveSelection(0, -1); }
function nudgeDown(%down) { if (%down) Editor.moveSelection(0, 1); }
EditorKeys.bind(keyboard, "left", nudgeLeft);
EditorKeys.bind(keyboard, "right", nudgeRight);
EditorKeys.bind(keyboard, "up", nudgeUp);
EditorKeys.bind(keyboard, "down", nudgeDown);
EditorKeys.push();

function finish(%value)
{
   if (%value)
      quit();
}
GlobalActionMap.bind(keyboard, "q", finish);

function ready() { echo("ready"); }
schedule(300, 0, ready);
