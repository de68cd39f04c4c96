// Fields: N indexed fields on one object (%o.c[%i]), written then read back.
// N = 20,000 times the size.
function run(%n)
{
   %o = new ScriptObject();
   for (%i = 0; %i < %n; %i++)
      %o.c[%i] = %i;
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum = (%sum + %o.c[%i]) % 1000000;
   %o.delete();
   return %sum;
}
echo("checksum " @ run(20000 * ($size $= "" ? 1 : $size)));
