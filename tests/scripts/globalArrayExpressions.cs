// Global array elements whose index is a number expression: $a[%i - 1] is
// the global named "$a" followed by the number's text, exactly as when the
// index is written as text first ($a[(%i - 1) @ ""]).
function byNumber(%i, %g)
{
   return $ge[%i - 1] @ "|" @ $ge[%i / 2] @ "|" @ $ge[%i * 1000000] @ "|" @ $ge[-%i] @ "|" @
          $ge[(%i + %g) >> 1] @ "|" @ $ge[%i % 3] @ "|" @ $ge[(0 - %i) | 0] @ "|" @ $ge[%i << 30] @ "|" @
          $ge[%i << 32] @ "|" @ $ge[$geBase + %i];
}
function byText(%i, %g)
{
   return $ge[(%i - 1) @ ""] @ "|" @ $ge[(%i / 2) @ ""] @ "|" @ $ge[(%i * 1000000) @ ""] @ "|" @
          $ge[(-%i) @ ""] @ "|" @ $ge[((%i + %g) >> 1) @ ""] @ "|" @ $ge[(%i % 3) @ ""] @ "|" @
          $ge[((0 - %i) | 0) @ ""] @ "|" @ $ge[(%i << 30) @ ""] @ "|" @ $ge[(%i << 32) @ ""] @ "|" @
          $ge[($geBase + %i) @ ""];
}

// Every element the indices below can name, set by its own spelling.
%names = "-1 -2 -3 -0 0 1 2 3 4 5 6 7 8 10 12 0.5 1.5 2.5 1e+06 2e+06 3e+06 1073741824 -1073741824";
for (%k = 0; %k < getWordCount(%names); %k++)
   $ge[getWord(%names, %k)] = "<" @ getWord(%names, %k) @ ">";
$geBase = 3;
// A body runs as it is on its first call and fused from then on: both agree.
for (%round = 0; %round < 3; %round++)
   for (%k = 0; %k < 8; %k++)
   {
      %i = getWord("0 1 2 3 4 5 -2 2.5", %k);
      %number = byNumber(%i, 2);
      %text = byText(%i, 2);
      if (%round == 2 || %number !$= %text)
         echo(%i @ ": " @ %number @ (%number $= %text ? "" : " but as text " @ %text));
   }

// Elements written through number indices are the globals of those names,
// made when they do not exist yet; a compound assignment reads and writes
// the same element.
function writeNext(%i, %v)
{
   $gw[%i + 1] = %v;
   $gw[%i * 2] += 5;
   return $gw[%i + 1];
}
for (%round = 0; %round < 3; %round++)
   echo("write " @ %round @ ": " @ writeNext(%round, "v" @ %round) @ " " @ $gw1 @ " " @ $gw["2"] @ " " @
        $gw3 @ " [" @ $gw0 @ "] [" @ $gw4 @ "]");
echo("write -1: " @ writeNext(-1, "neg") @ " " @ $gw0 @ " " @ $gw["-2"]);
echo("write 0.5: " @ writeNext(0.5, "half") @ " " @ $gw["1.5"] @ " " @ $gw1);

// Names are not case-sensitive, and removing variables removes the
// elements an index found before.
$GW1 = "upper";
echo("case: " @ writeNext(5, "x") @ " " @ $gw[2 - 1]);
function readNext(%i)
{
   return $gw[%i + 1];
}
echo("before delete: " @ readNext(0) @ " " @ readNext(0) @ " " @ readNext(5));
deleteVariables("$gw*");
echo("after delete: [" @ readNext(0) @ "] [" @ readNext(5) @ "]");
$gw1 = "set again";
echo("set again: " @ readNext(0));
