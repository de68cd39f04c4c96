// Reading a long text character by character: a text of 160 lines (8.7 KB)
// built once, then walked with getSubStr(%text, %i, 1) while %i is below
// strlen(%text), each character's place in an alphabet summed; 4 passes
// times the size.
function makeText()
{
   %text = "";
   for (%i = 0; %i < 160; %i++)
      %text = %text @ "line " @ %i @ ": the quick brown fox jumps over the lazy dog\n";
   return %text;
}
function walk(%text)
{
   %sum = 0;
   for (%i = 0; %i < strlen(%text); %i++)
   {
      %ch = getSubStr(%text, %i, 1);
      %sum += strpos("abcdefghijklmnopqrstuvwxyz0123456789 :\n", %ch) + 1;
   }
   return %sum;
}
function run(%passes)
{
   %text = makeText();
   %sum = 0;
   for (%p = 0; %p < %passes; %p++)
      %sum = (%sum + walk(%text) + %p) % 1000000;
   return %sum @ " " @ strlen(%text);
}
echo("checksum " @ run(4 * ($size $= "" ? 1 : $size)));
