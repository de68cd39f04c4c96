// Two locals compared in a test: an if, a loop's opening and closing tests
// take the branch the comparison's value gives, whatever the locals hold
// (numbers, fractions, texts, nothing).
function branches(%a, %b)
{
   %r = "";
   if (%a == %b)
      %r = %r @ "eq ";
   if (%a != %b)
      %r = %r @ "ne ";
   if (%a < %b)
      %r = %r @ "lt ";
   if (%a <= %b)
      %r = %r @ "le ";
   if (%a > %b)
      %r = %r @ "gt ";
   if (%a >= %b)
      %r = %r @ "ge ";
   return %r;
}
function values(%a, %b)
{
   return (%a == %b) @ (%a != %b) @ (%a < %b) @ (%a <= %b) @ (%a > %b) @ (%a >= %b);
}
function compare(%a, %b)
{
   echo("[" @ %a @ "] [" @ %b @ "]: " @ branches(%a, %b) @ "| " @ values(%a, %b));
}
compare(1, 2);
compare(2, 1);
compare(2, 2);
compare(-3, 1);
compare(1.5, 1.25);
compare(0.1, 0.1);
compare("abc", 0);
compare("", 0);
compare("3x", 3);
compare(" 7", 7);
compare("1e3", 1000);
compare(-0.0, 0);
compare(16777217, 16777216);
// Locals compare as the floats they read as: past the float range both
// are infinite, and digits past a float's precision are lost.
compare(1e39, 1e38);
compare(1e39, 2e39);
compare(0.1, 0.10000001);

// A NaN local is neither equal to, below nor above anything, itself included.
function nanLocals()
{
   %n = 0 / 0;
   %z = 0;
   %r = "";
   if (%n == %z)
      %r = %r @ "eq ";
   if (%n != %z)
      %r = %r @ "ne ";
   if (%n < %z)
      %r = %r @ "lt ";
   if (%n >= %z)
      %r = %r @ "ge ";
   if (%n == %n)
      %r = %r @ "self ";
   return %r;
}
echo("nan: " @ nanLocals());

// The loops' closing tests jump back on the comparison.
function loops(%from, %to)
{
   %up = 0;
   for (%k = %from; %k < %to; %k++)
      %up++;
   %down = 0;
   for (%k = %to; %k >= %from; %k--)
      %down++;
   %halves = 0;
   %k = %from;
   while (%k <= %to)
   {
      %halves++;
      %k += 0.5;
   }
   return %up SPC %down SPC %halves;
}
echo("loops 0..5: " @ loops(0, 5));
echo("loops 5..0: " @ loops(5, 0));
echo("loops -2.5..1: " @ loops(-2.5, 1));
echo("loops text: " @ loops("2", "4"));

// A local never set reads as 0.
function unset(%a)
{
   if (%a > %missing)
      return "greater";
   return "not greater";
}
echo("unset: " @ unset(1) @ " " @ unset(-1) @ " " @ unset(0));
