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
