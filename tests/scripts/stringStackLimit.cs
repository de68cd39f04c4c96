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
