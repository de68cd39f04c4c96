// main.cs -- entry script of the bundled example game.
//
// A tiny "game": a few creatures wander a one-dimensional field, eat the
// berries they step on and report on every turn.  It shows the engine's
// frame at work: objects and groups, scheduled events on fixed 32 ms steps,
// script files run with exec, a window with a title screen (buttons and a
// check box), GUI text and a 2D scene of sprites with physics and an action
// map when there is a display (the story is told in the terminal either
// way), and quit.

enableWinConsole(true);

// Every frame advances the game by exactly 32 ms, so each run prints the
// same story.
$timeAdvance = 32;

echo(getVersionString() @ " -- example game");
echo("started with " @ $Game::argc @ " arguments");

// "-autoquit <seconds>" after the entry script: the game quits by itself once
// that many seconds have passed on the clock (if its story has not ended
// before).  The clock is read every tenth of a second of game time.
function startAutoQuit()
{
   for (%i = 1; %i < $Game::argc; %i++)
      if ($Game::argv[%i] $= "-autoquit" && $Game::argv[%i + 1] > 0)
      {
         $autoQuitAt = getRealTime() + $Game::argv[%i + 1] * 1000;
         schedule(100, 0, "checkAutoQuit");
      }
}

function checkAutoQuit()
{
   if (getRealTime() >= $autoQuitAt)
      quit();
   else
      schedule(100, 0, "checkAutoQuit");
}

startAutoQuit();

exec("scripts/field.cs");
exec("scripts/creatures.cs");
exec("scripts/window.cs");
exec("scripts/title.cs");
exec("scripts/scene.cs");

Field::create(12);
Creatures::create();
Field::report();

// One turn every 250 ms of game time, eight turns in all.
function beginTurns()
{
   schedule(250, 0, "takeTurn");
}

function takeTurn()
{
   $turn++;
   Creatures::move();
   Window::update();
   if ($turn < 8 && Creatures::countAlive() > 0)
      schedule(250, 0, "takeTurn");
   else
      schedule(0, 0, "endGame");
}

function endGame()
{
   echo("");
   echo("After " @ $turn @ " turns, at " @ getSimTime() @ " ms of game time:");
   Field::report();
   Creatures::report();
   if (isObject(Canvas))
   {
      // The last picture stays up for a moment.
      $Window::status = "the game is over";
      schedule(3000, 0, "quit");
   }
   else
      quit();
}

function onExit()
{
   echo("Goodbye.");
   // The window's shutdown talk goes to the console log only.
   enableWinConsole(false);
}

// A function exists once its statement has run: the game starts down here,
// after every function above is defined.
// With a window the turns begin when the title screen's Start is pressed.
$turn = 0;
if (Window::open())
   Title::show();
else
   beginTurns();
