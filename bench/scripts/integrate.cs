// Floats: the midpoint rule over 4 / (1 + x * x) on [0, 1], 100,000 steps
// times the size; the checksum is pi to five decimals.
function run(%steps)
{
   %h = 1 / %steps;
   %sum = 0;
   for (%i = 0; %i < %steps; %i++)
   {
      %x = (%i + 0.5) * %h;
      %sum += 4 / (1 + %x * %x);
   }
   return mFloor(%sum * %h * 100000);
}
echo("checksum " @ run(100000 * ($size $= "" ? 1 : $size)));
