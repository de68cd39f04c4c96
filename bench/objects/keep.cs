// N script objects with a class and two fields, kept alive (their group holds them).
function keepObjects(%n)
{
   for (%i = 0; %i < %n; %i++)
      new ScriptObject() { class = "Counter"; a = %i; b = 2; };
   return %n;
}
