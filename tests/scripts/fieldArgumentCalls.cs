// Method calls on an object named in the code whose arguments read fields
// of objects that locals hold (`Tally.add(%from.team, %n)`), made again
// and again at one place: the method sees each field as its text reads,
// a number as the number, a text as the text, in the order the arguments
// are written, whatever the field holds from one call to the next.
new ScriptObject(Tally) { class = FaTally; };
function FaTally::add(%this, %team, %n, %tag)
{
   %this.sum[%team] += %n;
   return %team @ "|" @ %n @ "|" @ %tag @ "|" @ (%n + 1) @ "|" @ (%team $= "") @ "|" @ %this.sum[%team];
}
function FaTally::pair(%this, %a, %b) { return "[" @ %a @ "," @ %b @ "]"; }

function fa_values()
{
   %u = new ScriptObject() { team = "Blue"; hp = 12; };
   %id = %u.getId();
   // The same site sees a number, a fraction kept to six digits, a text
   // that reads as a whole number and one that only looks like a number,
   // a large number, an empty and a missing field, a long text.
   %hp[0] = 12;
   %hp[1] = 1 / 3;
   %hp[2] = "0042";
   %hp[3] = "42";
   %hp[4] = " 7";
   %hp[5] = 1234567;
   %hp[6] = -999999;
   %hp[7] = "";
   %hp[8] = "a text long enough not to go on the short way at all, longer than a loan's least";
   %hp[9] = 2.5;
   for (%i = 0; %i < 10; %i++)
   {
      %u.hp = %hp[%i];
      echo(%i @ ": " @ Tally.add(%u.team, %u.hp, %i));
   }
   %u.team = 17;
   echo("number team: " @ Tally.add(%u.team, %id.hp, "t"));
   echo("missing: " @ Tally.add(%u.nothing, %u.hp, %u.team));
   // An engine method takes the field's text too.
   echo("engine: " @ Tally.getName() @ " " @ Tally.isMethod(%u.team) @ " " @ Tally.isMethod(%u.hp));
   %u.delete();
   // The local names no object any more: its fields read empty.
   echo("deleted: " @ Tally.add(%u.team, %u.hp, "gone"));
   return "values done";
}
echo(fa_values());

// The argument before deletes the object whose field comes after it; a
// field names the object of the next call; the callee recurses through the
// same site with its own fields.
function FaTally::drop(%this, %o) { %o.delete(); return "dropped"; }
function FaTally::count(%this, %o, %n)
{
   if (%n <= 0)
      return "end";
   %o.left = %n - 1;
   return %n @ " " @ Tally.count(%o, %o.left);
}
function fa_order()
{
   for (%k = 0; %k < 3; %k++)
   {
      %a = new ScriptObject() { v = "A" @ %k; };
      %b = new ScriptObject() { v = %k; };
      echo(Tally.pair(%a.v, %b.v) @ " " @ Tally.pair(Tally.drop(%b), %b.v) @ " " @ Tally.pair(%a.v, %k));
      %a.delete();
   }
   %c = new ScriptObject() { left = 4; };
   echo(Tally.count(%c, %c.left));
   echo(Tally.count(%c, %c.left));
   %c.delete();
   return "order done";
}
echo(fa_order());
