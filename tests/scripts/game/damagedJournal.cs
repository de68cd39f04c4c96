// A damaged or missing journal ends playback with a message; the game runs
// on with live input.
enableWinConsole(true);
$timeAdvance = 32;
playJournal("damaged.jrn");
schedule(100, 0, "playMissing");

function playMissing()
{
   playJournal("missing.jrn");
   schedule(100, 0, "done");
}

function done()
{
   echo("still running");
   quit();
}

function onExit()
{
   echo("onExit");
}
