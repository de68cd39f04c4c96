// The canvas has the window's size from the moment createCanvas answers, not
// only after the first frame: a first screen laid out from Canvas.getExtent()
// must fit the window (here opened at a size other than the canvas default).
// The display's start-up report stays out of the output.
enableWinConsole(false);
$pref::Video::windowedRes = "1024 768 32";
%opened = createCanvas("canvas extent");
enableWinConsole(true);
echo("window " @ %opened @ ": canvas " @ Canvas.getExtent() @ ", resolution " @ getWords(getRes(), 0, 1));

function afterAFrame()
{
   echo("after a frame: canvas " @ Canvas.getExtent());
   quit();
}
schedule(100, 0, afterAFrame);

function onExit()
{
   enableWinConsole(false);
}
