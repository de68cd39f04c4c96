// Arrays: quicksort of N numbers held in the globals $a[%i].
// N = 20,000 times the size.
function quicksort(%lo, %hi)
{
   while (%lo < %hi)
   {
      %pivot = $a[(%lo + %hi) >> 1];
      %i = %lo;
      %j = %hi;
      while (%i <= %j)
      {
         while ($a[%i] < %pivot)
            %i++;
         while ($a[%j] > %pivot)
            %j--;
         if (%i <= %j)
         {
            %t = $a[%i];
            $a[%i] = $a[%j];
            $a[%j] = %t;
            %i++;
            %j--;
         }
      }
      // Recurse into the smaller part, loop on the larger.
      if (%j - %lo < %hi - %i)
      {
         quicksort(%lo, %j);
         %lo = %i;
      }
      else
      {
         quicksort(%i, %hi);
         %hi = %j;
      }
   }
}
function run(%n)
{
   %seed = 42;
   for (%i = 0; %i < %n; %i++)
   {
      %seed = (%seed * 1103 + 12345) % 65536;
      $a[%i] = %seed;
   }
   quicksort(0, %n - 1);
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
   {
      if (%i > 0 && $a[%i - 1] > $a[%i])
         return "unsorted at " @ %i;
      %sum = (%sum + $a[%i] * (%i % 100)) % 1000000;
   }
   return %sum;
}
echo("checksum " @ run(20000 * ($size $= "" ? 1 : $size)));
