// Text walking: word by word through a sentence of 57 words with getWord
// and getWordCount, then every "the" found with strpos and read back with
// getSubStr; 200 passes times the size.
function walk(%text)
{
   %sum = 0;
   %count = getWordCount(%text);
   for (%i = 0; %i < %count; %i++)
   {
      %word = getWord(%text, %i);
      %sum += strlen(%word);
      if (%word $= "fox")
         %sum += 100;
   }
   for (%at = strpos(%text, "the"); %at >= 0; %at = strpos(%text, "the", %at + 1))
   {
      if (getSubStr(%text, %at, 5) $= "there")
         %sum += 1000;
      %sum += %at;
   }
   return %sum;
}
function run(%passes)
{
   %text = "the quick brown fox jumps over the lazy dog while there is still light"
      SPC "in the meadow and the farmer counts the sheep that wander along the old"
      SPC "stone wall where the river bends toward the mill and the fox waits there"
      SPC "for the night to fall so that the hens sleep before the dawn comes again";
   %sum = 0;
   for (%p = 0; %p < %passes; %p++)
      %sum = (%sum + walk(%text)) % 1000000;
   return %sum;
}
echo("checksum " @ run(200 * ($size $= "" ? 1 : $size)));
