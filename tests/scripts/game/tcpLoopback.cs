// Two TCP objects in one game talk over the loopback: one listens and hands
// each connection to a new object, the other connects, and the lines it gets
// arrive through the frame's event dispatch, cut at their line ends whatever
// the sends were.
enableWinConsole(true);

// A port picked afresh each run, so that runs side by side do not meet.
setRandomSeed();
$port = 40000 + getRandom(19999);

function Listener::onConnectRequest(%this, %address, %socket)
{
   echo("request from " @ getSubStr(%address, 0, 12));
   %served = new TCPObject(Served, %socket);
   %served.send("hello\r\nwor", "ld", "\n", "no end");
   %served.disconnect();
}

function Caller::onConnected(%this)
{
   echo("connected, in " @ %this.getGroup().getName());
}

function Caller::onLine(%this, %line)
{
   echo("line [" @ %line @ "]");
}

function Caller::onConnectFailed(%this)
{
   echo("connect failed");
   quit();
}

function Caller::onDisconnect(%this)
{
   echo("disconnected");
   %this.delete();
   Listener.delete();
   Served.delete();
   // The caller goes once its own callback has returned.
   schedule(1, 0, "finish");
}

function finish()
{
   echo("objects left in TCPGroup: " @ TCPGroup.getCount());
   quit();
}

function giveUp()
{
   echo("no answer");
   quit();
}

new TCPObject(Listener);
Listener.listen($port);
new TCPObject(Caller);
Caller.connect("127.0.0.1:" @ $port);
schedule(20000, 0, "giveUp");

function onExit()
{
}
