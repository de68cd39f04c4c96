// main.cs -- a scene window in a real window: xdotool moves over two scene objects, clicks one, leaves, then presses "q".
enableWinConsole(true);
$pref::Video::fullScreen = false;
$pref::Video::windowedRes = "640 480 32";

new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14; modal = true; };

if (!createCanvas("Ombrastel scene window test"))
{
   echo("no display");
   quit();
}

new qelSceneGraph(Scene);
new qelSceneWindow(Window) { Profile = "GuiDefaultProfile"; Position = "0 0"; Extent = "640 480"; };
Canvas.setContent(Window);
Window.setSceneGraph(Scene);
Window.setCurrentCameraPosition("0 0 100 75");
Window.setUseWindowMouseEvents(false);
Window.setUseObjectMouseEvents(true);

// Two objects with their bounding boxes drawn: A on the left, B on the right (the
// scene's tile map hides itself, so no box of its own).
new qelSceneObject(A) { scenegraph = Scene; Position = "-20 0"; Size = "16 16"; UseMouseEvents = true; };
new qelSceneObject(B) { scenegraph = Scene; Position = "20 10"; Size = "24 12"; UseMouseEvents = true; };
Scene.setDebugOn(1);

function qelSceneObject::onMouseEnter(%this, %modifiers, %point, %clicks) { echo("enter " @ %this.getName()); }
function qelSceneObject::onMouseLeave(%this, %modifiers, %point, %clicks) { echo("leave " @ %this.getName()); }
function qelSceneObject::onMouseDown(%this, %modifiers, %point, %clicks)
{
   echo("down " @ %this.getName() @ " at " @ mFloor(getWord(%point, 0)) SPC mFloor(getWord(%point, 1)));
}

function finish(%value)
{
   if (!%value)
      return;
   echo("done");
   quit();
}
GlobalActionMap.bind(keyboard, "q", finish);
echo("ready");
