// Objects: make N ScriptObjects of a class, call a method on each, delete
// them all.  N = 25,000 times the size.
function Foo::bump(%this)
{
   %this.a = %this.a + %this.b;
}
function run(%n)
{
   for (%i = 0; %i < %n; %i++)
      $obj[%i] = new ScriptObject() { class = Foo; a = %i % 7; b = 2; };
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
   {
      %o = $obj[%i];
      %o.bump();
      %sum = (%sum + %o.a) % 1000000;
   }
   for (%i = 0; %i < %n; %i++)
      $obj[%i].delete();
   return %sum;
}
echo("checksum " @ run(25000 * ($size $= "" ? 1 : $size)));
