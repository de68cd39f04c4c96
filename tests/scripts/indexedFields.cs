// Indexed fields (%obj.c[%i]) read and written from locals, and objects
// found again from the id or name a local holds: the names, values and
// orders must be those of the plain field access, whatever is kept between
// accesses.

// Every kind of index: the field is the name followed by the index text.
function if_writeAll(%obj, %indices)
{
   for (%k = 0; %k < getWordCount(%indices); %k++)
   {
      %i = getWord(%indices, %k);
      %obj.c[%i] = "v" @ %i;
   }
}
function if_readAll(%obj, %indices)
{
   %out = "";
   for (%k = 0; %k < getWordCount(%indices); %k++)
   {
      %i = getWord(%indices, %k);
      %out = %out @ " " @ %obj.c[%i];
   }
   return %out;
}
function if_listFields(%obj)
{
   %out = "";
   for (%k = 0; %k < %obj.getDynamicFieldCount(); %k++)
      %out = %out @ " " @ %obj.getDynamicField(%k);
   return %out;
}
%kinds = "0 17 -1 1.5 007 x 65535 65536 123456";
%a = new ScriptObject();
if_writeAll(%a, %kinds);
if_writeAll(%a, %kinds);
echo("read" @ if_readAll(%a, %kinds));
echo("by name " @ %a.c0 @ " " @ %a.c17 @ " " @ %a.getFieldValue("c-1") @ " " @ %a.getFieldValue("c1.5") @ " " @
     %a.c007 @ " " @ %a.cx @ " " @ %a.c65536);
// The same fields written by name give the same listing (names, order).
%b = new ScriptObject();
for (%k = 0; %k < getWordCount(%kinds); %k++)
   %b.setFieldValue("c" @ getWord(%kinds, %k), "v" @ getWord(%kinds, %k));
echo("same order " @ (if_listFields(%a) $= if_listFields(%b)));
%a.dump();

// Many indexed fields written from a loop, as numbers, then read back as
// numbers and as texts; the field table's order matches the one written
// by name.
function if_fill(%obj, %n)
{
   for (%i = 0; %i < %n; %i++)
      %obj.c[%i] = %i * 3;
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum = %sum + %obj.c[%i];
   return %sum;
}
%c = new ScriptObject();
%d = new ScriptObject();
echo("sum " @ if_fill(%c, 40) @ " " @ if_fill(%c, 40));
for (%i = 0; %i < 40; %i++)
   %d.setFieldValue("c" @ %i, %i * 3);
echo("order kept " @ (if_listFields(%c) $= if_listFields(%d)) @ " " @ %c.getDynamicFieldCount());
echo("texts " @ %c.c[39] @ " " @ %c.c39 @ " " @ if_readAll(%c, "0 1 38"));
// Another letter case names the same fields; an empty value removes one.
function if_upper(%obj, %i, %value) { %obj.C[%i] = %value; return %obj.C[%i]; }
echo("case " @ if_upper(%c, 5, "five") @ " " @ %c.c5 @ " " @ if_upper(%c, 5, "") @ "|" @
     %c.getDynamicFieldCount());

// An engine field with an index stays the engine's (internalName has one
// element: index 0 reaches it, others nothing).
function if_engine(%obj, %i, %value) { %obj.internalName[%i] = %value; return %obj.internalName[%i]; }
echo("engine [" @ if_engine(%c, 0, "inner") @ "] [" @ if_engine(%c, 1, "other") @ "] " @ %c.getInternalName() @
     " " @ %c.getDynamicFieldCount());

