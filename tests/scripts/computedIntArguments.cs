// Method calls on an object a local holds whose other arguments are locals
// but one, an int worked out from numbers (`%o.m(%a, %b % 8, %c)`), made
// again and again at one place: the locals are read as the call is made,
// the int binds as its digits read, the other arguments as their texts,
// and whatever happens to the object, its locals or its method between two
// calls shows as it would for the arguments' texts.
function CiUnit::show(%this, %a, %b, %c)
{
   // (An id shows as "#": ids differ from run to run.)
   %who = %this $= %this.getId() ? "#" : %this;
   return %who @ "(" @ %a @ "|" @ %b @ "|" @ %c @ ")" @ (%a + %b + %c);
}
function CiUnit::one(%this, %a) { return "one:" @ %a; }
function CiUnit::four(%this, %a, %b, %c, %d) { return "four:" @ %a @ "," @ %b @ "," @ %c @ "," @ %d @ "."; }
function CiUnit::setLocal(%this, %n)
{
   // The caller's locals of the same names are its own.
   eval("%b = 100; %w = \"callee\";");
   return %n + %b;
}
function CiUnit::drop(%this, %n) { %this.delete(); return "dropped " @ %n; }
function CiUnit::down(%this, %n, %acc)
{
   if (%n <= 0)
      return %acc;
   return %this.down((%n - 1) | 0, %acc) * 3 % 1000 + %n % 2;
}

function ci_values()
{
   // Ints small, negative and of a million or more (their digits), beside
   // texts that read as numbers, fractions and empty locals.
   %u = new ScriptObject(CiA) { class = CiUnit; };
   %id = %u.getId();
   %in[0] = 7;
   %in[1] = -13;
   %in[2] = 1048576;
   %in[3] = "12abc";
   %in[4] = 2.75;
   %texts[0] = "007";
   %texts[1] = "1e3";
   %texts[2] = " 5";
   %texts[3] = "";
   %texts[4] = 0.5;
   for (%i = 0; %i < 5; %i++)
   {
      %x = %in[%i];
      %t = %texts[%i];
      echo(%i SPC %id.show(%t, %x | 0, %t) SPC %id.show(%x ^ 3, %t, %i) SPC %id.show(%t, %i, %x << 1));
   }
   %u.delete();
   return "values done";
}
echo(ci_values());

function ci_objects()
{
   // The object by id, by name, by a text naming none, by a deleted id,
   // and deleted by the method itself between two calls.
   %u = new ScriptObject(CiB) { class = CiUnit; };
   %k = 4;
   %holders[0] = %u.getId();
   %holders[1] = "CiB";
   %holders[2] = "noSuchObject";
   %holders[3] = 1.5;
   for (%i = 0; %i < 4; %i++)
   {
      %o = %holders[%i];
      echo(%i SPC %o.show(%k, %i % 3, %k) SPC %o.one(%i & 1));
   }
   for (%i = 0; %i < 3; %i++)
   {
      %v = new ScriptObject("CiDrop" @ %i) { class = CiUnit; };
      %name = "CiDrop" @ %i;
      echo(%name.one(%i + 1 | 0) SPC %v.drop(%i * 2 % 5) SPC isObject(%v));
      echo("[" @ %name.one(%i % 2) @ "]");
   }
   %u.delete();
   return "objects done";
}
echo(ci_objects());

function ci_locals()
{
   // Locals changed by evaluated text between calls, and a callee that
   // sets locals of the same names.
   %u = new ScriptObject() { class = CiUnit; };
   %b = 3;
   %w = 1;
   for (%j = 0; %j < 4; %j++)
   {
      echo(%u.show(%j, %b % 8, %w) SPC %u.setLocal(%b * 2 | 0) SPC %b SPC %w);
      eval("%b = %b + 5; %w = %w @ \"x\";");
   }
   %u.delete();
   return "locals done";
}
echo(ci_locals());

function ci_counts()
{
   // More arguments than parameters and fewer, recursion through one site.
   %u = new ScriptObject() { class = CiUnit; };
   %a = "A";
   %b = 2;
   for (%i = 0; %i < 3; %i++)
      echo(%u.one(%a, %i - 1 | 0, %b, %a) SPC %u.four(%a, %i % 2) SPC %u.four(%i << 4) SPC %u.down(%i * 5 | 0, 1));
   %u.delete();
   return "counts done";
}
echo(ci_counts());

function ci_engine()
{
   // Engine methods, one reading its argument as a whole number, one as text.
   %set = new SimSet();
   %a = new ScriptObject() { class = CiUnit; tag = "a"; };
   %b = new ScriptObject() { class = CiUnit; tag = "b"; };
   %set.add(%a);
   %set.add(%b);
   %field = "score";
   for (%i = 0; %i < 4; %i++)
   {
      %o = %set.getObject(%i % 2);
      %o.setFieldValue(%field, %i * %i | 0);
      echo(%o.tag SPC %o.score SPC %o.getFieldValue(%field) SPC %set.getObject(%i - 5 | 0));
   }
   %a.delete();
   %b.delete();
   %set.delete();
   return "engine done";
}
echo(ci_engine());
