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
quit();
