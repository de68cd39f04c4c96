// The string stack's limit stops a script whose texts would take the stack
// past it, at the next call, return or loop turn; the bytes it counts are
// the same whether the interpreter fuses steps or not (number arguments
// below the text take their digits' room, as their texts would).
setStringStackLimit(65536);

function grow(%a, %b, %c, %d)
{
   $t = "";
   while (true)
      $t = $t @ "abcdefg";
}

function start(%x)
{
   grow(1, 22, %x, %x * 2);
   echo("never printed");
}

function report()
{
   setStringStackLimit(0);
   echo("reached ", strlen($t));
   $t = "";
}

schedule(0, 0, start, 333);
schedule(10, 0, report);

// Long local texts (64 bytes and more) handed to an engine function take
// the room their copies would, so the result refused counts the same bytes
// whether they are lent or copied: in a views call that turns text, and in
// a text frame call (a global among the arguments).
function lentArguments(%text)
{
   for (%i = 0; %i < 6; %i++)
      %text = %text @ %text;
   %to = %text;
   setStringStackLimit(8000);
   %out = strreplace(%text, "a", %to);
   echo("never printed");
}

function lentTextFrame(%text)
{
   for (%i = 0; %i < 6; %i++)
      %text = %text @ %text;
   $lentFrom = "a";
   setStringStackLimit(8000);
   %out = strreplace(%text, $lentFrom, %text);
   echo("never printed");
}

function reportLent()
{
   setStringStackLimit(0);
   echo("after the lent arguments");
}

schedule(20, 0, lentArguments, "ab");
schedule(30, 0, lentTextFrame, "ab");
schedule(40, 0, reportLent);
