// Floats: the midpoint rule over 4 / (1 + x * x) on [0, 1] in 10,000 steps,
// 40 times the size; the checksum adds up pi to three decimals.  (Script
// arithmetic rounds to single precision: a longer sum would drift from
// Lua's double-precision one.)
function integrate(%steps)
{
   %h = 1 / %steps;
   %sum = 0;
   for (%i = 0; %i < %steps; %i++)
   {
      %x = (%i + 0.5) * %h;
      %sum += 4 / (1 + %x * %x);
   }
   return mFloor(%sum * %h * 1000);
}
function run(%passes)
{
   %total = 0;
   for (%p = 0; %p < %passes; %p++)
      %total = (%total + integrate(10000)) % 1000000;
   return %total;
}
echo("checksum " @ run(40 * ($size $= "" ? 1 : $size)));
