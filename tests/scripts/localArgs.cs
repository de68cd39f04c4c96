// Calls whose arguments are plain locals and calls' results: the callee
// sees each argument as the text it holds, whatever kind of value the
// local keeps and whichever kinds the same call met before.
function la_show(%a, %b, %c)
{
   return "[" @ %a @ "|" @ %b @ "|" @ %c @ "]" @ (%a $= "007" ? " same" : "") @ (%a + 1);
}
function la_value(%i)
{
   switch (%i)
   {
      case 0: return 5;
      case 1: return "007";
      case 2: return "1e3";
      case 3: return "abc";
      case 4: return "";
      case 5: return -3;
      case 6: return "5.0";
      case 7: return " 5";
      case 8: return "-0";
      case 9: return 0.25;
   }
   return 1000000;
}

// One call site meets numbers and texts in both orders; a local stored
// from a float, a large whole number, and a local never set.
function la_walk(%from, %to, %step)
{
   %out = "";
   for (%i = %from; %i != %to; %i += %step)
   {
      %v = la_value(%i);
      %w = %i * 2;
      %out = %out @ la_show(%v, %w, %i) @ " ";
   }
   return %out;
}
echo(la_walk(0, 11, 1));
echo(la_walk(10, -1, -1));
function la_kinds(%x)
{
   %third = %x / 3;
   %big = 2000000;
   %huge = %x * 1000000;
   %negative = -%x;
   echo(la_show(%third, %big, %huge) SPC la_show(%negative, %unset, %x));
}
for (%k = 0; %k < 3; %k++)
   la_kinds(5);

// Results as arguments: numbers, texts and numbers past a million; the
// same call nested in itself meets both while an outer run of it is under
// way, with a float argument after the result.
function la_pick(%a, %b, %half)
{
   if (%half == mFloor(%half))
      return %a @ ":" @ %b @ ":" @ %half;
   return %a + strlen(%b) + %half;
}
function la_mix(%n, %t)
{
   if (%n <= 0)
      return %t;
   return la_pick(%n, la_mix(%n - 1, %t), %n / 2);
}
for (%k = 0; %k < 3; %k++)
   echo(la_mix(5, "abc") SPC la_mix(4, 7) SPC la_mix(3, "") SPC la_show(la_value(%k), la_value(10), la_value(1)));

// Recursion passing locals and results, as chains of calls do.
function la_tak(%x, %y, %z)
{
   if (%y >= %x)
      return %z;
   return la_tak(la_tak(%x - 1, %y, %z), la_tak(%y - 1, %z, %x), la_tak(%z - 1, %x, %y));
}
echo(la_tak(12, 8, 4) SPC la_tak(9, 6, 3));

// Engine functions and functions of another block take the locals' texts.
eval("function la_other(%a, %b) { return %a @ \"/\" @ %b @ \"/\" @ (%a $= \"007\"); }");
function la_engine(%i)
{
   %v = la_value(%i);
   %n = %i + 0.5;
   return strlen(%v) SPC getSubStr("abcdef", %i, %n) SPC la_other(%v, %n) SPC la_other(la_value(%i), %i);
}
for (%k = 0; %k < 4; %k++)
   echo(la_engine(%k) SPC la_engine(3 - %k));

// A parameter the call does not pass is empty, one too many is dropped.
function la_one(%a) { return "<" @ %a @ ">"; }
function la_counts(%p, %q)
{
   return la_one(%p, %q) @ la_show(%q) @ la_one(la_one(%p), %q);
}
for (%k = 0; %k < 3; %k++)
   echo(la_counts(%k, la_value(%k)));

// A call into another code block begins as a text call after its first
// run: numbers before the first local argument go as texts then too.
function la_leading(%x, %n)
{
   %feet = %x * 2;
   return la_other(%x + 4, %feet) SPC la_other(1, %n) SPC la_other(%x * 0.5, la_value(%n));
}
for (%k = 0; %k < 3; %k++)
   echo(la_leading(%k + 0.25, %k));
