// `text $= %local` and `!$=` with the local holding a text, a number, a
// fraction or nothing, against a call's result, a number worked out and
// a joined text: equal ignoring case, and prefixes unequal, in a loop
// where the local's kind changes from run to run.
function tc_run()
{
   %values = "apple Apple APPLE app apples 3 3.0 0.5";
   for (%i = 0; %i < 10; %i++)
   {
      %item = getWord(%values, %i % 8);
      if (%i == 8)
         %item = 3;
      else if (%i == 9)
         %item = 1 / 2;
      %line = %i @ " [" @ %item @ "]";
      %line = %line SPC (getSubStr("apple pie", 0, 5) $= %item);
      %line = %line SPC (getSubStr("apple pie", 0, 3) !$= %item);
      %line = %line SPC ((%i % 8 - 2) $= %item) SPC (((%i - 5) / 4) $= %item);
      %line = %line SPC ("App" @ "le" $= %item) SPC (%unset $= %item) SPC (%item $= %unset);
      %count = 0;
      for (%k = 0; %k < 3; %k++)
         %count += getWord("x apple y", %k) $= %item;
      echo(%line SPC %count);
   }
}
tc_run();
