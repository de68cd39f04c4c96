// Lines on standard input run as script once the console window is on; each
// one runs at the next Sim time advance, after the entry script has finished.
enableWinConsole(true);
$greeting = "hello";
echo("entry script done");

function onExit()
{
   echo("onExit " @ $count);
}
