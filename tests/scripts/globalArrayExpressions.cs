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

// Two number expressions: $a[%i + 1, %j - 1] is the global "$a" followed by
// both numbers' texts joined by "_", as when they are written as text.
function pairByNumber(%i, %j)
{
   return $gx[%i + 1, %j - 1] @ "|" @ $gx[%i * 1000000, %j * 1] @ "|" @ $gx[%i / 2, -%j] @ "|" @
          $gx[%i * 70000, %j + 0] @ "|" @ $gx[%i, %j - 1];
}
function pairByText(%i, %j)
{
   return $gx[(%i + 1) @ "", (%j - 1) @ ""] @ "|" @ $gx[(%i * 1000000) @ "", (%j * 1) @ ""] @ "|" @
          $gx[(%i / 2) @ "", (-%j) @ ""] @ "|" @ $gx[(%i * 70000) @ "", (%j + 0) @ ""] @ "|" @
          $gx[%i @ "", (%j - 1) @ ""];
}
%names = "0 1 2 3 4 -1 -2 0.5 1.5 1e+06 2e+06 70000 140000";
for (%a = 0; %a < getWordCount(%names); %a++)
   for (%b = 0; %b < getWordCount(%names); %b++)
      $gx[getWord(%names, %a), getWord(%names, %b)] = getWord(%names, %a) @ "," @ getWord(%names, %b);
for (%round = 0; %round < 3; %round++)
   for (%k = 0; %k < 9; %k++)
   {
      %i = getWord("0 1 2 -1 0.5 1 70000 01 1e+06", %k);
      %j = getWord("1 2 0 3 1 1.5 3 2 1", %k);
      %number = pairByNumber(%i, %j);
      %text = pairByText(%i, %j);
      if (%round == 2 || %number !$= %text)
         echo("pair " @ %i @ " " @ %j @ ": " @ %number @ (%number $= %text ? "" : " but as text " @ %text));
   }

// Stores and compound stores through two number expressions make and
// change the elements of those names; removed elements are not found again.
function pairWriteNext(%i, %j, %v)
{
   $gy[%i + 1, %j * 2] = %v;
   $gy[%i * 1, %j + %j] += 5;
   $gy[%i - 1, %j * 1]++;
   $gy[%i, %j * 3] = %v @ "!";
   $gy[%i, %j - 1] += 2;
   return $gy[%i + 1, %j * 2] @ " " @ $gy[%i, %j * 3] @ " " @ $gy[%i, %j - 1];
}
for (%round = 0; %round < 3; %round++)
   echo("pair write " @ %round @ ": " @ pairWriteNext(%round, 1, "w" @ %round) @ " " @ $gy1_2 @ " " @ $gy2_2 @
        " " @ $gy[-1, 1] @ " " @ $gy0_1);
echo("pair write 0.5: " @ pairWriteNext(0.5, 0.25, "half") @ " " @ $gy["1.5_0.5"] @ " " @ $gy["-0.5_0.25"]);
deleteVariables("$gy*");
echo("pair after delete: [" @ pairWriteNext(0, 1, "") @ "] " @ $gy0_2 @ " " @ $gy["-1_1"]);
// A local first index that was never set joins as an empty text.
function pairOfNothing(%j)
{
   for (%k = 0; %k < 2; %k++)
      %v = $gz[%nothing, %j - 1];
   return %v;
}
$gz_0 = "no first index";
echo("pair of nothing: " @ pairOfNothing(1) @ " [" @ pairOfNothing(2) @ "]");
