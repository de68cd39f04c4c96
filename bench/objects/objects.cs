// Many script objects: make N with a class and two fields, call a method on each, delete them all.
function Counter::bump(%this, %k)
{
   %this.a = %this.a + %k;
   return %this.a + %this.b;
}
function runObjects(%n)
{
   for (%i = 0; %i < %n; %i++)
      $objs[%i] = new ScriptObject() { class = "Counter"; a = %i; b = 2; };
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum = (%sum + $objs[%i].bump(1)) % 1000003;
   for (%i = 0; %i < %n; %i++)
      $objs[%i].delete();
   return %sum;
}
