// Global array elements of two local indices: $a[%i, %j] is the global
// named "$a" i "_" j, whatever the locals hold, however the name was made.
// (Each body loops: it is prepared on its first call.)
function pairFill(%w, %h)
{
   for (%j = 0; %j < %h; %j++)
      for (%i = 0; %i < %w; %i++)
         $gp[%i, %j] = %i * 10 + %j;
}
function pairRead(%i, %j)
{
   for (%k = 0; %k < 2; %k++)
      %v = $gp[%i, %j];
   return %v;
}
function pairWrite(%i, %j, %v)
{
   for (%k = 0; %k < 2; %k++)
      $gp[%i, %j] = %v;
}
function pairMissing()
{
   for (%k = 0; %k < 2; %k++)
      %v = $gp[%none, %nothing];
   return %v;
}

pairFill(12, 3);
echo("by name: " @ $gp0_0 @ " " @ $gp11_2 @ " " @ $gp3_1 @ " [" @ $gp12_0 @ "]");
$gp2_1 = "set by name";
echo("set by name, read by indices: " @ pairRead(2, 1));
eval("$gp" @ "4_" @ "2 = \"set by eval\";");
echo("set by eval, read by indices: " @ pairRead(4, 2));
$gp["7_1"] = "one joined index";
echo("one joined index, read by indices: " @ pairRead(7, 1) @ ", by text indices: " @ pairRead("7", "1"));
pairWrite(5, 1, "written by indices");
eval("%r = $gp5_1;");
echo("written by indices, read by name: " @ $gp5_1 @ ", by eval: " @ %r @ ", by one index: " @ $gp["5_1"]);
$GP9_0 = "upper case";
echo("names are not case-sensitive: " @ pairRead(9, 0));
pairWrite(20, 30, "a new element");
echo("a new element by name: " @ $gp20_30);

// Indices that are not counts join as the language writes them.
$gp["01_2"] = "leading zero";
$gp["1.5_2"] = "fraction";
$gp["-1_2"] = "negative";
$gp["1_2_3"] = "three parts";
$gp["1e+06_2"] = "a million";
$gp70000_2 = "far";
$gp_ = "no indices";
echo(pairRead("01", 2) @ "; " @ pairRead(3 / 2, 2) @ "; " @ pairRead(-1, 2) @ "; " @ pairRead(1, "2_3") @ "; " @
     pairRead("1_2", 3) @ "; " @ pairRead(1000 * 1000 * 1.0, 2) @ "; " @ pairRead(70000, 2) @ "; " @ pairMissing());
echo("a whole float index: " @ pairRead(6.0, 2 * 1.0) @ " " @ pairRead(6, 2));

// Removed variables are not found again through the indices.
deleteVariables("$gp*");
echo("after deleting: [" @ pairRead(3, 1) @ "] [" @ pairRead(5, 1) @ "]");
pairWrite(3, 1, "again");
echo("written again: " @ $gp3_1);

// A first index that leaves a number's text (an engine call's result, a
// sum) joins as its digits too, found again by name and by two locals.
function resultRead(%x, %j)
{
   for (%k = 0; %k < 2; %k++)
      %v = $gp[mFloor(%x), %j];
   return %v;
}
function resultWrite(%x, %j, %v)
{
   for (%k = 0; %k < 2; %k++)
      $gp[mFloor(%x), %j] = %v;
}
function sumRead(%i, %j)
{
   for (%k = 0; %k < 2; %k++)
      %v = $gp[%i + 1, %j];
   return %v;
}
function twoArrays(%x, %j)
{
   for (%k = 0; %k < 2; %k++)
      %v = $gp[mFloor(%x), %j] @ "/" @ $gq[mFloor(%x), %j];
   return %v;
}
function textResultRead(%words, %j)
{
   for (%k = 0; %k < 2; %k++)
      %v = $gp[getWord(%words, 1), %j];
   return %v;
}
function localArray(%x, %j)
{
   for (%k = 0; %k < 2; %k++)
   {
      %a[mFloor(%x), %j] = "local " @ %k;
      %v = %a[mFloor(%x), %j] @ " " @ %a4_2;
   }
   return %v;
}
$gp4_2 = "four two";
$gq4_2 = "q four two";
echo("by a result: " @ resultRead(4.75, 2) @ "; by a sum: " @ sumRead(3, 2) @ "; two arrays: " @ twoArrays(4.2, 2));
resultWrite(6.5, 3, "written by a result");
echo("written by a result, read by name: " @ $gp6_3 @ ", by locals: " @ pairRead(6, 3) @ ", by a result: " @
     resultRead(6.99, 3));
$GP8_1 = "upper case";
echo("a result's element is not case-sensitive: " @ resultRead(8, 1));
$gp["-2_1"] = "negative";
$gp["4_x"] = "text second";
$gp["4_-1"] = "negative second";
$gp["4_1.5"] = "fraction second";
$gp5_1 = "text first";
$gp["70000_1"] = "far";
echo(resultRead(-1.5, 1) @ "; " @ resultRead(4, "x") @ "; " @ resultRead(4, -1) @ "; " @ resultRead(4, 1.5) @ "; " @
     textResultRead("4 5 6", 1) @ "; " @ resultRead(70000, 1) @ "; [" @ resultRead(9, 9) @ "]");
echo("a local array: " @ localArray(4, 2));
deleteVariables("$gp*");
echo("after deleting: [" @ resultRead(4, 2) @ "] [" @ resultRead(6, 3) @ "]");
resultWrite(6, 3, "again");
echo("written again: " @ $gp6_3 @ " " @ twoArrays(4, 2));

// The element just read, read again and again, is not found once removed,
// nor after another global's removal gives its name a new element.
$gp2_2 = "kept";
echo("read again: " @ pairRead(2, 2) @ " " @ pairRead(2, 2));
deleteVariables("$gp2_2");
echo("after deleting it: [" @ pairRead(2, 2) @ "]");
$gp2_2 = "new";
$gpOther = 1;
deleteVariables("$gpOther");
echo("a new element: " @ pairRead(2, 2));

// An element tested as a condition, whatever it holds.
function pairTest(%i, %j)
{
   %n = 0;
   for (%k = 0; %k < 2; %k++)
      if ($gp[%i, %j])
         %n++;
   return %n;
}
$gp1_1 = 1;
$gp1_2 = 0;
$gp1_3 = "";
$gp1_4 = "x";
$gp1_5 = "0.5";
$gp1_6 = "-0";
$gp1_7 = 2.5;
echo("tested: " @ pairTest(1, 1) @ pairTest(1, 2) @ pairTest(1, 3) @ pairTest(1, 4) @ pairTest(1, 5) @
     pairTest(1, 6) @ pairTest(1, 7) @ pairTest(1, 8));
