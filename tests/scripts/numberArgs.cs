// Calls whose arguments are all numbers: the callee sees each argument as
// its text would read, whoever the callee is.
function na_show(%a, %b, %c) { return %a @ "|" @ %b @ "|" @ %c; }
function na_add(%a, %b) { return %a + %b; }
function na_run(%x)
{
   // Whole, fraction, past a million, negative, constants; a missing
   // argument is empty and an extra one dropped.
   echo(na_show(%x + 1, %x / 3, %x * 1000000));
   echo(na_show(-%x, %x - %x, 999999, -999999));
   echo(na_show(1000000, 0.5, %x * 0.1));
   echo(na_show(%x * 1));
   echo(na_show(-0.0 * %x, 1e-7 * %x, 123456.5 + %x));
   // Conditional arguments, and calls as arguments.
   echo(na_show(%x > 1 ? 1 : 2, %x ? %x / 2 : 0, 3));
   echo(na_show(na_add(na_add(1, 2), %x), na_add(0.25, 0.5), na_show(%x)));
   // An engine function and a missing one take the same numbers.
   echo(mFloor(%x / 2 + 0.25) SPC mAbs(-%x * 1.5));
   na_missing(%x + 1, 2);
   return "done";
}
echo(na_run(5));
echo(na_show(7, 0.5, 8 - 1.5));

// A function redefined between two calls takes the numbers with its new body.
function na_twice(%n) { return %n * 2; }
function na_callTwice(%n)
{
   %a = na_twice(%n + 1);
   eval("function na_twice(%n) { return %n * 3 @ \"!\"; }");
   return %a SPC na_twice(%n + 1) SPC na_twice(0.5 * %n);
}
echo(na_callTwice(1));

// Traced calls print their number arguments as texts.
function na_traced(%x)
{
   trace(true);
   %r = na_add(%x + 0.5, %x * 2);
   trace(false);
   return %r;
}
echo(na_traced(1));

// A function redefined further down the same file: calls made after that
// run the new body, though the old one was called from here just before.
function na_again(%n) { return %n + 1; }
echo(na_again(1) @ "/" @ na_again(2));
function na_again(%n) { return %n + 100; }
echo(na_again(1) @ "/" @ na_again(2));

// Calls without arguments and recursive number calls, run often enough
// for their bodies to run prepared.
function na_zero() { return 7; }
function na_fib(%n)
{
   if (%n < 2)
      return %n;
   return na_fib(%n - 1) + na_fib(%n - 2);
}
function na_loop()
{
   %s = 0;
   for (%i = 0; %i < 3; %i++)
      %s = %s + na_zero() + na_fib(%i + 5) + na_zero();
   return %s;
}
echo(na_loop() SPC na_loop() SPC na_zero());
