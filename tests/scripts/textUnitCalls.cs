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
