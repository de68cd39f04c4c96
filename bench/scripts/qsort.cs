// Quicksort of 30,000 pseudo-random numbers in a global array $a[%i].
function partition(%lo, %hi)
{
   %pivot = $a[%hi];
   %i = %lo;
   for (%j = %lo; %j < %hi; %j++)
   {
      if ($a[%j] < %pivot)
      {
         %t = $a[%i];
         $a[%i] = $a[%j];
         $a[%j] = %t;
         %i++;
      }
   }
   %t = $a[%i];
   $a[%i] = $a[%hi];
   $a[%hi] = %t;
   return %i;
}
function quicksort(%lo, %hi)
{
   if (%lo < %hi)
   {
      %p = partition(%lo, %hi);
      quicksort(%lo, %p - 1);
      quicksort(%p + 1, %hi);
   }
}
function run(%n)
{
   %seed = 42;
   for (%i = 0; %i < %n; %i++)
   {
      %seed = (%seed * 421 + 1663) % 7875;
      $a[%i] = %seed;
   }
   quicksort(0, %n - 1);
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum = (%sum * 31 + $a[%i]) % 1000003;
   return %sum;
}
echo("checksum " @ run(30000));
