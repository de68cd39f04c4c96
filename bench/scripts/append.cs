// Appending to a text: a log of 500 records times the size built with
// %log = %log @ %record, each record made of a few numbers; its length
// and a few of its characters are the checksum.
function run(%count)
{
   %log = "";
   for (%i = 0; %i < %count; %i++)
   {
      %record = "frame " @ %i @ ": score " @ (%i * 7) % 1000 @ "\n";
      %log = %log @ %record;
   }
   %length = strlen(%log);
   %sum = 0;
   for (%k = 1; %k < 64; %k++)
      %sum = (%sum * 3 + strpos("0123456789", getSubStr(%log, %k * 2711 % %length, 1)) + 1) % 1000003;
   return %sum @ " " @ %length;
}
echo("checksum " @ run(500 * ($size $= "" ? 1 : $size)));
