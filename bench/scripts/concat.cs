// String building: 50,000 concatenations, checked against a text built in 5,000 steps.
function build()
{
   %s = "";
   for (%i = 0; %i < 50000; %i++)
      %s = %s @ (%i % 10);
   %t = "";
   for (%i = 0; %i < 5000; %i++)
      %t = %t @ "0123456789";
   return (%s $= %t) @ " " @ %i;
}
echo("checksum " @ build());
