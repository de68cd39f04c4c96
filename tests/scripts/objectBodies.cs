// The field stores of an object's body, inside a function (where the
// interpreter runs them as one step): every kind of value, engine and
// dynamic fields, a value that makes an object of its own, and what the
// current text is once the body is done.
enableWinConsole(true);
function onExit() {}
function Body::onAdd(%this) { echo("onAdd ", %this.tag, " ", %this.getClassNamespace()); }
function make(%i, %s)
{
   %half = %i / 2;
   %o = new ScriptObject() {
      class = Body;
      tag = "t" @ %i;
      whole = %i % 7;
      frac = %half;
      big = %i * 1000000;
      word = %s;
      joined = %s SPC %i;
      empty = "";
      list[%i] = "listed";
      internalName = "in" @ %i;
      child = new ScriptObject() { tag = "inner" @ %i; };
      after = "last";
   };
   return %o;
}
%a = make(3, "w");
echo(%a.tag, "|", %a.whole, "|", %a.frac, "|", %a.big, "|", %a.word, "|", %a.joined, "|", %a.empty);
// The child registers first; the fields after its body are the outer object's.
echo(%a.list3, "|", %a.internalName, "|", %a.child == %a - 1, "|", %a.after, "|", (%a - 1).tag, "|", (%a - 1).child, "|",
     (%a - 1).after);
echo(%a.whole + 1, " ", %a.frac * 2, " ", %a.getDynamicFieldCount());
// A value that fails to make its object is 0, and the fields after it
// still go to the outer object.
%f = new ScriptObject() { before = 1; map = new NoSuchClass() { tag = "lost"; }; after = 2; };
echo("failed inner: ", %f.before, " [", %f.map, "] ", %f.after);
// The body's value is the new object's id, whatever text the stores left.
function value(%i) { return "v" @ new ScriptObject() { tag = %i; } @ "e"; }
%v = value(5);
echo(getSubStr(%v, 0, 1), " ", getSubStr(%v, strlen(%v) - 1, 1), " ", (getSubStr(%v, 1, strlen(%v) - 2)).tag);
// Texts that are (or only look like) whole numbers keep their spelling.
function numbers()
{
   return new ScriptObject() { n1 = "2"; n2 = "-5"; n3 = "007"; n4 = "-0"; n5 = "2147483648"; n6 = "2147483647";
                               n7 = "1e3"; n8 = " 3"; n9 = "0"; position = "12"; };
}
%n = numbers();
for (%i = 1; %i <= 9; %i++)
{
   %v = %n.getFieldValue("n" @ %i);
   echo("n", %i, " [", %v, "] ", %v + 0, " ", %v * 1.5, " ", %v $= (%v + 0));
}
echo("position ", %n.position, " ", %n.position + 1, " count ", %n.getDynamicFieldCount());
// Made inside a function from a class and a name written in the code
// (no other argument), with constant values: as any other creation.
function Maker::onAdd(%this) { echo("onAdd ", %this.getName(), " ", %this.kind, " ", %this.n + 1, " [", %this.t, "]"); }
function makeNamed()
{
   %a = new ScriptObject(MadeNamed) { class = Maker; kind = Ident; n = "12"; t = "x y"; e = ""; };
   %b = new ScriptObject("MadeQuoted") { };
   %c = new SimGroup(MadeGroup) { inner = new ScriptObject(MadeInner) { tag = 3; }; };
   %d = new NoSuchThing(Lost) { tag = 1; };
   echo("made ", %a.getName(), " ", %b.getName(), " ", %c.getName(), " [", %d, "] ", nameToID(MadeNamed) == %a);
   echo(nameToID(MadeQuoted) == %b, " ", MadeInner.tag, " ", %c.inner == nameToID(MadeInner), " [", %a.e, "] ",
        %a.getDynamicFieldCount());
   MadeInner.delete();
   %a.delete();
   %b.delete();
   %c.delete();
}
makeNamed();
makeNamed();
quit();
