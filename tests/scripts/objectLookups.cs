// How the interpreter finds an object again: by the id a variable holds as a
// whole number, a float or a text, and by its name.
enableWinConsole(true);
function onExit() {}
function Kept::who(%this) { return "who " @ %this.tag; }
function Kept::pass(%this) { return %this.who(); }
%a = new ScriptObject() { class = Kept; tag = "t1"; };
// The id as a float (a whole number): methods and fields find the object,
// through a method's %this as well.
%f = %a * 1;
%g = %a + 0.5 - 0.5;
%t = "" @ %a;
echo(%f.who(), " ", %g.tag, " ", %f.pass(), " ", %t.tag, " ", %f $= %a);
%a.delete();
// Gone, or never made: reads give "", calls name the number as its text.
%m = 999999 * 1;
echo("[", %f.tag, "] [", %m.tag, "] [", %g.tag, "] ", isObject(%f));
%m.who();
%z = 0 * 1.0;
%z.who();
%n = -%m;
%n.who();
// An id worked out as a number calls on its object without its digits: a
// script method gets it as %this (with its other numbers), an engine method
// and one passed on by call() get its text, and delete removes that object.
function Kept::check(%this, %x, %y) { return (%this $= $kb) @ (%this $= $kc) @ " " @ %x + %y @ " " @ %this.tag; }
function callByIds(%b, %c)
{
   for (%i = 0; %i < 2; %i++)
   {
      %id = %b + %i * (%c - %b);
      echo(%id.check(%i, 0.5), " | ", %id.call("who"), " | ", %id.getId() $= %id);
   }
   %id = %c - %b + %b;
   %id.delete();
}
$kb = new ScriptObject() { class = Kept; tag = "t2"; };
$kc = new ScriptObject() { class = Kept; tag = "t3"; };
callByIds($kb, $kc);
echo(isObject($kb), isObject($kc));
// An engine method takes the object it was called on when that object is of
// its class, else the one its first argument names (which must be); a void
// one gives "" where its value is used (with a warning), and a statement
// after it starts from an empty text.
$kd = new ScriptObject(LookupsPlain) { tag = "t4"; };
$ks = new SimSet();
echo($kd.getId() $= $kd, " ", SimObject::getId(LookupsPlain) $= $kd, " [", SimSet::getCount(LookupsPlain), "] ",
     SimSet::getCount($ks));
%r = "v" @ $ks.delete();
echo("[", %r, "] ", isObject($ks));
$kd.delete();
echo(isObject($kd));
// A static field's setter gets at most 2047 bytes of a longer value (its
// last character whole); shorter values reach it as they are.
function repeatText(%text, %n) { %out = ""; for (%i = 0; %i < %n; %i++) %out = %out @ %text; return %out; }
%o = new ScriptObject();
for (%k = 0; %k < 4; %k++)
{
   %o.class = repeatText("c", getWord("3 2047 2048 2100", %k));
   %line = %line @ strlen(%o.class) @ " ";
}
%o.class = repeatText("c", 2046) @ "\xc3\xa9";
echo(%line, strlen(%o.class));
%o.delete();
// delete reads its object alone: called with an id worked out as a number
// it needs no digits, and its refusal and a missing object's warning read
// as before; called by its namespace it finds the object by the number.
function deleteByNumbers(%engineGroup)
{
   %o = new ScriptObject() { tag = "t5"; };
   %id = %o * 1;
   %id.delete();
   %g = %engineGroup * 1;
   %g.delete();
   %m = 999998 * 1;
   %m.delete();
   %p = new ScriptObject();
   SimObject::delete(%p * 1);
   echo(isObject(%o), isObject(%p), isObject(%engineGroup));
}
deleteByNumbers(nameToID(GuiGroup));
deleteByNumbers(nameToID(GuiGroup));
// A method called again and again on ids held as whole numbers keeps the
// object with its %this only while that stands: a %this deleted, or given
// another id, reads as its value now says.
function Kept::swap(%this, %other)
{
   %before = %this.tag;
   if (%other $= "")
      %this.delete();
   else
      %this = %other;
   return %before @ ">" @ %this.tag;
}
function swapByIds()
{
   %x = new ScriptObject() { class = Kept; tag = "x"; };
   %line = "";
   for (%i = 0; %i < 3; %i++)
   {
      %a = new ScriptObject() { class = Kept; tag = "a" @ %i; };
      %id = %a * 1;
      %line = %line @ %id.swap(%x * 1) @ " " @ %id.swap("") @ " " @ %id.tag @ "|";
   }
   echo(%line, isObject(%id), isObject(%x));
   %x.delete();
}
swapByIds();
// A field read at one place through ids held as whole numbers (a local
// array's elements) finds each object by its number while it lives; a name
// kept there in place of a deleted object is not taken for that object's
// number, nor an id's text for another id.
function readTagsByElements()
{
   %a = new ScriptObject() { tag = "ea"; };
   %b = new ScriptObject(LookupsNamedB) { tag = "eb"; };
   %r[0] = %a.getId() * 1;
   %r[1] = %b * 1;
   %r[2] = "LookupsNamedB";
   %r[3] = %r[0];
   %r[4] = "" @ %r[1];
   %order = "0 1 2 3 4 - 3 2 1 0";
   %line = "";
   for (%k = 0; %k < 10; %k++)
   {
      %i = getWord(%order, %k);
      if (%i $= "-")
         %a.delete();
      else
         %line = %line @ "[" @ %r[%i].tag @ "]";
   }
   %b.delete();
   echo(%line, %r[1].tag, ".");
}
readTagsByElements();
// Names built in a loop, a few hundred of them differing only in their
// middle digits, each read by its text again and again: every read finds
// its own object, and after some are deleted, renamed or made again under
// the same name, the one the name gives now.
function readByNames(%count)
{
   %sum = 0;
   for (%turn = 0; %turn < 2; %turn++)
      for (%k = 0; %k < %count; %k++)
         %sum = (%sum * 7 + ("LookUnit" @ %k).tag + 1) % 1000003;
   return %sum;
}
function namesBuiltInALoop()
{
   for (%k = 0; %k < 300; %k++)
      new ScriptObject("LookUnit" @ %k) { tag = %k; };
   %line = readByNames(300);
   for (%k = 0; %k < 300; %k += 3)
      ("LookUnit" @ %k).delete();
   for (%k = 1; %k < 300; %k += 9)
      ("LookUnit" @ %k).setName("LookMoved" @ %k);
   for (%k = 0; %k < 300; %k += 6)
      new ScriptObject("LookUnit" @ %k) { tag = 1000 + %k; };
   %line = %line @ " " @ readByNames(300) @ " " @ LookMoved100.tag @ " [" @ LookUnit100.tag @ "] " @ LookUnit102.tag;
   for (%k = 0; %k < 300; %k++)
   {
      if (isObject("LookUnit" @ %k))
         ("LookUnit" @ %k).delete();
      if (isObject("LookMoved" @ %k))
         ("LookMoved" @ %k).delete();
   }
   echo(%line, " ", readByNames(3));
}
namesBuiltInALoop();
quit();
