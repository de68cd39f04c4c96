// Message queues, listeners, forwarders, message objects and event managers.
function Ear::onMessageReceived(%this, %queue, %event, %data)
{
   echo(%this.getName(), " got ", %queue, " ", %event, " ", %data);
   return %this.answer;
}
function Ear::onAddToQueue(%this, %queue) { echo(%this.getName(), " joined ", %queue); }
function Ear::onRemoveFromQueue(%this, %queue) { echo(%this.getName(), " left ", %queue); }
new ScriptMsgListener(Old) { class = "Ear"; answer = true; };
new ScriptMsgListener(New) { class = "Ear"; answer = true; };
new ScriptMsgListener(Mute);
echo("register ", registerMessageListener("Q", Old), registerMessageListener("Q", New), registerMessageListener("Q", New),
     " queue ", isQueueRegistered("Q"), isQueueRegistered("q"));
echo("all accepted ", dispatchMessage("Q", "hello", "1"));
New.answer = 0;
echo("refused ", dispatchMessage("Q", "hello", "2"));
New.answer = 1;
registerMessageListener("Q", Mute);
echo("no method refuses ", dispatchMessage("Q", "hello", "3"));
unregisterMessageListener("Q", Mute);
echo("unknown queue ", dispatchMessage("Nowhere", "x"));
echo("not a listener ", registerMessageListener("Q", RootGroup));

// A listener that unregisters itself and the next one, and deletes itself, during delivery.
function Rude::onMessageReceived(%this, %queue, %event, %data)
{
   echo("rude got ", %event);
   unregisterMessageListener(%queue, %this);
   unregisterMessageListener(%queue, New);
   %this.delete();
   return true;
}
new ScriptMsgListener(RudeOne) { class = "Rude"; };
registerMessageListener("Q", RudeOne);
echo("snapshot ", dispatchMessage("Q", "bump"), " rude gone ", isObject(RudeOne));
echo("after ", dispatchMessage("Q", "again"));

// Forwarding, also in a loop.
function Relay::onMessageReceived(%this, %queue, %event, %data) { echo("relay answers ", %event); return true; }
new MessageForwarder(Fwd) { class = "Relay"; toQueue = "Q"; };
registerMessageListener("F", Fwd);
echo("forwarded ", dispatchMessage("F", "relay", "9"));
Fwd.toQueue = "F";
echo("loop ", dispatchMessage("F", "spin"));

// Message objects.
function Ear::onMessageObjectReceived(%this, %queue, %msg)
{
   echo(%this.getName(), " message ", %msg.getType(), " id in range ", %msg.getId() >= 1027 && %msg.getId() <= 1089, " text ", %msg.text);
   return true;
}
function Note::onAdd(%this) { echo("note added"); }
function Note::onRemove(%this) { echo("note removed"); }
%m = newmsg Message(Note) { text = "hi"; };
echo("type ", %m.getType(), " plain ", (new Message()).getType());
echo("dispatch object ", dispatchMessageObject("Q", %m), " consumed ", isObject(%m));
%k = newmsg Message(Note) { text = "kept"; };
%k.addReference();
dispatchMessageObject("Q", %k);
echo("kept ", isObject(%k));
%k.freeReference();
echo("freed ", isObject(%k));
echo("bad message ", dispatchMessageObject("Q", Old));
unregisterMessageQueue("Q");
echo("queue gone ", isQueueRegistered("Q"));
Old.delete();
New.delete();
Fwd.delete();

// Event managers.
function Fan::onGoal(%this, %data) { echo(%this.getName(), " goal ", %data); return %this.answer; }
function Fan::cheer(%this, %data) { echo(%this.getName(), " cheer ", %data); }
%em = new EventManager() { queue = "Stadium"; };
echo("events ", %em.registerEvent("Goal"), %em.registerEvent("Goal"), %em.registerEvent("Foul"),
     " registered ", %em.isRegisteredEvent("goal"), %em.isRegisteredEvent("Nope"), %em.isRegisteredEvent("Nope"));
new ScriptObject(FanA) { class = "Fan"; };
new ScriptObject(FanB) { class = "Fan"; answer = 0; };
new ScriptObject(FanC) { class = "Fan"; };
echo("subscribe ", %em.subscribe(FanA, "Goal"), %em.subscribe(FanB, "Goal"), %em.subscribe(FanC, "Goal"),
     %em.subscribe(FanA, "Foul", "cheer"), %em.subscribe(FanA, "Offside"), %em.subscribe(NoFan, "Goal"));
echo("post stops at a refusal ", %em.postEvent("Goal", "1:0"));
%em.dumpSubscribers();
// A deleted subscriber drops out.
FanB.delete();
echo("after delete ", %em.postEvent("Goal", "2:0"));
%em.remove(FanA, "Goal");
%em.postEvent("Goal", "3:0");
%em.postEvent("Foul", "red");
%em.queue = "Arena";
echo("new queue forgets ", %em.isRegisteredEvent("Goal"), " old queue ", isQueueRegistered("Stadium"));
%em.dumpEvents();
%em.delete();
echo("manager gone ", isQueueRegistered("Arena"));
