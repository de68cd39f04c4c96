// Units of short lists read again and again: a list read twice in a row
// at one place is indexed, a list under sixteen bytes is scanned, and a
// list changed in place (same length, other bytes) or read with another
// separator set must be read anew, never from the index of what was there.
function shown(%text)
{
   return strreplace(strreplace(%text, "\t", "<t>"), "\n", "<n>");
}

function unitsOf(%list)
{
   %line = getWordCount(%list) @ "/" @ getFieldCount(%list) @ ":";
   for (%i = -1; %i < 7; %i++)
      %line = %line @ " [" @ shown(getWord(%list, %i)) @ "|" @ shown(getField(%list, %i)) @ "]";
   return %line;
}

function readsInTurn(%pass)
{
   // One length each (16, 17, 15 and 40 bytes), with empty units, tabs and
   // newlines, a separator at either end.
   %a = "ab cd ef gh ij k";
   %b = " ab\tcd ef\ngh  ij";
   %c = "ab cd ef gh ij ";
   %d = "one two\tthree\nfour  five six\t\tseven x";
   %line = "";
   for (%i = 0; %i < 6; %i++)
      %line = %line @ "[" @ getWord(%a, %i) @ "," @ getWord(%a, %i) @ "," @ getWord(%b, %i) @ "," @ getWord(%c, %i) @ "," @ shown(getField(%d, %i)) @ "]";
   echo(%pass @ " turns " @ %line);
   // The same place, the same length, other bytes: each read sees them.
   %line = "";
   for (%i = 0; %i < 4; %i++)
   {
      %a = getSubStr("ab cd ef gh ij kxy zw uv ts rq p", %i % 2 * 16, 16);
      %line = %line @ "[" @ getWord(%a, 1) @ getWord(%a, 1) @ getWord(%a, 4) @ getWordCount(%a) @ "]";
      %a = setWord(%a, 1, "QQ");
      %line = %line @ "(" @ getWord(%a, 1) @ getWord(%a, 0) @ getWord(%a, 1) @ ")";
   }
   echo(%pass @ " in place " @ %line);
   // A list of 49 to 63 bytes whose bytes differ only in its middle, away
   // from its first and last sixteen (a separator moved there).
   %line = "";
   for (%i = 0; %i < 4; %i++)
   {
      if (%i % 2)
         %f = "alpha bravo charlie delta echo fo trot golf hotel india";
      else
         %f = "alpha bravo charlie delta echo foxtrot golf hotel india";
      %line = %line @ "[" @ getWord(%f, 6) @ getWord(%f, 6) @ getWord(%f, 9) @ getWordCount(%f) @ "]";
   }
   echo(%pass @ " middle " @ %line);
   // Two locals holding the same bytes read in turn, one of them then given
   // other bytes of the same length, and a global holding them too.
   %h = "alpha bravo charlie delta echo";
   %k = "alpha bravo " @ "charlie delta echo";
   $unitsCopy = %h;
   %line = "";
   for (%i = 0; %i < 6; %i++)
   {
      if (%i == 3)
         %h = "alpha bravo CHARLIE delta echo";
      %line = %line @ "[" @ getWord(%h, 2) @ getWord(%k, 2) @ getWord($unitsCopy, %i % 5) @ getWordCount(%h) @ "]";
   }
   echo(%pass @ " equal " @ %line);
   // A long text read unit after unit and past its end: empty units, tabs
   // and newlines, and a separator that ends it.
   %g = "one  two\tthree\n\nfour five six seven eight nine ten eleven twelve ";
   %line = "";
   for (%i = 0; %i < 17; %i++)
      %line = %line @ "[" @ shown(getWord(%g, %i)) @ "]";
   for (%i = 0; %i < 6; %i++)
      %line = %line @ "[" @ shown(getField(%g, %i)) @ "]";
   echo(%pass @ " in order " @ %line);
   // One list read by words, then fields, then records.
   %e = "a b\tc d\ne f\tg h i";
   echo(%pass @ " sets " @ getWord(%e, 2) @ getWord(%e, 2) @ "|" @ shown(getField(%e, 1)) @ shown(getField(%e, 1)) @ "|" @ shown(getRecord(%e, 1)) @ "|" @ getWordCount(%e) @ getFieldCount(%e) @ getRecordCount(%e));
   echo(%pass @ " " @ unitsOf(%a));
   echo(%pass @ " " @ unitsOf(%d));
   echo(%pass @ " " @ unitsOf("x"));
   echo(%pass @ " " @ unitsOf(""));
}
readsInTurn(1);
readsInTurn(2);

// setWord and its kin: an index past the end pads with the set's first
// separator, a negative index sets the first unit, a separator that ends
// the text stays after the unit set.
%cases = "0 1 2 3 5 -1";
%texts[0] = "";
%texts[1] = "a";
%texts[2] = "a b c";
%texts[3] = "a b c ";
%texts[4] = "a\tb\nc";
%texts[5] = " a  b";
for (%t = 0; %t < 6; %t++)
{
   %line = "[" @ shown(%texts[%t]) @ "]";
   for (%k = 0; %k < 6; %k++)
   {
      %n = getWord(%cases, %k);
      %line = %line @ " " @ %n @ ":" @ shown(setWord(%texts[%t], %n, "X")) @ "|" @ shown(setField(%texts[%t], %n, "Y")) @ "|" @ shown(setRecord(%texts[%t], %n, ""));
   }
   echo(%line);
}

// Text results copied from a part of an argument, built apart, and the
// arguments themselves (a part of one, the whole of one), in turn.
$g = "  lead trail  ";
%line = "";
for (%i = 0; %i < 3; %i++)
   %line = %line @ "[" @ getWord($g @ "x y", %i + 1) @ "|" @ ltrim($g) @ "|" @ strchr($g @ %i, "t") @ "|" @ getSubStr($g, %i, 5) @ "|" @ strreplace($g, "", "z") @ "|" @ setWord($g, %i, %i) @ "|" @ trim($g) @ "]";
echo("results " @ %line);
