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
quit();
