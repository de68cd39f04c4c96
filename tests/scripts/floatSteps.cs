// Float expressions of locals and constants stored into locals: each result
// as its text and as a float read back (a local keeps single precision),
// whatever the locals hold (fractions, large and small magnitudes, texts,
// nothing).
function floatSteps(%a, %b, %c)
{
   // A constant on the left of an expression.
   %constAdd = 1.5 + %a * %b;
   %constSub = 7 - %a * %b;
   %constMul = 2 * (%a + %c);
   %constDiv = 1 / (%a - %c);
   // The product of two locals, then combined with what came before.
   %prodAdd = %a * %b + %c * %c;
   %prodSub = %a * %b - %c;
   %prodMul = %a * %b * %c;
   %prodDiv = %a * %b / %c;
   // The last step of a stored expression.
   %add = (%a + 1) + (%b + 2);
   %sub = (%a + 1) - (%b + 2);
   %mul = (%a + 1) * (%b + 2);
   %div = (%a + 1) / (%b + 2);
   // Chains of them, as an escape-time step has.
   %t = %a * %a - %b * %b + %c;
   %u = 2 * %a * %b + %c;
   return %constAdd SPC %constSub SPC %constMul SPC %constDiv @ " |" SPC %prodAdd SPC %prodSub SPC %prodMul SPC
          %prodDiv @ " |" SPC %add SPC %sub SPC %mul SPC %div @ " |" SPC %t SPC %u SPC %t * 1000 - %u;
}
function floatStepsShow(%a, %b, %c)
{
   echo("[" @ %a @ "] [" @ %b @ "] [" @ %c @ "]: " @ floatSteps(%a, %b, %c));
}
for (%turn = 0; %turn < 2; %turn++)
{
   floatStepsShow(1.5, 2, 0.25);
   floatStepsShow(-3, 0.1, 7);
   floatStepsShow(0.1, 0.2, 0.3);
   floatStepsShow(123456, 789, 1e-3);
   floatStepsShow(1 / 3, 16777217, -0.5);
   floatStepsShow("abc", "", "4x");
   floatStepsShow(2, 2, 2);
}

// A local stored for the first time by such a step, then read back.
function floatStepsFresh(%a)
{
   %fresh = (%a + 1) * (%a - 1);
   %other = 3 * %fresh;
   return %fresh SPC %other SPC %never * %a + %a;
}
echo("fresh: " @ floatStepsFresh(4) @ ", " @ floatStepsFresh(0.5));

// An expression of a local and what came before, as an int remainder
// (`(%sum + %x) % %k`): with the local as it came, and as an int.
function remainderSteps(%v, %a, %b, %k)
{
   %n = %v | 0;
   %top = %v + %a * %b SPC %v - %a * %b SPC %v * (%a * %b) SPC %v / (%a * %b);
   %ofTop = (%v + %a * %b) % %k SPC (%v - %a * %b) % %k SPC (%v * (%a * %b)) % %k SPC (%v / (%a * %b)) % %k;
   %ofIntTop = (%v + (%a & 255)) % %k SPC (%v - (%b | 0)) % %k SPC (%v * (%a ^ 0)) % %k SPC (%v / (%b & 15)) % %k;
   %intOfTop = (%n + %a * %b) % %k SPC (%n - %a * %b) % %k SPC (%n * (%a * %b)) % %k SPC (%n / (%a * %b)) % %k;
   %intOfIntTop = (%n + (%a & 255)) % %k SPC (%n - (%b | 0)) % %k SPC (%n * (%a ^ 0)) % %k SPC (%n / (%b & 15)) % %k;
   // Stored into a local (another, or the same one carried from one turn
   // to the next, as a running sum).
   %stored = (%n + %a * %b) % %k;
   %sum = %n;
   for (%i = 0; %i < 3; %i++)
      %sum = (%sum + (%a ^ %i)) % %k;
   return %ofTop @ " |" SPC %ofIntTop @ " |" SPC %intOfTop @ " |" SPC %intOfIntTop @ " |" SPC %stored SPC %sum @
          " (" @ %top @ ")";
}
for (%turn = 0; %turn < 2; %turn++)
{
   echo("remainders of 5, 3 * 4 by 7: " @ remainderSteps(5, 3, 4, 7));
   echo("of -17, 4 * 1 by 5: " @ remainderSteps(-17, 4, 1, 5));
   echo("of 16777216 (2^24), 3 * 1 by 1000003: " @ remainderSteps(16777216, 3, 1, 1000003));
   echo("of 16777217 (past 2^24), 3 * 1 by 1000: " @ remainderSteps(16777217, 3, 1, 1000));
   echo("of -16777219, 2 * 1 by 1000: " @ remainderSteps(-16777219, 2, 1, 1000));
   echo("of 7, 100000 * 100000 by 1000: " @ remainderSteps(7, 100000, 100000, 1000));
   echo("of 7, 4096 * 4097 by 1000: " @ remainderSteps(7, 4096, 4097, 1000));
   echo("of -20, 2.5 * 2 by 6: " @ remainderSteps(-20, 2.5, 2, 6));
   echo("of 1.5, 2 * 3 by 4: " @ remainderSteps(1.5, 2, 3, 4));
   echo("of 1e10, 1 * 1 by 7: " @ remainderSteps(1e10, 1, 1, 7));
   echo("of 9, 2 * 3 by 0: " @ remainderSteps(9, 2, 3, 0));
   echo("of 9, 2 * 3 by -1: " @ remainderSteps(9, 2, 3, -1));
   echo("of 9, 2 * 3 by -4: " @ remainderSteps(9, 2, 3, -4));
   echo("of abc, 3 * 4 by 5: " @ remainderSteps("abc", 3, 4, 5));
   echo("of nothing by 3: " @ remainderSteps("", "", "", 3));
}
