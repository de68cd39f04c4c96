// Values copied between locals, globals and array elements keep their text,
// and read as numbers exactly as that text reads.

// A float stored in a variable keeps its number; a copy holds its six-digit
// text and reads as that text.
function floatCopies()
{
   %third = 1 / 3;
   %copy = %third;
   %again = %copy;
   echo(%third * 3 SPC %copy * 3 SPC "0.333333" * 3 SPC %again * 3 SPC (%copy $= "0.333333"));
   %big = 1234567;
   %big += 1;
   %bigCopy = %big;
   echo(%big - 1234000 SPC %bigCopy - 1234000 SPC (%bigCopy | 0) SPC (%bigCopy % 7) SPC %bigCopy);
   %small = -0.000012345678;
   %smallCopy = %small;
   echo(%smallCopy SPC %smallCopy * 1e6 SPC (%smallCopy | 0) SPC strlen(%smallCopy));
   %half = 2.5;
   %neg = -%half;
   %negCopy = %neg;
   echo(%negCopy SPC (%negCopy | 0) SPC %negCopy * 2 SPC %negCopy @ "!");
   %tiny = 1e-30 * 1e-10;
   %tinyCopy = %tiny;
   %huge = 1e30 * 1e8;
   %hugeCopy = %huge;
   echo(%tinyCopy SPC %tinyCopy * 1e40 SPC %hugeCopy SPC %hugeCopy / 1e38 SPC (%hugeCopy | 0));
   %zero = 0 * -1;
   %zeroCopy = %zero;
   %inf = 1 / 0;
   %infCopy = %inf;
   %nan = 0 / 0;
   %nanCopy = %nan;
   echo(%zeroCopy SPC %zeroCopy + 1 SPC %infCopy SPC %infCopy + 1 SPC %nanCopy SPC %nanCopy + 1);
   // The stored floats themselves, as whole numbers.
   echo((%neg | 0) SPC (%third | 0) SPC (%big | 0) SPC (%inf | 0) SPC (-%huge | 0) SPC (%nan | 0) SPC (%zero | 0));
   %whole = 7.5 * 2;
   %wholeCopy = %whole;
   echo(%wholeCopy SPC %wholeCopy + 1 SPC strlen(%wholeCopy));
}
// (The first call may run the body as it is, the second runs it prepared.)
floatCopies();
floatCopies();

// Texts that only look like numbers stay exactly as they were, copied any way.
function textCopies(%a)
{
   %b = %a;
   $textCopy = %b;
   $textCopies[1] = $textCopy;
   %c = $textCopies[1];
   return "[" @ %c @ "]" @ (%c + 1) @ "," @ (%c $= %a) @ "," @ (%c == %a);
}
%texts = "007 1e3 -0 +5 5.0 12abc 0x10 2147483648 -2147483649";
for (%k = 0; %k < getWordCount(%texts); %k++)
   echo(textCopies(getWord(%texts, %k)));
echo(textCopies(" 5") SPC textCopies("") SPC textCopies("1.5e+06") SPC textCopies("0.333333"));

// Array elements swapped through a local, as a sort does, then compared.
function swaps()
{
   for (%i = 0; %i < 6; %i++)
      $swap[%i] = %i * 0.75 - 1;
   $swap[6] = "007";
   $swap[7] = 2 / 3;
   for (%i = 0; %i < 4; %i++)
   {
      %t = $swap[%i];
      $swap[%i] = $swap[7 - %i];
      $swap[7 - %i] = %t;
   }
   %line = "";
   for (%i = 0; %i < 8; %i++)
      %line = %line @ $swap[%i] @ (($swap[%i] < 0.5) ? "<" : ">=") @ " ";
   echo(%line @ ($swap[0] $= "0.666667") SPC ($swap[1] $= "007") SPC ($swap[1] == 7) SPC $swap[0] * 3);
}
swaps();

// A function without a return gives the text its last statement left.
function lastCopy(%x)
{
   %y = %x / 3;
   %z = %y;
}
echo("[" @ lastCopy(2) @ "]");

// A copy seen by name (eval) and saved by export is a text.
function byName()
{
   %v = 1 / 7;
   %w = %v;
   eval("%u = %w @ \"|\";");
   $exported = %w;
   return %u;
}
echo(byName());
export("$exported");

// A long text handed to a call as it lies stays the argument while the
// variable goes on to a number and to a text again (a zero's text too).
function loanParts(%a, %b, %c)
{
   return strlen(%a) SPC getSubStr(%a, 0, 4) @ getSubStr(%a, 76, 4) SPC %b SPC %c;
}
function loanedTexts()
{
   %zero = 0.5 - 0.5;
   %half = 0.25 * 2;
   %n = 7;
   for (%pass = 0; %pass < 3; %pass++)
   {
      %t = "abcd" @ "012345678901234567890123456789012345678901234567890123456789012345678901" @ "wxyz";
      if (%pass == 0)
         echo(loanParts(%t, %t = %zero, %t = "short"));
      else if (%pass == 1)
         echo(loanParts(%t, %t = %half, %t = "other"));
      else
         echo(loanParts(%t, %t = %n, %t = %zero @ "z"));
      echo(%t);
   }
}
loanedTexts();

// A global's long text is lent as a local's: it stays the argument while
// the global changes or is deleted during the call, in a script function
// and in an engine function alike.
function dropLoanText()
{
   deleteVariables("$loanText");
   return "";
}
function globalLoans()
{
   for (%pass = 0; %pass < 2; %pass++)
   {
      $loanText = "abcd" @ "012345678901234567890123456789012345678901234567890123456789012345678901" @ "wxyz";
      if (%pass == 0)
         echo(loanParts($loanText, $loanText = 0.5 - 0.5, $loanText = "short"));
      else
         echo(loanParts($loanText, dropLoanText(), "[" @ $loanText @ "]"));
      echo("[" @ $loanText @ "]");
      $loanText = "abcd" @ "012345678901234567890123456789012345678901234567890123456789012345678901" @ "wxyz";
      echo(getSubStr($loanText, 76, 4) SPC strlen($loanText) SPC strpos($loanText, "w", $loanText = 3));
   }
}
globalLoans();
