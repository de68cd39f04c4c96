// controls.cs -- the keyboard and gamepad, through one action map.
//
// $Controls::run is -1, 0 or 1 (the stick gives values between); a jump
// press sets $Controls::jump until the hero's next tick takes it.

// The functions an action map calls are global ones: it does not find a
// "Namespace::function" name (a schedule does).
function Controls::bind()
{
   // (Its start-up line goes to the console log only.)
   enableWinConsole(false);
   enableJoystick();
   enableWinConsole(true);
   new ActionMap(PlayMap);
   PlayMap.bind(keyboard, "left", "onLeftKey");
   PlayMap.bind(keyboard, "a", "onLeftKey");
   PlayMap.bind(keyboard, "right", "onRightKey");
   PlayMap.bind(keyboard, "d", "onRightKey");
   PlayMap.bind(keyboard, "space", "onJumpKey");
   PlayMap.bind(keyboard, "up", "onJumpKey");
   PlayMap.bind(keyboard, "w", "onJumpKey");
   PlayMap.bind(keyboard, "escape", "onQuitKey");
   // Gamepad: the left stick with a dead zone, the d-pad, the first button.
   PlayMap.bind(joystick, "xaxis", "D", "-0.25 0.25", "onStick");
   PlayMap.bind(joystick, "lpov", "onLeftKey");
   PlayMap.bind(joystick, "rpov", "onRightKey");
   PlayMap.bind(joystick, "button0", "onJumpKey");
   PlayMap.push();
}

function onLeftKey(%down)
{
   $Controls::leftHeld = %down;
   Controls::update();
}

function onRightKey(%down)
{
   $Controls::rightHeld = %down;
   Controls::update();
}

function Controls::update()
{
   if (!$Hero::autoPlay)
      $Controls::run = $Controls::rightHeld - $Controls::leftHeld;
}

function onStick(%value)
{
   if (!$Hero::autoPlay)
      $Controls::run = %value;
}

function onJumpKey(%down)
{
   if (%down)
      $Controls::jump = true;
}

function onQuitKey(%down)
{
   if (%down)
      quit();
}
