// Containers: a wzArray of N slots written and read back, then a
// wzHashtable (N / 4 buckets) of N keys: put, get, remove a third,
// contains.  N = 20,000 times the size.
function run(%n)
{
   %array = wzArrayCreate(%n);
   for (%i = 0; %i < %n; %i++)
      %array.setElem(%i, (%i * 7) % 1000);
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum = (%sum + %array.getElem(%i)) % 1000000;
   %table = wzHashtableCreate(%n / 4);
   for (%i = 0; %i < %n; %i++)
      %table.put("k" @ %i, %i % 1000);
   for (%i = 0; %i < %n; %i++)
      %sum = (%sum + %table.get("k" @ %i)) % 1000000;
   for (%i = 0; %i < %n; %i += 3)
      %table.remove("k" @ %i);
   for (%i = 0; %i < %n; %i++)
      if (%table.contains("k" @ %i))
         %sum = (%sum + 1) % 1000000;
   %array.delete();
   %table.delete();
   return %sum;
}
echo("checksum " @ run(20000 * ($size $= "" ? 1 : $size)));
