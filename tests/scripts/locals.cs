// Local variables through their numbered places and by name, in one frame.
function byName(%a)
{
   %b = %a + 1;
   eval("%c = %b * 2;");
   echo("c " @ %c);
   %d[1] = "one";
   echo("d1 " @ %d1);
   %e2 = "two";
   echo("e[2] " @ %e[2]);
   eval("%a = 40;");
   echo("a " @ %a);
   return eval("return %a + %b;");
}
echo("byName " @ byName(4));

// Every call starts with no locals, whatever the last call of the same function left.
function fresh(%n)
{
   echo("fresh " @ %n @ " [" @ %left @ "] [" @ %unbound @ "]");
   %left = %n;
}
fresh(1);
fresh(2, 3);

// Counting loops, each comparison kind, both ways round.
function loops()
{
   %s = "";
   for (%i = 0; %i < 3; %i++)
      %s = %s @ %i;
   for (%i = 3; %i > 0; %i--)
      %s = %s @ %i;
   for (%i = 0; %i <= 2; %i += 0.5)
      %s = %s @ " " @ %i;
   for (%i = 2; %i >= 1; %i -= 0.25)
      %s = %s @ " " @ %i;
   %n = 0;
   while (%n != 4)
      %n++;
   %m = 0;
   while (!(%m == 2))
      %m++;
   %f = 16777216;
   %f++;
   return %s @ " | " @ %n @ %m @ " " @ %f;
}
echo(loops());

// Numbers handed to a function keep their text for anyone who asks.
function text(%a, %b)
{
   return strlen(%a) @ ":" @ %a @ "," @ %b;
}
echo(text(1 + 1, -3 * 2) SPC text(0.5 * 3, 1000000 * 1) SPC text(-0 * 1, 7));
echo(text("007", "12") SPC text("-0", "-2147483648") SPC text("2147483648", 5));
trace(true);
text(2 * 2, 6 / 4);
trace(false);

// A local naming an object (by name or id), or holding words.
new ScriptObject(LocalsProbe) { size = 3; };
function fields(%o, %id)
{
   %v = "4 5 6";
   %o.size = %o.size + 1;
   %id.size = %id.size * 2;
   %v.z = 9;
   return %o.size SPC %v.y SPC %id.size SPC %v SPC %missing.size @ ".";
}
echo(fields("LocalsProbe", LocalsProbe.getId()));

// Numbers handed to methods: a script method binds them, an engine method reads their text.
function LocalsProbe::twice(%this, %n)
{
   return %n * 2;
}
LocalsProbe.setFieldValue("level", 7);
echo(LocalsProbe.twice(21) SPC LocalsProbe.twice(2 + 3) SPC LocalsProbe.level SPC LocalsProbe.getFieldValue("level"));

// A field read as a number follows every change of its text.
function fieldNumbers(%o)
{
   %o.n = 5;
   %a = %o.n + 1;
   %o.n = "2.5";
   %b = %o.n * 2;
   %o.setFieldValue("n", "7x");
   %c = %o.n + 0;
   %o.n = "abc";
   %d = %o.n + 0;
   %o.arr[2] = 5;
   %o.arr[2] = %o.arr[2] + 1;
   return %a SPC %b SPC %c SPC %d SPC %o.arr2 SPC %o.arr[2] * 10;
}
echo(fieldNumbers(LocalsProbe));

// A field counted in numbers reads as its digits everywhere, across digit
// counts and signs, in copies too.
function countUp(%o)
{
   %o.c = 8;
   for (%i = 0; %i < 95; %i++)
      %o.c = %o.c + 1;
   %first = %o.getFieldValue("c") SPC %o.c;
   %o.c = %o.c - 200;
   %o.d = 3;
   %o.d = %o.d - 3;
   return %first SPC %o.c @ "|" @ %o.getFieldValue("d") @ "|" SPC %o.getDynamicFieldCount();
}
new ScriptObject(Counted);
echo(countUp(Counted));
new ScriptObject(CountedCopy : Counted);
echo(CountedCopy.c SPC CountedCopy.d);

// Two locals combined, in both orders, with a local never set.
function pairs(%a, %b)
{
   %sum = %a + %b;
   return %sum SPC %a - %b SPC %b - %a SPC %a * %b SPC %a / %b SPC %b / %a SPC %unset - %a SPC %a * %unset;
}
echo(pairs(7, 2) @ "|" @ pairs(0.5, -4));

// A whole-number result combined with a local.
function intThenLocal(%a, %b)
{
   return (%a + %b % 4) SPC (%a - %b % 4) SPC (%a * (%b & 6)) SPC (%a / (%b | 1)) SPC (%unset - %b % 4);
}
echo(intThenLocal(10, 7) @ "|" @ intThenLocal(0.5, -3));

// Locals of the file's own top level: numbered as a function's, still found
// by name (eval here runs in this frame, computed names), never seen by a call.
%top = 5;
eval("%top = %top + 1; %fromEval = 7;");
echo("top " @ %top SPC %fromEval);
%grid[2] = "two";
echo("grid2 " @ %grid2);
%total = 0;
for (%k = 0; %k < 4; %k++)
   %total += %k * 1.5;
echo("total " @ %total SPC %k SPC %neverSet @ ".");
function seesNoTopLocal() { return "[" @ %top @ "]"; }
echo("call " @ seesNoTopLocal());

// Functions first called while another runs: its locals stay found by name.
function lazyOuter(%v)
{
   %w = lazyInner1(%v) + lazyInner2(%v);
   eval("%w = %w + 100;");
   return %v SPC %w;
}
function lazyInner1(%a) { %q = %a * 2; return %q; }
function lazyInner2(%a) { %r = %a + 1; return %r; }
echo("lazy " @ lazyOuter(3));

// Text evaluated in a function's frame works on that function's locals,
// also through text it evaluates in turn, and leaves them to the function.
function evalLocals(%a)
{
   eval("%b = %a * 2; for (%i = 0; %i < 3; %i++) %b += %i; eval(\"%c = %b + 1; %a++;\"); %d = %c + %a;");
   %e = eval("return %unset @ \"|\" @ %i;");
   eval("%i = 10;");
   return %a SPC %b SPC %c SPC %d SPC %e SPC %i;
}
echo("evalLocals " @ evalLocals(4));

// A frame's locals made through their slots, long texts among them, are
// seen by name and start empty on the next call, whether the call before
// made a long text or not.
function longAndShort(%n, %text)
{
   %seen = "[" @ %kept @ "]";
   if (%n % 2)
      %kept = %text @ %text @ %text;
   else
      %kept = %n;
   return %seen @ " " @ strlen(eval("return %kept;")) @ " " @ eval("return %n;");
}
%long = "a text long enough to need a buffer of its own in every variable it goes to";
for (%k = 0; %k < 4; %k++)
   echo("longAndShort " @ longAndShort(%k, %long));
