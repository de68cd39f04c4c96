// Functions, parameters, recursion, namespaces, packages and parent calls.
function add(%a, %b)
{
   return %a + %b;
}
echo(add(2, 3));
echo(add(2, 3, 4));
echo("[" @ add(2) @ "]");

function fib(%n)
{
   if (%n < 2)
      return %n;
   return fib(%n - 1) + fib(%n - 2);
}
echo(fib(15));

function Foo::bar(%x)
{
   return "Foo::bar " @ %x;
}
echo(Foo::bar(1));

function noBody() {}
echo("[" @ noBody() @ "]");
echo("[" @ missing(1) @ "]");
