// A global element whose indices no fused step sees (results, fields,
// locals with constants) is the global its joined name names: every
// spelling of one name is one variable, and the name decides, not how the
// indices were written (a cache that reads names back into arrays and
// counts must keep to this).
function third(%list) { return getWord(%list, 2); }
function readPair(%i, %j) { return $jn[%i, %j]; }
function readPairConst(%i) { return $jn[%i, 7]; }
function readOne(%i) { return $jn[%i]; }
function writePair(%i, %j, %v) { $jn[%i, %j] = %v; }

$jn4_7 = "four seven";
$jn12_3 = "twelve three";
$jn1_23 = "one twenty-three";
$jn07 = "oh seven";
$jn7 = "seven";
echo(readPairConst(4) @ " | " @ readPair(third("x y 12"), 3) @ " | " @ readPair(1, 23) @ " | " @ $jn1[23] @ " | " @
     $jn["1_2", 3] @ " | " @ readOne("07") @ " | " @ readOne(7) @ " | [" @ readOne(70) @ "]");
// Counts too long to be one, and texts that only look like counts.
$jn1234567890 = "ten digits";
$jn["-3"] = "minus three";
$jn2_ = "no second";
echo(readOne(1234567890) @ " | " @ readOne(-3) @ " | " @ readPair(2, "") @ " | " @ $JN4_7);
// Written through one spelling, read through the others; a removal forgets
// what a read found.
for (%k = 0; %k < 3; %k++)
   writePair(5, %k, "five " @ %k);
echo($jn5_0 @ " | " @ $jn5[1] @ " | " @ readPair(5, 2) @ " | " @ readPairConst(5) @ ".");
deleteVariables("$jn5_*");
echo("[" @ readPair(5, 1) @ "] [" @ $jn5_1 @ "]");
writePair(5, 1, "again");
echo(readPair(5, 1) @ " " @ $jn5_1);
