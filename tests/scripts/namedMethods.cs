// Method calls on an object named in the code whose other arguments are all
// numbers, made again and again at one place of the code: the method sees
// its object and arguments as their texts would read, whoever takes the
// call, and what changes between the calls shows.
new ScriptObject(NmA) { class = NmCounter; count = 0; };
function NmCounter::show(%this, %a, %b)
{
   return %this @ "/" @ %this.getName() @ "|" @ %a @ "|" @ %b;
}
function NmCounter::none() { return "none"; }
function nm_args(%x)
{
   // The object's text (the name as the code first spelled it), whole,
   // fraction, big, negative numbers, a missing and an extra argument.
   echo(NmA.show(%x + 1, %x / 4));
   echo(nma.show(%x * 1000000, -%x));
   echo(NmA.show(%x));
   echo(NmA.show(1, 2, 3) SPC NmA.none(1));
   // The object counts against the most arguments a call takes.
   echo(NmA.show(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19));
   echo(NmA.show(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, %x * 4));
   // Engine methods, an unknown method and an unknown object take the same.
   echo(NmA.getDynamicField(%x - 5), " ", NmA.getId() == NmA.getId(), " ", NmA.getId(%x));
   NmA.noSuchMethod(%x);
   NmMissing.show(%x);
   return "args done";
}
echo(nm_args(5));

// One call site, and between its calls: the method defined, the object
// deleted and a new one taking its name, the method redefined, a package activated, and an
// object of another class taking the name.
function NmCounter::bump(%this, %n)
{
   %this.count = %this.count + %n;
   return %this.getId() == NmA.getId() ? %this.count : "stale";
}
function NmOther::bump(%this, %n) { return "other " @ %n; }
package NmPackage { function NmCounter::bump(%this, %n) { return "pkg " @ Parent::bump(%this, %n); } };
function nm_site(%n) { return NmA.bump(%n); }
function nm_later(%n) { return NmA.later(%n); }
function nm_changes()
{
   echo("undefined [" @ nm_later(1) @ "]");
   eval("function NmCounter::later(%this, %n) { return \"defined \" @ %n; }");
   echo(nm_later(2));
   echo("first " @ nm_site(1) @ " " @ nm_site(2));
   NmA.delete();
   echo("deleted [" @ nm_site(1) @ "]");
   new ScriptObject(NmA) { class = NmCounter; count = 10; };
   echo("renewed " @ nm_site(1) @ " " @ nm_site(1));
   eval("function NmCounter::bump(%this, %n) { return \"redefined \" @ %n; }");
   echo(nm_site(3));
   activatePackage(NmPackage);
   echo(nm_site(4));
   deactivatePackage(NmPackage);
   echo(nm_site(5));
   NmA.delete();
   new ScriptObject(NmA) { class = NmOther; };
   echo(nm_site(6));
   return "changes done";
}
echo(nm_changes());

// %this reassigned in the method, and a method deleting its own object.
new ScriptObject(NmB) { class = NmSwap; count = 1; };
new ScriptObject(NmC) { count = 50; };
function NmSwap::swap(%this, %n)
{
   %this.count = %this.count + %n;
   %this = NmC;
   %this.count = %this.count + %n;
   return %this SPC %this.count;
}
function NmSwap::suicide(%this, %n)
{
   %this.delete();
   return "gone " @ %n SPC isObject(NmB) SPC %this.count;
}
function nm_swaps()
{
   for (%i = 0; %i < 2; %i++)
      echo(NmB.swap(%i + 1) SPC NmB.count);
   echo(NmB.suicide(7) SPC isObject(NmB));
   return "swaps done";
}
echo(nm_swaps());

// Traced calls print the object and the numbers as texts.
function NmCounter::traced(%this, %n) { return %n * 2; }
new ScriptObject(NmT) { class = NmCounter; };
function nm_traced(%x)
{
   trace(true);
   %r = NmT.traced(%x + 0.5);
   trace(false);
   return %r;
}
echo(nm_traced(1));

// A behavior that routes the method gets it before the object.
function NmMover::step(%this, %n) { echo("NmMover step ", %n); }
function NmBody::step(%this, %n) { echo("NmBody step ", %n); }
new BehaviorTemplate(NmMover);
new BehaviorComponent(NmBodyObject) { class = "NmBody"; };
function nm_steps(%x)
{
   NmBodyObject.step(%x);
   NmBodyObject.addBehavior(NmMover.createInstance());
   NmBodyObject.step(%x + 1);
   return "steps done";
}
echo(nm_steps(1));
NmBodyObject.delete();
