// The first frame advances the game by the time since the frame loop began,
// not by everything start-up took: an entry script that takes a while (here
// it waits 600 ms of real time) must not make the next 600 ms of scheduled
// events all fire before a single frame has run.
enableWinConsole(true);

function late()
{
   // $Sim::Time is first set at the end of the first frame.
   echo("frames ran before the event at 300 ms: " @ ($Sim::Time > 0));
   quit();
}

%end = getRealTime() + 600;
while (getRealTime() < %end)
{
}
schedule(300, 0, "late");

function onExit()
{
}
