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
