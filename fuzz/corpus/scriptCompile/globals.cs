// 200,000 writes and reads of computed global names.
function globals()
{
   for (%i = 0; %i < 200000; %i++)
      $arr[%i] = %i * 2;
   %sum = 0;
   for (%i = 0; %i < 200000; %i++)
      %sum = (%sum + $arr[%i]) % 1000003;
   return %sum;
}
echo("checksum " @ globals());
