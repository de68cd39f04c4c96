// Words, fields and records read through calls, with the index handed over
// in each way a script makes one: a constant, a loop's number, arithmetic,
// a fraction, a negative number, a text.
function shown(%text)
{
   return strreplace(strreplace(%text, "\t", "<t>"), "\n", "<n>");
}

// Every unit of a text by index from -1 to two past the count, as one line.
function allUnits(%kind, %text)
{
   %count = call("get" @ %kind @ "Count", %text);
   %line = %kind @ " " @ %count @ ":";
   for (%i = -1; %i < %count + 2; %i++)
      %line = %line @ " [" @ shown(call("get" @ %kind, %text, %i)) @ "]";
   return %line;
}

%texts[0] = "";
%texts[1] = "one";
%texts[2] = "a b  c ";
%texts[3] = " lead\ttab\nline";
%texts[4] = "x\t\ty z\n\nw\t";
// Longer than the stretch scanned from the start: units on both sides of it.
%texts[5] = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho";
%texts[6] = "f0 a\tf1 b\tf2 c\tf3 d\tf4 e\tf5 f\tf6 g\tf7 h\tf8 i\tf9 j\tf10 k\tf11 l\tf12 m\n\trecord two";
for (%t = 0; %t < 7; %t++)
   for (%k = 0; %k < 3; %k++)
      echo(allUnits(getWord("Word Field Record", %k), %texts[%t]));

// The index in other forms: getWord reads it as a whole number.
%list = "w0 w1 w2 w3 w4 w5 w6 w7";
%half = 2.5;
%neg = -3;
echo("constant [", getWord(%list, 3), "] fraction [", getWord(%list, %half), "] [", getWord(%list, 7.9), "]");
echo("negative [", getWord(%list, %neg), "] [", getWord(%list, -1), "] arithmetic [", getWord(%list, %neg + 8), "]");
echo("texts [", getWord(%list, "4x"), "] [", getWord(%list, "abc"), "] [", getWord(%list, ""), "] [", getWord(%list, " 6"), "]");
echo("past [", getWord(%list, 8), "] [", getWord(%list, 100000000), "] [", getField("a\tb", 2147483647), "]");
%sum = "";
for (%j = 0; %j < 20; %j++)
   %sum = %sum @ getWord(%list, %j % 8) @ getWordCount(%list) @ ",";
echo("loop ", %sum);
echo("first/rest [", shown(firstWord("a\tb c")), "] [", restWords("a\tb c"), "] [", firstWord(" x"), "] [", restWords(""), "]");

// The same calls inside a function, where a call whose arguments are
// locals, numbers and arithmetic hands them over where they lie and its
// result goes straight to where it is used: each pass runs every call
// again (the first prepares them).
package unitOverride
{
   function getWordCount(%text)
   {
      return "script(" @ %text @ ")";
   }
};

function unitsInFunction(%pass)
{
   %list = "w0 w1\tw2\nw3  w5 ";
   %long = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho";
   %int = 3;
   %whole = %int + 0.0;
   %frac = 1.5;
   %big = 123456789;
   %kept = mFloor(7.5);
   %line = "[" @ getWord(%list, %int) @ "][" @ getWord(%list, %whole) @ "][" @ getWord(%list, %frac) @ "]";
   %line = %line @ "[" @ getWord(%list, %int - 2) @ "][" @ getWord(%list, %int % 2) @ "][" @ getWord(%list, %frac * 3) @ "]";
   %line = %line @ "[" @ getWord(%list, 0) @ "][" @ getWord(%list, -1) @ "][" @ getWord(%list, 4) @ "][" @ getWord(%list, 6) @ "]";
   %line = %line @ "[" @ getWord(%list, 100) @ "][" @ getWord(%list, %kept - 2) @ "][" @ getWord(%long, %kept) @ "]";
   echo(%pass @ " index " @ %line);
   %line = "[" @ getWord(%empty, 0) @ "][" @ getWord(%frac, 0) @ "][" @ getWord(%int, 0) @ "][" @ getWord(%big, 0) @ "]";
   %line = %line @ "[" @ getWord(%kept, 0) @ "][" @ getWord(%whole * 1000001, 0) @ "][" @ getWord(%frac / 3, 0) @ "]";
   echo(%pass @ " text " @ %line);
   %line = "[" @ shown(getField(%list, 1)) @ "][" @ shown(getField(%list, 2)) @ "][" @ shown(getRecord(%list, 1)) @ "]";
   %line = %line @ "[" @ getWordCount(%list) @ " " @ getFieldCount(%list) @ " " @ getRecordCount(%list) @ "]";
   %line = %line @ "[" @ getWordCount(%empty) @ " " @ getWordCount(%frac) @ " " @ getWordCount(%big) @ " " @ getWordCount(%long) + 1 @ "]";
   echo(%pass @ " units " @ %line);
   // Results stored into locals, into the list's own local too.
   %a = getWord(%long, 16);
   %n = getWordCount(%long);
   %copy = %list;
   %copy = getWord(%copy, 1);
   %longCopy = %long;
   %longCopy = getWord(%longCopy, 14);
   %n2 = %n + 1;
   echo(%pass @ " stores " @ %a @ " " @ %n @ " " @ %n2 @ " " @ %copy @ " " @ %longCopy);
   // A long text walked in order, changed midway to a text of its length.
   %text = %long;
   %walk = "";
   for (%i = 0; %i < getWordCount(%text); %i++)
   {
      if (%i == 6)
         %text = setWord(%text, 3, "DELTA");
      if (%i == 10)
         %text = %text @ " sigma";
      %w = getWord(%text, %i);
      %walk = %walk @ %w @ getWord(%text, 3) @ ",";
   }
   echo(%pass @ " walk " @ %walk);
   // A script function taking the name for a while.
   %counts = "";
   for (%i = 0; %i < 3; %i++)
   {
      if (%i == 1)
         activatePackage(unitOverride);
      if (%i == 2)
         deactivatePackage(unitOverride);
      %c = getWordCount(%list);
      %counts = %counts @ shown(%c) @ ";";
   }
   echo(%pass @ " override " @ %counts);
}
unitsInFunction(1);
unitsInFunction(2);
