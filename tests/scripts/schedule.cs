// Timed calls: order, cancel, pending state, clamped delays, events of deleted objects.
function say(%text) { echo("t=", $t, " ", %text); }
$t = 0;
$e1 = schedule(100, 0, say, "second at 100");
$e2 = schedule(50, 0, say, "first at 50");
$e3 = schedule(100, 0, say, "third at 100, posted later");
$e4 = schedule(200, 0, say, "cancelled");
echo("pending ", isEventPending($e4), " left ", getEventTimeLeft($e4), " duration ", getScheduleDuration($e4));
cancel($e4);
echo("after cancel ", isEventPending($e4), " left ", getEventTimeLeft($e4));
$t = 100;
advanceSimTime(100);
echo("since start of e1 after run ", getTimeSinceStart($e1));

// A negative or huge delay never wraps into the far future.
$neg = schedule(-5, 0, say, "negative delay runs now");
$inf = schedule("1e30", 0, say, "huge delay");
echo("neg left ", getEventTimeLeft($neg), " huge left ", getEventTimeLeft($inf));
cancel($inf);
advanceSimTime(1);

// Methods, and the events of a deleted object.
new ScriptObject(Ticker);
function Ticker::tick(%this, %n) { echo("tick ", %n); if (%n < 3) %this.schedule(10, tick, %n + 1); }
Ticker.schedule(10, tick, 1);
advanceSimTime(100);
new ScriptObject(Doomed);
function Doomed::never(%this) { echo("this must not run"); }
$d = Doomed.schedule(10, never);
Doomed.delete();
echo("doomed pending ", isEventPending($d));
advanceSimTime(100);

// An object that deletes itself in its own scheduled method and handlers.
new ScriptObject(SelfDestruct);
function SelfDestruct::boom(%this) { %this.delete(); echo("still running after delete, object gone: ", !isObject(%this)); }
SelfDestruct.schedule(5, boom);
advanceSimTime(10);
function Quitter::onAdd(%this) { echo("onAdd deletes ", %this.getName()); %this.delete(); }
%q = new ScriptObject(Q1) { class = "Quitter"; };
echo("new gave ", %q, " exists ", isObject(Q1));

// The global schedule with an object ties the call to it; a missing reference schedules nothing.
new ScriptObject(Anchor);
$a = schedule(10, Anchor, say, "anchored");
Anchor.delete();
echo("anchored pending ", isEventPending($a), " missing ref ", schedule(10, NoSuchObject, say, "x"));
function Ns::fn(%x) { echo("namespace function ", %x); }
schedule(1, 0, "Ns::fn", 7);
schedule(1, 0, "Ns::missing", 7);
