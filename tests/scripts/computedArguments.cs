// Calls whose arguments are worked out in place (an int expression, a
// call's result) beside locals, made again and again at one place: the
// callee sees each argument as its text reads, an int of a million or more
// as its digits, a text as the text, and the arguments are worked out in
// the order they are written, side effects and all.
function ca_show(%a, %b, %c) { return "[" @ %a @ "|" @ %b @ "|" @ %c @ "|" @ (%b + 1) @ "]"; }
function ca_echo(%tag, %value)
{
   echo("  " @ %tag @ " " @ %value);
   return %value;
}
function CaUnit::show(%this, %a, %b, %c)
{
   // (An id shows as "#": ids differ from run to run.)
   return %this.getName() @ "/" @ (%this $= %this.getId() ? "#" : %this) @ ca_show(%a, %b, %c);
}
function CaUnit::hit(%this, %n) { %this.hits += %n; return %this.hits; }

function ca_values()
{
   // The same sites see small and large ints, negative ones, and the int
   // an operator on texts gives.
   %in[0] = 7;
   %in[1] = 1048576;
   %in[2] = -3;
   %in[3] = "12abc";
   %in[4] = 2.75;
   %in[5] = "";
   %u = new ScriptObject(CaA) { class = CaUnit; };
   for (%i = 0; %i < 6; %i++)
   {
      %x = %in[%i];
      echo(%i @ " " @ ca_show(%x % 5, %x << 2, %x & 6) @ " " @ %u.show(%x, %x | 1, %x == 7));
   }
   // The object in a local as an id, as a name, and as an id of none.
   %id = %u.getId();
   %name = "CaA";
   %none = 999999;
   %text = "not an object";
   for (%i = 0; %i < 3; %i++)
      echo(%id.show(%i % 2, %i * 2, %i << 20) SPC %name.show(%i % 2, %text, %i) SPC %none.show(%i % 2));
   %float = 1.5;
   echo("fraction " @ %float.show(1 % 2));
   %u.delete();
   return "values done";
}
echo(ca_values());

// The arguments are worked out in order: a call among them runs between
// the ones around it, and one that deletes the object leaves the method
// with no object to run on.
function CaUnit::drop(%this) { %this.delete(); return 1; }
function ca_order()
{
   %u = new ScriptObject() { class = CaUnit; };
   %k = 4;
   for (%i = 0; %i < 2; %i++)
   {
      echo(%u.show(ca_echo("first", %i) % 3, %k, ca_echo("third", %i + 10) % 7));
      echo(%u.hit(ca_echo("n", %i) % 4) SPC %u.hit(%k % 3));
   }
   %v = new ScriptObject(CaV) { class = CaUnit; };
   %v = "CaV";
   echo("dropped [" @ %v.show(%v.drop() % 2, %k) @ "] " @ isObject(%v));
   %u.delete();
   return "order done";
}
echo(ca_order());

// Recursion through the same sites, each level's arguments its own.
function CaUnit::down(%this, %n, %acc)
{
   if (%n <= 0)
      return %acc;
   return %this.down(%n - 1, %acc * 3 % 1000003) + %n % 2;
}
function ca_fib(%n)
{
   if (%n < 2)
      return %n;
   return ca_fib((%n - 1) | 0) + ca_fib(%n - 2);
}
function ca_recursion()
{
   %u = new ScriptObject() { class = CaUnit; };
   echo(%u.down(12, 1) SPC %u.down(30, 7) SPC ca_fib(15));
   %u.delete();
   return "recursion done";
}
echo(ca_recursion());
