// 900,000 method calls on a named object, each updating a field.
new ScriptObject(Counter) { count = 0; };
function Counter::bump(%this, %n)
{
   %this.count = %this.count + %n;
}
function run()
{
   for (%i = 0; %i < 900000; %i++)
      Counter.bump(1);
   return Counter.count;
}
echo("checksum " @ run());
