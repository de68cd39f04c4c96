// String building: 50,000 concatenations.
function build()
{
   %s = "";
   for (%i = 0; %i < 50000; %i++)
      %s = %s @ (%i % 10);
   return strlenOf(%s) @ " " @ getSubStr(%s, 12345, 10);
}
echo("checksum " @ build());
