// The nested loops of loops.cs written at the top level of the file.
%sum = 0;
for (%i = 0; %i < 4000; %i++)
   for (%j = 0; %j < 4000; %j++)
      %sum = (%sum + (%i * %j) % 7) % 1000003;
echo("checksum " @ %sum);
