// Lists of ids read with getWord and getWordCount inside functions (where
// the calls hand their arguments over as they lie): units that are whole
// numbers' texts and units that only look like one, and lists that are
// numbers (a number's text is its own one unit).  Each result must read,
// print, compare and index as the text it is.
function unitKinds(%pass)
{
   // Units that are whole numbers' texts and units that only look like one.
   %list = "7 0 -4 999999 -999999 1000000 007 -0 +5 1e3 12.0 - 2147483648 x9";
   %n = getWordCount(%list);
   %line = "";
   for (%w = 0; %w < %n; %w++)
   {
      %u = getWord(%list, %w);
      // As a number, as text, its length and compared as text and number.
      %line = %line @ "[" @ %u @ " " @ %u + 1 @ " " @ strlen(%u) @ " " @ (%u $= "7") @ (%u == 7) @ "]";
   }
   echo(%pass @ " kinds " @ %n @ " " @ %line);
   // A unit stored and then read as a global array's index, and as a
   // field's value and a call's argument.
   %obj = new ScriptObject();
   for (%w = 0; %w < %n; %w++)
   {
      %u = getWord(%list, %w);
      $unitIndex[%u] = "e" @ %w;
      %obj.last = %u;
   }
   %read = "";
   for (%w = 0; %w < %n; %w++)
   {
      %u = getWord(%list, %w);
      %read = %read @ $unitIndex[%u] @ ",";
   }
   echo(%pass @ " indexed " @ %read @ " " @ $unitIndex7 @ " " @ $unitIndex007 @ " field " @ %obj.last @ " " @ %obj.last + 1);
   %obj.delete();
   deleteVariables("$unitIndex*");

   // A list that is a number (a cell holding one id), an int, a negative
   // one, a fraction and a large one: its units and count.
   %one = 42;
   %negative = -17;
   %fraction = 2.5;
   %large = 1234567;
   %line = "";
   for (%w = -1; %w < 2; %w++)
      %line = %line @ "[" @ getWord(%one, %w) @ "|" @ getWord(%negative, %w) @ "|" @ getWord(%fraction, %w) @ "|" @
              getWord(%large, %w) @ "|" @ getField(%one, %w) @ "|" @ getRecord(%negative, %w) @ "]";
   %line = %line @ " " @ getWordCount(%one) @ getWordCount(%negative) @ getWordCount(%fraction) @ getWordCount(%large) @
           getFieldCount(%one) @ getRecordCount(%negative);
   echo(%pass @ " number lists " @ %line);
}
unitKinds(1);
unitKinds(2);

// A spatial hash as games build one: cells of ids joined with SPC (a cell
// with one id holds it as a number), walked for the ids near each point,
// each id indexing the positions.  Cells are emptied, an id is removed from
// the positions and the whole array is deleted while walks go on.
function cellWalk(%pass, %count)
{
   for (%c = 0; %c < 4; %c++)
      $walkCell[%c, 1] = "";
   for (%i = 0; %i < %count; %i++)
   {
      $walkX[%i] = %i * 7 % 10;
      %c = %i % 3;
      if ($walkCell[%c, 1] $= "")
         $walkCell[%c, 1] = %i;
      else
         $walkCell[%c, 1] = $walkCell[%c, 1] SPC %i;
   }
   %line = "";
   for (%round = 0; %round < 3; %round++)
   {
      if (%round == 1)
         $walkX[4] = "";
      if (%round == 2)
         deleteVariables("$walkX*");
      for (%c = 0; %c < 4; %c++)
      {
         %ids = $walkCell[%c, 1];
         %n = getWordCount(%ids);
         %sum = 0;
         for (%w = 0; %w < %n; %w++)
         {
            %j = getWord(%ids, %w);
            if (%j == 4)
               %sum = %sum + 100;
            %sum = %sum + $walkX[%j];
         }
         %line = %line @ %c @ ":" @ %n @ "=" @ %sum @ " ";
      }
   }
   echo(%pass @ " cells " @ %line);
   deleteVariables("$walkCell*");
}
cellWalk(1, 9);
cellWalk(2, 1);
