// Indexed fields on one object: N fields %o.c[%i], written once and read back.
function runFields(%n)
{
   %o = new ScriptObject();
   for (%i = 0; %i < %n; %i++)
      %o.c[%i] = %i;
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum = (%sum + %o.c[%i]) % 1000003;
   %o.delete();
   return %sum;
}
