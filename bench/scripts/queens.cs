// Arrays: every way to place 9 queens on a 9 x 9 board, the queen of each
// row's column in the globals $col[%r]; counted size times.
function safe(%row, %c)
{
   for (%r = 0; %r < %row; %r++)
   {
      %d = $col[%r] - %c;
      if (%d == 0 || %d == %row - %r || %d == %r - %row)
         return false;
   }
   return true;
}
function place(%row, %n)
{
   if (%row == %n)
      return 1;
   %count = 0;
   for (%c = 0; %c < %n; %c++)
   {
      if (safe(%row, %c))
      {
         $col[%row] = %c;
         %count += place(%row + 1, %n);
      }
   }
   return %count;
}
function run(%times)
{
   %sum = 0;
   for (%i = 0; %i < %times; %i++)
      %sum += place(0, 9);
   return %sum;
}
echo("checksum " @ run($size $= "" ? 1 : $size));
