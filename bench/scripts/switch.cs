// 1,000,000 switch$ dispatches.
function dispatch()
{
   %count = 0;
   for (%i = 0; %i < 1000000; %i++)
   {
      %k = %i % 5;
      switch$ (%k)
      {
         case "0": %count += 1;
         case "1": %count += 3;
         case "2": %count += 5;
         case "3": %count += 7;
         default: %count += 11;
      }
   }
   return %count | 0;
}
echo("checksum " @ dispatch());
