// Method calls on the object a field holds (`%o.bag.add(%item, %n)`), the
// other arguments locals: the field's value reaches %this as its own text,
// and whatever happened to the field, its object or the holder between two
// calls made at one place shows as it would for the field's text.  Then
// texts stored into fields by name again and again, while fields come and
// go and objects are deleted and made anew.
function FocBag::add(%this, %item, %n)
{
   %this.list = %this.list @ %item @ ":" @ %n @ " ";
   return %this.tag @ " " @ (%this $= %this.getId()) @ " " @ strlen(%this) @ " " @ %this.list;
}
function FocBag::swap(%this, %owner)
{
   // The call changes the field it was reached through.
   %owner.bag = %owner.spare;
   return %this.tag;
}
function FocBag::bye(%this, %why)
{
   %this.delete();
   return %why @ " " @ isObject(%this);
}
function FocOther::add(%this, %item, %n)
{
   return "other " @ %item @ %n;
}

function foc_calls()
{
   %o = new ScriptObject() { tag = "owner"; };
   %a = new ScriptObject(FocNamed) { class = FocBag; tag = "a"; };
   %b = new ScriptObject() { class = FocBag; tag = "b"; };
   %c = new ScriptObject() { class = FocOther; tag = "c"; };
   %o.spare = %b;
   %item = "rope";
   for (%i = 0; %i < 9; %i++)
   {
      // The field holds: an id stored as a number, the id's text, the
      // object's name, another class's object, a fraction, nothing, a
      // missing object's id, then objects taking turns.
      switch (%i)
      {
         case 0: %o.bag = %a;
         case 1: %o.bag = %b.getId() @ "";
         case 2: %o.bag = "FocNamed";
         case 3: %o.bag = %c;
         case 4: %o.bag = %a + 0.5;
         case 5: %o.bag = "";
         case 6: %o.bag = 999999;
         default: %o.bag = %i % 2 ? %a : %b;
      }
      %n = %i;
      echo(%i, ": [", %o.bag.add(%item, %n), "]");
      %item = %item @ "+";
   }
   // The holder's local changes between calls: another owner, the owner's
   // name, a text naming nothing.
   %p = new ScriptObject(FocOwner) { bag = %b; };
   for (%i = 0; %i < 3; %i++)
   {
      %h = %i == 0 ? %o : %i == 1 ? "FocOwner" : "FocNobody";
      echo("holder ", %i, ": [", %h.bag.add(%item, %i), "]");
   }
   // An engine method on the field's object, a method changing the field
   // it came through, one deleting its own object.
   %o.bag = %a;
   %field = "tag";
   for (%i = 0; %i < 3; %i++)
      echo("engine ", %o.bag.getFieldValue(%field), " ", %o.bag.swap(%o), " ", %o.bag.getFieldValue(%field));
   %why = "gone";
   %o.bag = %a;
   echo(%o.bag.bye(%why), " ", isObject(%a), " [", %o.bag.add(%item, %why), "]");
   %o.delete();
   %b.delete();
   %c.delete();
   %p.delete();
}

function foc_stores()
{
   // Two objects taking turns on one field, one of them losing the field
   // (an empty text), gaining others and getting it back.
   %x = new ScriptObject();
   %y = new ScriptObject();
   for (%i = 0; %i < 6; %i++)
   {
      %x.log = %x.log @ "x" @ %i;
      %y.log = %y.log @ "y" @ %i @ " and some more text to make it long enough to live apart";
      if (%i == 2)
         %x.log = "";
      if (%i == 3)
         %x.extra = "new field";
      echo("store ", %i, " ", %x.log, " | ", strlen(%y.log), " ", getWord(%y.log, %i * 12), " | ", %x.extra);
   }
   // Objects deleted and made anew between stores at one place: each new
   // one starts without the field.
   for (%i = 0; %i < 4; %i++)
   {
      %z = new ScriptObject();
      %before = %z.log;
      %z.log = "z" @ %i;
      %z.log = %z.log @ "!";
      echo("fresh ", %i, " [", %before, "] ", %z.log);
      %z.delete();
   }
   // A static field's name stores into it, not a dynamic field.
   %s = new ScriptObject();
   for (%i = 0; %i < 2; %i++)
   {
      %s.internalName = "inner" @ %i;
      echo("static ", %s.internalName, " ", %s.getInternalName());
   }
   %x.delete();
   %y.delete();
   %s.delete();
}

// A global longer than a waiting frame keeps in itself, changed by the
// call inside the last argument.
function foc_grow(%i)
{
   $focLong = $focLong @ " more" @ %i;
   return %i;
}
function foc_waits()
{
   $focLong = "one two three four five six seven eight nine ten eleven twelve thirteen";
   for (%i = 0; %i < 3; %i++)
      echo("wait ", getWord($focLong, foc_grow(%i) + 12), " ", getWordCount($focLong));
}

foc_calls();
foc_stores();
foc_waits();
