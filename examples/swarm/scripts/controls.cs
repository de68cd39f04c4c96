// controls.cs -- the keyboard and gamepad, through one action map.
//
// $Controls::moveX and $Controls::moveY are between -1 and 1: the way the
// keeper walks.

function Controls::bind()
{
   // (The joystick's start-up line goes to the console log only.)
   enableWinConsole(false);
   enableJoystick();
   enableWinConsole(true);
   new ActionMap(PlayMap);
   PlayMap.bind(keyboard, "left", "Controls::left");
   PlayMap.bind(keyboard, "a", "Controls::left");
   PlayMap.bind(keyboard, "right", "Controls::right");
   PlayMap.bind(keyboard, "d", "Controls::right");
   PlayMap.bind(keyboard, "up", "Controls::up");
   PlayMap.bind(keyboard, "w", "Controls::up");
   PlayMap.bind(keyboard, "down", "Controls::down");
   PlayMap.bind(keyboard, "s", "Controls::down");
   PlayMap.bind(keyboard, "escape", "Controls::quit");
   // Gamepad: the left stick with a dead zone.
   PlayMap.bind(joystick, "xaxis", "D", "-0.25 0.25", "Controls::stickX");
   PlayMap.bind(joystick, "yaxis", "D", "-0.25 0.25", "Controls::stickY");
   PlayMap.push();
}

function Controls::left(%down) { $Controls::held["left"] = %down; Controls::update(); }
function Controls::right(%down) { $Controls::held["right"] = %down; Controls::update(); }
function Controls::up(%down) { $Controls::held["up"] = %down; Controls::update(); }
function Controls::down(%down) { $Controls::held["down"] = %down; Controls::update(); }

function Controls::update()
{
   if ($Keeper::autoPlay)
      return;
   $Controls::moveX = $Controls::held["right"] - $Controls::held["left"];
   $Controls::moveY = $Controls::held["down"] - $Controls::held["up"];
   Keeper::walk();
}

function Controls::stickX(%value)
{
   if ($Keeper::autoPlay)
      return;
   $Controls::moveX = %value;
   Keeper::walk();
}

function Controls::stickY(%value)
{
   if ($Keeper::autoPlay)
      return;
   $Controls::moveY = %value;
   Keeper::walk();
}

function Controls::quit(%down)
{
   if (%down)
      quit();
}
