// controls.cs -- the keyboard and gamepad, through one action map.
//
// $Controls::moveX and $Controls::moveY are between -1 and 1: the way the
// keeper walks.

// The functions an action map calls are global ones: it does not find a
// "Namespace::function" name (a schedule does).
function Controls::bind()
{
   // (The joystick's start-up line goes to the console log only.)
   enableWinConsole(false);
   enableJoystick();
   enableWinConsole(true);
   new ActionMap(PlayMap);
   PlayMap.bind(keyboard, "left", "onLeftKey");
   PlayMap.bind(keyboard, "a", "onLeftKey");
   PlayMap.bind(keyboard, "right", "onRightKey");
   PlayMap.bind(keyboard, "d", "onRightKey");
   PlayMap.bind(keyboard, "up", "onUpKey");
   PlayMap.bind(keyboard, "w", "onUpKey");
   PlayMap.bind(keyboard, "down", "onDownKey");
   PlayMap.bind(keyboard, "s", "onDownKey");
   PlayMap.bind(keyboard, "escape", "onQuitKey");
   // Gamepad: the left stick with a dead zone.
   PlayMap.bind(joystick, "xaxis", "D", "-0.25 0.25", "onStickX");
   PlayMap.bind(joystick, "yaxis", "D", "-0.25 0.25", "onStickY");
   PlayMap.push();
}

function onLeftKey(%down) { $Controls::held["left"] = %down; Controls::update(); }
function onRightKey(%down) { $Controls::held["right"] = %down; Controls::update(); }
function onUpKey(%down) { $Controls::held["up"] = %down; Controls::update(); }
function onDownKey(%down) { $Controls::held["down"] = %down; Controls::update(); }

function Controls::update()
{
   if ($Keeper::autoPlay)
      return;
   $Controls::moveX = $Controls::held["right"] - $Controls::held["left"];
   $Controls::moveY = $Controls::held["down"] - $Controls::held["up"];
   Keeper::walk();
}

function onStickX(%value)
{
   if ($Keeper::autoPlay)
      return;
   $Controls::moveX = %value;
   Keeper::walk();
}

function onStickY(%value)
{
   if ($Keeper::autoPlay)
      return;
   $Controls::moveY = %value;
   Keeper::walk();
}

function onQuitKey(%down)
{
   if (%down)
      quit();
}
