// Call chains: tak(24, 16, 8), calls whose arguments are calls' results,
// run size times.
function tak(%x, %y, %z)
{
   if (%y >= %x)
      return %z;
   return tak(tak(%x - 1, %y, %z), tak(%y - 1, %z, %x), tak(%z - 1, %x, %y));
}
function run(%times)
{
   %sum = 0;
   for (%i = 0; %i < %times; %i++)
      %sum += tak(24, 16, 8);
   return %sum;
}
echo("checksum " @ run($size $= "" ? 1 : $size));
