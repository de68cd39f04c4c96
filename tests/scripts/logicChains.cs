// A comparison as the left side of || and &&: the branch the whole test
// takes, the value the expression has (the comparison's 0 or 1 when the
// right side is passed over, else the right side's whole number), and
// whether the right side runs at all.
$logicRuns = 0;
function logicRight(%v)
{
   $logicRuns++;
   return %v;
}

// A local against a constant, and an expression against a local, on each
// side of || and &&, for every comparison.
function logicValues(%a, %b)
{
   %or = (%a == 2 || logicRight(%b)) @ (%a != 2 || logicRight(%b)) @ (%a < 2 || logicRight(%b)) @
         (%a <= 2 || logicRight(%b)) @ (%a > 2 || logicRight(%b)) @ (%a >= 2 || logicRight(%b));
   %and = (%a == 2 && logicRight(%b)) @ (%a != 2 && logicRight(%b)) @ (%a < 2 && logicRight(%b)) @
          (%a <= 2 && logicRight(%b)) @ (%a > 2 && logicRight(%b)) @ (%a >= 2 && logicRight(%b));
   %exprOr = (%a - 1 == %b || logicRight(7)) @ (%a - 1 != %b || logicRight(7)) @ (%a - 1 < %b || logicRight(7)) @
             (%a - 1 <= %b || logicRight(7)) @ (%a - 1 > %b || logicRight(7)) @ (%a - 1 >= %b || logicRight(7));
   %exprAnd = (%a - 1 == %b && logicRight(7)) @ (%a - 1 != %b && logicRight(7)) @
              (%a - 1 < %b && logicRight(7)) @ (%a - 1 <= %b && logicRight(7)) @
              (%a - 1 > %b && logicRight(7)) @ (%a - 1 >= %b && logicRight(7));
   return %or SPC %and SPC %exprOr SPC %exprAnd;
}

function logicBranches(%a, %b)
{
   %r = "";
   if (%a < 2 || %b > 0)
      %r = %r @ "or ";
   if (%a >= 2 && %b != 0)
      %r = %r @ "and ";
   if (%a == 0 || %a == %b - 1 || %a == 1 - %b)
      %r = %r @ "chain ";
   if (%a > -1 && %a - %b <= 3 && %b < 5)
      %r = %r @ "all ";
   return %r;
}

function logicShow(%a, %b)
{
   $logicRuns = 0;
   %values = logicValues(%a, %b);
   echo("[" @ %a @ "] [" @ %b @ "]: " @ %values @ " | " @ logicBranches(%a, %b) @ "| right side ran " @ $logicRuns);
}
// Twice each: a body is prepared on its first call or its second.
for (%turn = 0; %turn < 2; %turn++)
{
   logicShow(2, 3);
   logicShow(1, 0);
   logicShow(3, 2);
   logicShow(2.5, -1);
   logicShow(-0, "");
   logicShow("abc", "7x");
   logicShow("2", "1e1");
}

// A loop whose test is a chain, as an escape-time loop has: it ends on
// whichever side fails first.
function logicEscape(%limit, %bound)
{
   %k = 0;
   %z = 0;
   while (%k < %limit && %z * %z <= %bound)
   {
      %z += 1.5;
      %k++;
   }
   %left = 0;
   for (%i = 10; %i > 0 || %left < 3; %i -= 4)
      %left++;
   return %k SPC %z SPC %left;
}
echo("escape: " @ logicEscape(10, 50) @ ", " @ logicEscape(3, 50) @ ", " @ logicEscape(0, 50) @ ", " @
     logicEscape(10, -1));
