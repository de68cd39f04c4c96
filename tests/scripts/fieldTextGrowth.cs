// A field's text grown a little at a time, cut from the front, set to a
// part of itself, to texts short enough for the field itself and back,
// and removed: each read gives the text last stored, whatever room the
// field kept for it.
function ft_run()
{
   %o = new ScriptObject();
   %o.log = "";
   for (%i = 0; %i < 40; %i++)
   {
      %o.log = %o.log @ "line " @ %i @ ";";
      if (%i % 7 == 6)
         %o.log = getSubStr(%o.log, 8, 1000);
      if (%i % 13 == 12)
         %o.log = "short" @ %i;
      if (%i % 17 == 16)
         %o.log = "";
      if (%i % 5 == 4)
         echo(%i SPC strlen(%o.log) SPC %o.log);
   }
   // Shrinking a long text a lot, then growing it past its old room.
   %o.log = strreplace("0123456789", "5", "5555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555");
   %o.log = getSubStr(%o.log, 0, 20);
   echo(strlen(%o.log) SPC %o.log);
   %o.log = %o.log @ %o.log @ %o.log @ %o.log @ %o.log @ %o.log;
   echo(strlen(%o.log) SPC getSubStr(%o.log, 100, 20));
   %o.delete();
}
ft_run();
