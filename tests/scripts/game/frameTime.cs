// The frame as a game sees it: with $timeAdvance every frame moves Sim time
// by exactly that much, so timed events run in a fixed order and at fixed times.
enableWinConsole(true);
$timeAdvance = 32;
// Frames at least 10 ms of real time apart, so real time visibly passes.
$Pref::timeManagerProcessInterval = 10;
echo("argc " @ $Game::argc @ " script " @ $Game::argv3);
echo("GlobalActionMap " @ isObject(GlobalActionMap));
echo("timeScale " @ $timeScale @ " frameSkip " @ $frameSkip);

function step(%n)
{
   echo("step " @ %n @ " at " @ getSimTime());
   if (%n < 3)
      schedule(50, 0, "step", %n + 1);
   else
      schedule(0, 0, "finish");
}

function finish()
{
   echo("Sim::Time follows real time: " @ ($Sim::Time > 0));
   quit();
}

function onExit()
{
   echo("onExit");
}

step(0);
