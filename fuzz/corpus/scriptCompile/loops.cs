// Nested loops 4000 x 4000 with an integer remainder.
function loops()
{
   %sum = 0;
   for (%i = 0; %i < 4000; %i++)
      for (%j = 0; %j < 4000; %j++)
         %sum = (%sum + (%i * %j) % 7) % 1000003;
   return %sum;
}
echo("checksum " @ loops());
