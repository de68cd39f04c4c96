// A local's int taken by a remainder (`%x % 8`, `%x % %d`) in every place
// the result goes: an engine call's argument, a store, an element's index
// and a comparison; locals of every kind (floats, texts that look like
// numbers, huge values, empty ones) and divisors that have no remainder.
function lr_line(%x, %d)
{
   %list = "a b c d e f g h";
   %r = %x % %d;
   $lrCell[%x % 3] = %r;
   %even = 0;
   if (%x % 2 == 0)
      %even = 1;
   return %r SPC getWord(%list, %x % 8) SPC getWord(%list, %x % %d) SPC (%x % -3) SPC %even SPC
          $lrCell[%x % 3];
}
function lr_values()
{
   %values[0] = 7;
   %values[1] = -7;
   %values[2] = 0;
   %values[3] = "-0";
   %values[4] = 2.75;
   %values[5] = -2.75;
   %values[6] = 1000000;
   %values[7] = 3000000000;
   %values[8] = -3000000000;
   %values[9] = "12abc";
   %values[10] = " 5";
   %values[11] = "0x10";
   %values[12] = "";
   %values[13] = "inf" * 1;
   %values[14] = %values[13] - %values[13];
   %values[15] = 1e30;
   %values[16] = 7 / 2;
   %divisors = "3 -3 0 -1 1 2147483647";
   for (%i = 0; %i < 17; %i++)
   {
      %x = %values[%i];
      %line = "";
      for (%k = 0; %k < 6; %k++)
         %line = %line @ " [" @ lr_line(%x, getWord(%divisors, %k)) @ "]";
      echo(%i @ ":" @ %line);
   }
   // A local never set, and one set to nothing.
   echo("unset " @ (%never % 5) SPC getWord("a b c", %never % 2));
}
lr_values();

// The remainder reached by a jump from either side of a `?:` whose last
// load is a local's.
function lr_choices()
{
   %out = "";
   for (%i = 0; %i < 6; %i++)
   {
      %a = %i * 3;
      %b = %i - 10;
      %out = %out SPC ((%i & 1 ? %a : %b) % 4) SPC (%a % (%i > 2 ? 5 : %b));
   }
   echo("choices" @ %out);
}
lr_choices();

// An engine call's whole result stored into a local of any kind: a text
// (short, and long enough to have its own buffer), a float, a number, and
// results past a million, which are kept as their texts.
function lr_stores()
{
   %long = "";
   for (%i = 0; %i < 20; %i++)
      %long = %long @ "word" @ %i @ " ";
   %kinds[0] = "short";
   %kinds[1] = %long;
   %kinds[2] = 2.5;
   %kinds[3] = 17;
   %inputs = "-16.5 0 31.99 -0.0001 16000000 -16000000 1e30 -1e30";
   for (%i = 0; %i < 4; %i++)
   {
      %line = "";
      for (%k = 0; %k < 8; %k++)
      {
         %r = %kinds[%i];
         %v = getWord(%inputs, %k);
         %r = mFloor(%v / 16);
         %c = %kinds[%i];
         %c = mCeil(%v * 1);
         %n = %kinds[%i];
         %n = getWordCount(%long);
         %line = %line SPC %r @ "/" @ (%r + 1) @ "/" @ (%r | 0) @ "/" @ %c @ "/" @ (%c * 2) @ "/" @ (%c ^ 1) @
                 "/" @ %n @ "/" @ (%n - 1) @ "/" @ (%n % 7);
      }
      echo("stores " @ %i @ ":" @ %line);
   }
}
lr_stores();
