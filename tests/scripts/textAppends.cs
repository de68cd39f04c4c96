// `v = v @ ...;` appends to the variable's own text: what it holds after
// every kind of append, whatever the appended part reads or changes.
function ta_show(%label, %text)
{
   echo(%label, " [", strreplace(strreplace(%text, "\t", "<T>"), "\n", "<N>"), "] ", strlen(%text));
}

// A loop's appends, joins of numbers and texts, SPC / TAB / NL.
function ta_build(%n)
{
   %t = "";
   for (%i = 0; %i < %n; %i++)
      %t = %t @ "item" @ %i @ "=" @ (%i * 37) % 10 @ ";";
   %t = %t SPC "end" TAB %n NL "!";
   return %t;
}
ta_show("build", ta_build(4));

// Numbers appended, and a variable holding a number before the append.
function ta_numbers()
{
   %v = "";
   %v = %v @ 1.5 @ "|" @ 2 @ "|" @ -0.25 @ "|" @ 1e10 @ "|" @ 3 / 4 @ "|" @ 0.1 * 3;
   ta_show("floats", %v);
   %n = 42;
   %n = %n @ "x";
   %f = 1.5;
   %f = %f @ 0;
   %g = 0.1 * 3;
   %g = %g @ "!";
   ta_show("number first", %n SPC %f SPC %g);
   // The number view follows the text.
   %d = "10";
   echo("view ", %d + 1, " ", (%d = %d @ "5") + 1);
   %d = %d @ "5";
   echo("view ", %d + 1, " ", %d $= "1055", " ", %d $= "105");
   %z = 7;
   %z = %z @ 5;
   echo("int then text ", %z + 1, " ", %z * 2);
   %u = %u @ "x";
   echo("unset [", %u, "]");
}
ta_numbers();

// The appended part reads the variable, changes it, calls, chooses.
function ta_text(%s) { return %s @ "!"; }
function ta_orders(%c)
{
   %v = "ab";
   %v = %v @ %v;
   %v = %v @ (%v @ "-") @ %v;
   ta_show("self", %v);
   %v = "x";
   %v = %v @ (%v = "y") @ %v;
   ta_show("assigned inside", %v);
   %i = 1;
   %v = "n";
   %v = %v @ %i++ @ %i @ (%i = %i * 10) @ %i;
   ta_show("steps inside", %v);
   %v = "a";
   %v = %v @ (%i - (%i = 3)) @ %i;
   ta_show("right first", %v);
   %v = "c";
   %v = %v @ ta_text(%v) @ %v;
   ta_show("call inside", %v);
   %v = ta_text("r");
   %v = %v @ ta_text(%v);
   ta_show("after a call", %v);
   %v = "q";
   %y = "other";
   %v = %c ? %y : %v @ "x";
   ta_show("chosen " @ %c, %v);
   %v = "q";
   %v = %c ? %v @ "x" : %y;
   ta_show("chosen " @ %c, %v);
   %w = (%v = %v @ "z") @ "w";
   ta_show("as a value", %v SPC %w);
   %k[1] = "e";
   %k[1] = %k[1] @ "f";
   $ta_arr[2] = "g";
   %v = "";
   %v = %v @ %k[1] @ $ta_arr[1 + 1];
   ta_show("elements", %v);
}
ta_orders(0);
ta_orders(1);

// A function whose last statement appends hands back the text it leaves.
function ta_tail(%n)
{
   %v = "s";
   for (%i = 0; %i < %n; %i++)
      %v = %v @ %i;
}
function ta_tailJoin() { %v = "a"; %v = %v SPC "b"; }
ta_show("tail", ta_tail(3));
ta_show("tail join", ta_tailJoin());

// Globals, long texts, a text lent to a call while it is appended to.
$ta_g = 5;
$ta_g = $ta_g @ "g" @ $ta_g;
ta_show("global", $ta_g);
function ta_long(%n)
{
   %t = "0123456789";
   for (%i = 0; %i < %n; %i++)
      %t = %t @ %t;
   return %t;
}
%long = ta_long(14);
echo("long ", strlen(%long), " ", getSubStr(%long, 163835, 10), " ", %long + 0, " ", %long $= ta_long(14));
// The global's text is lent to the outer call while the inner one appends
// to it (with room to spare in its buffer): the argument keeps the text it
// was given.
function ta_grow() { $ta_lg = $ta_lg @ "z"; return strlen($ta_lg); }
function ta_both(%t, %n) { return strlen(%t) SPC %n SPC getSubStr(%t, 157, 5); }
$ta_lg = ta_long(4);
echo("lent ", ta_both($ta_lg, ta_grow()));
echo("lent ", strlen($ta_lg) SPC getSubStr($ta_lg, 157, 5) SPC ta_both($ta_lg, ta_grow()));
%count = 0;
for (%r = 0; %r < 2000; %r++)
   $ta_lg = $ta_lg @ %r % 10;
echo("grown ", strlen($ta_lg), " ", getSubStr($ta_lg, 160, 12), " ", getSubStr($ta_lg, strlen($ta_lg) - 5, 5));

// An object's name built by an append finds the object it now names.
new ScriptObject(TaA) { tag = "first"; };
new ScriptObject(TaAB) { tag = "second"; };
%o = "TaA";
echo("object ", %o.tag);
%o = %o @ "B";
echo("object ", %o.tag);
