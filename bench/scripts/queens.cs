// All solutions of the 9-queens problem, columns in a global array $col[%c].
function safe(%r, %c)
{
   for (%i = 0; %i < %r; %i++)
   {
      %q = $col[%i];
      if (%q == %c || %q - %c == %i - %r || %q - %c == %r - %i)
         return false;
   }
   return true;
}
function place(%r, %n)
{
   if (%r == %n)
      return 1;
   %count = 0;
   for (%c = 0; %c < %n; %c++)
   {
      if (safe(%r, %c))
      {
         $col[%r] = %c;
         %count += place(%r + 1, %n);
      }
   }
   return %count;
}
echo("checksum " @ place(0, 9));
