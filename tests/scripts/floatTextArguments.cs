// Locals holding numbers copied from globals (kept as the number their
// text is of) handed to functions of the script: each parameter must read,
// print and compute as the text it stands for, and pass on as that text.
function describe(%v, %w)
{
   return %v @ "|" @ (%v + 0) @ "|" @ (%v * 3) @ "|" @ mFloor(%v / 16) @ "|" @ strlen(%v) @ "|" @ (%v $= %w);
}

function handOn(%v)
{
   return describe(%v, %v @ "");
}

function floatTextArguments(%pass)
{
   for (%i = 0; %i < 9; %i++)
   {
      %v = $ftValue[%i];
      %w = $ftValue[8 - %i];
      // Two locals, a local and arithmetic, and a call one level further on.
      echo(%pass @ " " @ describe(%v, %w) @ " ; " @ describe(%v + 0.25, %v) @ " ; " @ handOn(%v));
   }
}

$ftValue[0] = 452.25;
$ftValue[1] = 1 / 3;
$ftValue[2] = -7.5;
$ftValue[3] = 1234567;
$ftValue[4] = 999999.9;
$ftValue[5] = 0.000012345;
$ftValue[6] = 16777217.5;
$ftValue[7] = 12;
$ftValue[8] = -0.0625;
floatTextArguments(1);
floatTextArguments(2);
