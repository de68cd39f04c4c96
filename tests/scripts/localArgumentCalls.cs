// Calls whose arguments are all locals, a local plus or minus a constant,
// or whole constants (their values go straight to the callee's
// parameters): the callee reads each argument as it would read it pushed
// as a text, whatever the locals hold, and a local that turns out no
// number sends the whole call the text way.
function lac_show(%a, %b, %c) { return "[" @ %a @ "|" @ %b @ "|" @ %c @ "]"; }
function lac_kinds(%v)
{
   %quarter = %v / 4;
   return lac_show(%v - 1, %v, 7) @ lac_show(%quarter + 2, %quarter, -999999) @
          lac_show(%v + 0.5, %unset - 1, %unset) @ lac_show(%v - 1000000, %v + 1000000) @ lac_show(999999);
}
for (%k = 0; %k < 2; %k++)
{
   echo(lac_kinds(5) SPC lac_kinds(0) SPC lac_kinds(-3) SPC lac_kinds(1.5));
   echo(lac_kinds(999999) SPC lac_kinds(1000000) SPC lac_kinds(16777217));
   echo(lac_kinds("abc") SPC lac_kinds("007") SPC lac_kinds("") SPC lac_kinds("1e3"));
   echo(lac_kinds(" 5") SPC lac_kinds("-0") SPC lac_kinds(-0.0001));
}

// The same call site meets a callee redefined between two runs, one that
// runs apart (another block's), and a recursion down to the depth where
// each call's locals still read right.
function lac_target(%a, %b) { return %a + %b; }
function lac_call(%x, %y) { return lac_target(%x - 2, %y); }
echo(lac_call(10, 1) SPC lac_call(0.5, "z"));
eval("function lac_target(%a, %b) { return %a @ \"~\" @ %b; }");
echo(lac_call(10, 1) SPC lac_call(0.5, "z"));
function lac_down(%n, %acc)
{
   if (%n <= 0)
      return %acc;
   return lac_down(%n - 1, %acc + 0.5);
}
echo(lac_down(50, 0) SPC lac_down(3, "x") SPC lac_down(2.5, -1));
