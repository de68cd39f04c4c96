// Fractions stored into fields: whatever way they are stored and read, a
// field gives the texts and numbers its six-digit text gives.
function FfBox::put(%this, %v)
{
   %this.f = %v * 1;
   return %this.f;
}
function FfBox::putSum(%this, %a, %b)
{
   %this.f = %a + %b;
   %this.g = %this.f * 3;
   return %this.f SPC %this.g;
}

// A table of values: each stored by a method (the object in a local), by
// name, and as an indexed field; read back as text, as a number, through
// getFieldValue, and in the object's dump order.
$ffValues = "0.1 0.30000000000000004 0.333333333333 2.5 123456.5 1234565 1234575 0.0000125 0.00001 -0.00001"
   SPC "1e-5 1e-16 1e+20 6.02e23 -1.5 999999.5 0.1234565 -0 3.000001 7.0000004";
%box = new ScriptObject() { class = FfBox; };
for (%i = 0; %i < getWordCount($ffValues); %i++)
{
   %v = getWord($ffValues, %i) * 1;
   %byMethod = %box.put(%v);
   %box.h = %v / 1;
   %box.c[%i] = %v - 0;
   echo(getWord($ffValues, %i) @ ": " @ %byMethod @ " " @ %box.h @ " " @ %box.c[%i] @ " " @ %box.getFieldValue("c" @ %i)
        @ " numbers " @ %box.f * 1 @ " " @ %box.h + 0 @ " " @ %box.c[%i] * 2 @ " " @ (%box.f == %box.h) @ (%box.h $= %byMethod));
}
echo("sum " @ %box.putSum(0.1, 0.2) @ " " @ %box.putSum(-0.5, 0));
%box.delete();

// Numbers and texts taking turns in one field, read both ways each time.
%o = new ScriptObject() { class = FfBox; };
%o.put(0.25);
echo("turns " @ %o.f @ " " @ %o.f + 1);
%o.f = "abc";
echo("turns " @ %o.f @ " " @ %o.f + 1);
%o.put(7);
echo("turns " @ %o.f @ " " @ %o.f + 1);
%o.f = "0.5x";
echo("turns " @ %o.f @ " " @ %o.f + 1);
%o.put(1 / 3);
echo("turns " @ %o.f @ " " @ %o.f + 1 @ " " @ strlen(%o.f));
%o.f = "a long text that does not fit inside the field's own room";
%o.put(2 / 3);
echo("turns " @ %o.f @ " " @ %o.f + 1);
%o.f = %o.f @ "!";
echo("turns " @ %o.f @ " " @ %o.f + 1);
%o.delete();

// Fractions set, one removed and set again, and a new field after them:
// the fields there are and their texts.  (Their order is pinned beside the
// table's own tests.)
%p = new ScriptObject();
%p.x = 1.5;
%p.y = 2.25;
%p.vx = -0.75;
%p.vy = 0.125;
%p.life = 10;
%p.vx = "";
echo("removed " @ %p.getDynamicFieldCount() @ " [" @ %p.vx @ "]");
%p.x = 3.5;
%p.vx = 1 / 8;
%p.extra = 0.1 * 3;
echo("fields " @ %p.getDynamicFieldCount() @ ": " @ %p.x SPC %p.y SPC %p.vx SPC %p.vy SPC %p.life SPC %p.extra);
%p.delete();

// Objects moved by a method, deleted and replaced in a set while it is
// walked: the fields of the new objects start afresh.
function FfMover::step(%this)
{
   %this.x += %this.vx;
   %this.vx -= 0.35;
   %this.life -= 1;
}
%set = new SimSet();
for (%i = 0; %i < 4; %i++)
   %set.add(new ScriptObject() { class = FfMover; x = %i * 0.5; vx = 1.1; life = 2 + %i; });
%made = 0;
for (%frame = 0; %frame < 5; %frame++)
{
   for (%i = %set.getCount() - 1; %i >= 0; %i--)
   {
      %e = %set.getObject(%i);
      %e.step();
      if (%e.life <= 0)
      {
         %e.delete();
         %made++;
         %set.add(new ScriptObject() { class = FfMover; x = %made / 4; vx = 0.3; life = 3; });
      }
   }
   %line = "";
   for (%i = 0; %i < %set.getCount(); %i++)
      %line = %line @ " " @ %set.getObject(%i).x @ "/" @ %set.getObject(%i).vx;
   echo("frame " @ %frame @ %line);
}
while (%set.getCount() > 0)
   %set.getObject(0).delete();
%set.delete();

// A local's value stored into a field as it lies (`%o.f = %w;`): a float,
// an int, a copied number's text and a text, into fields the object has
// and into fields it gets by the store; read back as texts and numbers.
function FfBox::fromLocals(%this, %v)
{
   %float = %v * 1;
   %this.a = %float;
   %int = %v | 0;
   %this.b = %int;
   %copy = %float;
   %this.c = %copy;
   %text = %v @ "";
   %this.d = %text;
   return %this.a SPC %this.b SPC %this.c SPC %this.d SPC %this.a + %this.c SPC %this.b * 2;
}
%q = new ScriptObject() { class = FfBox; a = 0; b = 0; c = 0; d = 0; };
for (%i = 0; %i < getWordCount($ffValues); %i++)
   echo("local " @ getWord($ffValues, %i) @ ": " @ %q.fromLocals(getWord($ffValues, %i)));
%q.delete();
%r = new ScriptObject() { class = FfBox; };
echo("local new " @ %r.fromLocals(2.75) @ " " @ %r.fromLocals(-4));
%r.delete();
