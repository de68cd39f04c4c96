// controls.cs -- the keyboard and gamepad, through one action map.
//
// $Controls::run is -1, 0 or 1 (the stick gives values between); a jump
// press sets $Controls::jump until the hero's next tick takes it.

function Controls::bind()
{
   // (Its start-up line goes to the console log only.)
   enableWinConsole(false);
   enableJoystick();
   enableWinConsole(true);
   new ActionMap(PlayMap);
   PlayMap.bind(keyboard, "left", "Controls::left");
   PlayMap.bind(keyboard, "a", "Controls::left");
   PlayMap.bind(keyboard, "right", "Controls::right");
   PlayMap.bind(keyboard, "d", "Controls::right");
   PlayMap.bind(keyboard, "space", "Controls::jump");
   PlayMap.bind(keyboard, "up", "Controls::jump");
   PlayMap.bind(keyboard, "w", "Controls::jump");
   PlayMap.bind(keyboard, "escape", "Controls::quit");
   // Gamepad: the left stick with a dead zone, the d-pad, the first button.
   PlayMap.bind(joystick, "xaxis", "D", "-0.25 0.25", "Controls::stick");
   PlayMap.bind(joystick, "lpov", "Controls::left");
   PlayMap.bind(joystick, "rpov", "Controls::right");
   PlayMap.bind(joystick, "button0", "Controls::jump");
   PlayMap.push();
}

function Controls::left(%down)
{
   $Controls::leftHeld = %down;
   Controls::update();
}

function Controls::right(%down)
{
   $Controls::rightHeld = %down;
   Controls::update();
}

function Controls::update()
{
   if (!$Hero::autoPlay)
      $Controls::run = $Controls::rightHeld - $Controls::leftHeld;
}

function Controls::stick(%value)
{
   if (!$Hero::autoPlay)
      $Controls::run = %value;
}

function Controls::jump(%down)
{
   if (%down)
      $Controls::jump = true;
}

function Controls::quit(%down)
{
   if (%down)
      quit();
}
