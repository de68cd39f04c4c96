// A journal records the run's events (console lines and the quit included)
// and the random seed; played back, the run repeats without live input.
enableWinConsole(true);
if ($Game::argv4 $= "run1")
{
   saveJournal("game.jrn");
   setRandomSeed(42);
   echo("recording");
}
else
{
   playJournal("game.jrn");
   // The journal's seed replaces this one.
   setRandomSeed(99);
   echo("playing back");
}

function onExit()
{
   echo("onExit");
}
