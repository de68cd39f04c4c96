// Global array elements selected by a local index: $a[%i] is the global
// named "$a" followed by the index text, whatever the local holds.
function fill(%n)
{
   for (%i = 0; %i < %n; %i++)
      $ga[%i] = %i * 10;
}
function readAt(%i)
{
   return $ga[%i];
}
function writeAt(%i, %v)
{
   $ga[%i] = %v;
}
function addAt(%i, %v)
{
   $ga[%i] += %v;
   return $ga[%i];
}

fill(5);
echo("plain names: " @ $ga0 @ " " @ $ga4 @ " [" @ $ga5 @ "]");
$ga3 = "set by name";
echo("by name, read by index: " @ readAt(3));

// Index kinds: an int, a count text, an integral float, and texts that are
// not counts all join as the language writes them.
$ga["05"] = "oh-five";
$ga["2.5"] = "two and a half";
$ga["-1"] = "minus one";
$ga["1e+06"] = "a million";
$ga = "no index";
$gax = "letter";
%half = 5 / 2;
%whole = 10 / 2;
%million = 1000 * 1000;
%million = %million * 1.0;
echo("int 2: " @ readAt(2));
echo("text 4: " @ readAt("4"));
echo("float 10/2: " @ readAt(%whole));
echo("float 5/2: " @ readAt(%half));
echo("text 05: " @ readAt("05"));
echo("int -1: " @ readAt(-1));
echo("float 1e6: " @ readAt(%million));
echo("empty: " @ readAt(""));
echo("text x: " @ readAt("x"));
echo("negative zero: [" @ readAt(-0.0) @ "]");

// Texts stored through an index keep their text; numbers their rounding.
writeAt(7, "seven");
writeAt(8, 1.23456789);
echo("stored: " @ $ga7 @ " " @ $ga8 @ " " @ addAt(8, 1) @ " " @ addAt(1, 5));

// Names are not case-sensitive.
$GA9 = "upper";
echo("case: " @ readAt(9));

// Removing variables removes the elements the index found before.
deleteVariables("$ga*");
echo("after delete: [" @ readAt(2) @ "] [" @ $ga2 @ "]");
writeAt(2, "again");
echo("written again: " @ $ga2 @ " " @ readAt(2));
$ga2 = "";
deleteVariables("$ga2");
echo("deleted one: [" @ readAt(2) @ "]");
fill(3);
echo("filled again: " @ readAt(0) @ " " @ readAt(1) @ " " @ readAt(2) @ " " @ $ga2);

// Elements made through an index are ordinary globals for export.
function makeOne(%i) { $gexport[%i] = "exported"; }
makeOne(12);
export("$gexport*");

// A large index still names its variable.
writeAt(70000, "far");
echo("large: " @ $ga70000 @ " " @ readAt(70000));

// Local arrays are frame variables.
function localArray(%i)
{
   %b[%i] = "local";
   return %b[%i] @ "/" @ %b3 @ "/" @ $b[%i];
}
echo("local: " @ localArray(3));

// Indices computed in the function: float, negative zero and int locals.
function computed()
{
   $gc3 = "three";
   $gc["-0"] = "minus zero";
   $gc["1.5"] = "one and a half";
   %f = 1.5 * 2;
   %z = -1.0 * 0;
   %h = 3 / 2;
   %t = 3;
   %t = %t @ "";
   return $gc[%f] @ "|" @ $gc[%z] @ "|" @ $gc[%h] @ "|" @ $gc[%t];
}
echo("computed: " @ computed());

// Numbers copied as texts read back as the texts they wrote.
function copies()
{
   $gn0 = 16777217;
   $gn1 = -7;
   $gn2 = 2147483647;
   $gn3 = 16777215;
   for (%i = 0; %i < 4; %i++)
   {
      %t = $gn[%i];
      %u = %t;
      $gm[%i] = %t;
      echo("copy: " @ %t @ " " @ (%t + 0.5) @ " " @ (%u * 2) @ " " @ (%u | 0) @ " " @ ($gm[%i] $= %t) @ " " @ ($gm[%i] / 3));
   }
}
copies();

// A value stored through a local index stays the assignment's value, and
// the element keeps the text and the numbers a store by name gives it:
// numbers, fractions, texts, and indices that are not counts.
function storeComputed(%i, %a, %b)
{
   %v = %a / %b;
   %value = ($gs[%i] = %v);
   return %value @ " " @ $gs[%i] @ " " @ ($gs[%i] * 3) @ " " @ ($gs[%i] $= %v);
}
function storeCopy(%i, %v)
{
   %t = %v;
   $gs[%i] = %t;
   return $gs[%i] @ " " @ ($gs[%i] + 1);
}
$GS6 = "made by name";
echo("computed 0: " @ storeComputed(0, 1, 3));
echo("computed 1: " @ storeComputed(1, 10, 2));
echo("computed 2: " @ storeComputed(2, -7, 1));
echo("computed 3: " @ storeComputed(3, 33554434, 2));
echo("computed 4: " @ storeComputed(4, 0, -1));
echo("computed 5: " @ storeComputed(5, 1, 0));
echo("computed 6 (made by name): " @ storeComputed(6, 5, 2));
echo("computed 007: " @ storeComputed("007", 1, 4));
echo("computed 2.5: " @ storeComputed(2.5, 9, 3));
echo("computed -1: " @ storeComputed(-1, 8, 2));
echo("computed x: " @ storeComputed("x", 1, 8));
echo("copy 7: " @ storeCopy(7, 42));
echo("copy 8: " @ storeCopy(8, "text"));
echo("copy 9: " @ storeCopy(9, 2147483647));
echo("copy 10: " @ storeCopy(10, "12"));
export("$gs*");

// Elements read as numbers by a local index (in a test, a difference, a
// product, a scan loop), for every kind of index and element.
$gv0 = 4;
$gv1 = "2.5";
$gv2 = "abc";
$gv["007"] = 9;
$gv["x"] = -3;
$gv["1.5"] = 7;
$gv5 = 1e3;
function numbersAt(%i, %limit)
{
   %below = 0;
   if ($gv[%i] < %limit)
      %below = 1;
   %difference = $gv[%i] - %limit;
   return %below SPC %difference SPC $gv[%i] * 2;
}
function numbersShow(%i)
{
   echo("numbers at " @ %i @ ": " @ numbersAt(%i, 3));
}
numbersShow(0);
numbersShow(1);
numbersShow(2);
numbersShow(3);
numbersShow("007");
numbersShow("x");
numbersShow(1.5);
numbersShow(-1);
numbersShow(5);
numbersShow(0);
function scanFrom(%k)
{
   while ($gv[%k] < 5)
      %k++;
   return %k;
}
echo("scan: " @ scanFrom(0) @ " " @ scanFrom(3) @ " " @ scanFrom("x"));

// Elements written out of order, past the end and over a gap, then read by
// index and by name: each index keeps its own element.
function scatter()
{
   $gq[3] = "q3";
   for (%i = 0; %i < 3; %i++)
      $gq[%i] = "q" @ %i;
   $gq[40] = "q40";
   for (%i = 4; %i < 8; %i++)
      $gq[%i] = "q" @ %i;
   %seen = "";
   for (%i = 0; %i < 8; %i++)
      %seen = %seen SPC $gq[%i];
   return %seen SPC "[" @ $gq[20] @ "]" SPC $gq[40] SPC $gq7 SPC $gq3;
}
echo("scatter:" @ scatter());