// The object a local holds, deleted between accesses at the same sites.
function if_get(%obj, %i) { return "[" @ %obj.c[%i] @ "]"; }
function if_set(%obj, %i, %value) { %obj.c[%i] = %value; }
%e = new ScriptObject();
if_set(%e, 1, "one");
echo("before delete " @ if_get(%e, 1) @ if_get(%e, 1));
%gone = %e;
%e.delete();
%f = new ScriptObject();
if_set(%f, 1, "new one");
echo("after delete " @ if_get(%gone, 1) @ if_get(%gone, 1) @ " " @ if_get(%f, 1));
if_set(%gone, 1, "lost");
echo("write to deleted " @ if_get(%gone, 1) @ " " @ if_get(%f, 1));

// A name that moves to another object.
new ScriptObject(IfNamed);
IfNamed.c3 = "first";
function if_byName(%i)
{
   %obj = "IfNamed";
   %out = if_get(%obj, %i);
   IfNamed.setName("");
   %other = new ScriptObject(IfNamed);
   %other.c3 = "second";
   %out = %out @ if_get(%obj, %i);
   return %out;
}
echo("renamed " @ if_byName(3));

// A method on the object an id in a local names; objects deleted inside
// the loop, one of them by its own method.
function IfItem::bump(%this)
{
   %this.a = %this.a + %this.b;
   if (%this.a > 10)
   {
      %this.delete();
      return "gone " @ %this.a @ "|" @ isObject(%this);
   }
   return %this.a;
}
function if_items(%n)
{
   for (%i = 0; %i < %n; %i++)
      $ifItem[%i] = new ScriptObject() { class = IfItem; a = %i * 3; b = 2; };
   %out = "";
   for (%i = 0; %i < %n; %i++)
   {
      %o = $ifItem[%i];
      %out = %out @ " " @ %o.bump() @ "/" @ %o.a;
      if (%i % 2)
         %o.delete();
      %out = %out @ "/" @ %o.a @ isObject(%o);
   }
   return %out;
}
echo("items" @ if_items(6));

// An id that another object takes (datablock ids start again at 3 after
// deleteDataBlocks): the local holding it finds the new object.
function if_reuse(%i)
{
   datablock SimDataBlock(IfBlockA) { c4 = "block a"; };
   %id = IfBlockA.getId();
   %out = if_get(%id, %i) @ if_get(%id, %i);
   deleteDataBlocks();
   %out = %out @ if_get(%id, %i);
   datablock SimDataBlock(IfBlockB) { c4 = "block b"; };
   %out = %out @ if_get(%id, %i) @ " " @ (IfBlockB.getId() == %id);
   return %out;
}
echo("id reused " @ if_reuse(4));

// Components of an indexed field (the store reads the field's index back),
// an index text too long to sit in place, and two indices.
function if_parts(%obj, %i, %long)
{
   %obj.p[%i] = "1 2 3";
   %obj.p[%i].y = 7;
   %obj.q[%long] = "4 5 6";
   %obj.q[%long].z = 9;
   %obj.m[%i, %long] = "two";
   return %obj.p[%i] @ "|" @ %obj.q[%long] @ "|" @ %obj.p[%i].y @ %obj.q[%long].x @ "|" @ %obj.m[%i, %long];
}
%g = new ScriptObject();
echo("parts " @ if_parts(%g, 12, "an_index_text_longer_than_thirty_two_characters") @ " " @
     %g.getDynamicFieldCount() @ " " @ %g.p12 @ "|" @ %g.getFieldValue("qan_index_text_longer_than_thirty_two_characters"));

// An indexed field read as a whole number, a number and a text, from values
// of every kind (the read's number goes to the value stack after the step).
function if_readKinds(%obj, %i)
{
   return (%obj.r[%i] | 0) SPC (%obj.r[%i] & 255) SPC (%obj.r[%i] + 0.5) SPC %obj.r[%i] @ "|";
}
%h = new ScriptObject();
%values = "7 -1 3.9 abc 4294967297 1e3 -0";
for (%k = 0; %k < getWordCount(%values); %k++)
   %h.r[%k] = getWord(%values, %k);
for (%k = 0; %k <= getWordCount(%values); %k++)
   echo("read kinds " @ if_readKinds(%h, %k));
