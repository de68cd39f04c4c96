// A counted loop's step and closing test (`%i++` then `%i < %n` or
// `%i < c`) run as one step: the turns and the loop variable's value and
// text after the loop are those of the two steps.
function counted(%from, %to)
{
   %turns = 0;
   for (%i = %from; %i < %to; %i++)
      %turns++;
   %const = 0;
   for (%k = %from; %k < 3; %k++)
      %const++;
   return %turns SPC "[" @ %i @ "]" SPC %const SPC "[" @ %k @ "]";
}
echo("0..5: " @ counted(0, 5));
echo("5..0: " @ counted(5, 0));
echo("-2.5..1: " @ counted(-2.5, 1));
echo("text: " @ counted("2", "4"));
echo("word: " @ counted("abc", 2));
echo("fraction end: " @ counted(0, 2.5));
echo("past a million: " @ counted(999998, 1000001));
echo("past 2^24: " @ counted(16777214, 16777216));

// Other steps and ends: a fraction step, a constant end that is a
// fraction, a step that is not the compared variable, a skipped turn.
function others()
{
   %n = 0;
   for (%x = 0; %x < 1; %x += 0.1)
      %n++;
   %r = %n SPC %x;
   %n = 0;
   for (%x = 0; %x < 2.5; %x += 2)
      %n++;
   %r = %r SPC %n SPC %x;
   %k = 0;
   for (%i = 0; %k < 7; %i++)
      %k = %i * 2;
   %r = %r SPC %i SPC %k;
   %odd = 0;
   for (%i = 0; %i < 9; %i++)
   {
      if (%i % 2 == 0)
         continue;
      %odd++;
   }
   return %r SPC %odd SPC %i;
}
echo("others: " @ others());

// A variable first set by the step itself (no entry until then).
function unsetStep(%limit)
{
   %t = 0;
   for (; %u < %limit; %u++)
      %t++;
   for (; %v < 2; %v++)
      %t++;
   return %t SPC %u SPC %v;
}
echo("unset: " @ unsetStep(3));

// The loop's variable names an object: the step drops the object kept
// by its value, a field read after it finds the object of the new id.
function objectIds()
{
   %a = new ScriptObject() { tag = "first"; };
   %b = new ScriptObject() { tag = "second"; };
   %r = "";
   for (%o = %a; %o < %b + 1; %o++)
      %r = %r @ %o.tag @ " ";
   %a.delete();
   %b.delete();
   return %r;
}
echo("ids: " @ (objectIds() $= "first second " ? "ok" : "wrong"));

// Nested counted loops, both closing tests fused.
function nested(%n)
{
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      for (%j = 0; %j < 4; %j++)
         %sum += %i * %j;
   return %sum SPC %i SPC %j;
}
echo("nested: " @ nested(5));

// A running remainder stored into the local it reads (first unset).
function runningRemainder(%n)
{
   for (%i = 0; %i < %n; %i++)
      %r = (%r + %i * 1.5) % 7;
   return %r;
}
echo("running remainder: " @ runningRemainder(9));
