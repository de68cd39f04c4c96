// Texts read as numbers and then used as array indices: a text that is a
// count as "%d" writes it ("7") names the same element as the number, any
// other text that reads as the same number ("007", " 7", "7.0", "+7")
// names an element of its own.  Each text is read as a number first (as a
// word compared with an id is), then indexes, then changes and indexes
// again, so a kept reading must never outlive the text it was read from.
$countText[0] = "7";
$countText[1] = "007";
$countText[2] = " 7";
$countText[3] = "7 ";
$countText[4] = "+7";
$countText[5] = "7.0";
$countText[6] = "7e0";
$countText[7] = "-0";
$countText[8] = "0";
$countText[9] = "00";
$countText[10] = "";
$countText[11] = "123456789";
$countText[12] = "1234567890";
$countText[13] = "123456789012345678901234567890";
$countText[14] = "1e3";
$countText[15] = "x7";
$countTexts = 16;

function readThenIndex(%pass)
{
   for (%k = 0; %k < $countTexts; %k++)
   {
      %u = $countText[%k];
      // Read as a number, compared, then used as one index and as both.
      %line = "[" @ %u @ "] " @ (%u + 0) @ " " @ (%u == 7) @ (%u == 0);
      $countEl[%u] = %k;
      $countPair[%u, %u] = %k;
      %line = %line @ " el " @ $countEl[%u] @ " pair " @ $countPair[%u, %u];
      echo(%pass @ " " @ %line);
   }
   // The elements by name: only "7" and "0" meet their numbers' elements.
   echo(%pass @ " names " @ $countEl7 @ "|" @ $countEl007 @ "|" @ $countEl0 @ "|" @ $countEl00 @ "|" @
        $countEl["-0"] @ "|" @ $countEl @ "|" @ $countEl123456789 @ "|" @ $countEl1234567890 @ "|" @
        $countEl1e3 @ "|" @ $countPair7_7 @ "|" @ $countPair007_007 @ "|" @ $countPair_);
   deleteVariables("$countEl*");
   deleteVariables("$countPair*");
}
readThenIndex(1);
readThenIndex(2);

// A word read as a count, then changed in place (appended to, replaced by
// a text of the same length, emptied), indexes by its new text each time.
function changedAfterReading(%pass)
{
   for (%i = 0; %i < 12; %i++)
      $changed[%i] = "n" @ %i;
   $changed["07"] = "zero-seven";
   $changed["7x"] = "seven-x";
   $changed[""] = "empty";
   %u = getWord("3 7 11", 1);
   %before = (%u == 7) @ " " @ $changed[%u];
   %u = %u @ "0";
   %appended = (%u == 70) @ " " @ $changed[%u];
   %u = getWord("5 7", 1);
   %read = %u * 1;
   %u = "0" @ %u;
   %prefixed = %u + 1 @ " " @ $changed[%u];
   %u = getWord("1 7", 1);
   %read = %u + 1;
   %u = %u @ "x";
   %letter = $changed[%u];
   %u = getWord("11", 0);
   %read = %u - 1;
   %u = getWord("11", 1);
   %emptied = (%u == 0) @ " " @ $changed[%u];
   echo(%pass @ " changed " @ %before @ " | " @ %appended @ " | " @ %prefixed @ " | " @ %letter @ " | " @ %emptied);
   deleteVariables("$changed*");
}
changedAfterReading(1);
changedAfterReading(2);

// A function's locals come to be on their first store: read before it they
// are empty (also in a loop that stores them later), text evaluated in the
// frame makes or changes some before the others' first stores, and each
// call, nested or not, starts with none.
function firstStores(%depth, %withEval)
{
   %seen = "";
   for (%i = 0; %i < 2; %i++)
   {
      %seen = %seen @ "[" @ %late @ "|" @ %late + 1 @ "]";
      %late = %i + 10;
   }
   if (%withEval)
      eval("%made = \"by eval\"; %late = %late * 2;");
   %after = %made @ "/" @ %late;
   %inner = %depth > 0 ? firstStores(%depth - 1, !%withEval) : "-";
   %last = "d" @ %depth;
   return %seen @ " " @ %after @ " " @ %last @ " (" @ %inner @ ")";
}
echo("first stores " @ firstStores(2, true));
echo("first stores " @ firstStores(2, false));
