// A long text in a global: 400 records times the size ("name=item7;
// value=123;\n", about 10 KB at 1x) built into $records, then walked
// character by character with getSubStr($records, %i, 1), reading each
// value's digits into a number; 2 passes.
function build(%count)
{
   %text = "";
   for (%i = 0; %i < %count; %i++)
      %text = %text @ "name=item" @ %i @ ";value=" @ (%i * 37) % 1000 @ ";\n";
   $records = %text;
}
function walk()
{
   %sum = 0;
   %value = 0;
   %inValue = false;
   %length = strlen($records);
   for (%i = 0; %i < %length; %i++)
   {
      %ch = getSubStr($records, %i, 1);
      if (%inValue)
      {
         if (%ch $= ";")
         {
            %sum = (%sum + %value) % 1000003;
            %value = 0;
            %inValue = false;
         }
         else
            %value = %value * 10 + %ch;
      }
      else if (%ch $= "=" && getSubStr($records, %i - 5, 5) $= "value")
         %inValue = true;
   }
   return %sum;
}
function run(%count)
{
   build(%count);
   %sum = 0;
   for (%p = 0; %p < 2; %p++)
      %sum = (%sum + walk() + %p) % 1000003;
   return %sum @ " " @ strlen($records);
}
echo("checksum " @ run(400 * ($size $= "" ? 1 : $size)));
