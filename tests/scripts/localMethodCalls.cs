// Method calls on an object held by a local or named in the code, their other arguments locals
// too: the id the local holds reaches the method's %this as the id's own
// digits, the other locals' values bind as their texts would,
// and whatever happened to the object or its class between two calls made
// at one place shows as it would for the id's text (methodSites.cs has the
// method redefined and a package activated between them).
enableWinConsole(true);
function onExit() {}
function LmcT::show(%this) { return %this.tag @ " " @ (%this $= %this.getId()) @ " " @ strlen(%this); }
function LmcT::step(%this) { %this.n += 1; return %this.n; }
function LmcT::retarget(%this) { %this = $lmcOther; return %this.tag; }
function LmcT::bye(%this) { %this.delete(); return "bye " @ isObject(%this) @ " [" @ %this.tag @ "]"; }
function LmcT::getClassName(%this) { return "script " @ %this.tag; }
function LmcT::sum(%this, %a, %b) { return %this.tag @ ":" @ %a @ "+" @ %b @ "=" @ (%a + %b); }
function lmc_plus(%a, %b) { return %a + %b; }
function lmc_kinds()
{
   // The id as a float's text, as an int, as a name, as text, and values
   // naming no object (a fraction's text among them).
   %a = new ScriptObject(lmcNamed) { class = LmcT; tag = "a"; };
   %id = %a.getId();
   %asInt = %id | 0;
   %name = "lmcNamed";
   %holders = 5;
   for (%i = 0; %i < %holders; %i++)
   {
      switch (%i)
      {
         case 0: %o = %a;
         case 1: %o = %asInt;
         case 2: %o = %name;
         case 3: %o = %id @ "";
         case 4: %o = lmc_plus(%id, 0.25);
      }
      echo(%i, ": ", %o.show(), " ", %o.step() + 10, " ", (%o $= %id));
   }
   %nothing = 0;
   %nothing.show();
   %nothing = "";
   %nothing.show();
   %nothing = -4;
   %nothing.show();
   %a.delete();
}
function lmc_objects()
{
   // The object deleted behind the local's back, by its own method, a
   // method giving %this another object.
   $lmcOther = new ScriptObject() { class = LmcT; tag = "other"; };
   for (%i = 0; %i < 3; %i++)
   {
      %k = new ScriptObject() { class = LmcT; tag = "k" @ %i; };
      echo(%k.show(), " ", %k.retarget(), " ", %k.show());
      if (%i == 1)
         lmc_delete(%k);
      echo("[", %k.show(), "]");
      echo(%k.bye(), " ", isObject(%k));
      %k.bye();
   }
   $lmcOther.delete();
}
function lmc_delete(%o) { %o.delete(); }
function lmc_mixed(%set)
{
   // One place calling a script method and an engine one in turn, and an
   // engine method given too few arguments.
   for (%i = 0; %i < %set.getCount(); %i++)
   {
      %o = %set.getObject(%i);
      echo(%i, ": ", %o.getClassName());
   }
   %set.getObject();
}
function lmc_arguments(%o, %set)
{
   // Numbers of each kind, texts, and too many or too few of them, for a
   // script method and for engine ones (reading numbers, or texts).
   %text = "tag";
   %big = 3000000 | 0;
   for (%i = 0; %i < 3; %i++)
   {
      %a = %i * 1.5;
      %b = %i | 0;
      %c = lmc_plus(%i, 0.5);
      echo(%o.sum(%a, %b), " ", %o.sum(%text, %c), " ", %o.sum(%b), " ", %o.sum(%big, %a));
      echo(%set.getObject(%b).tag, " ", %set.isMember(%o), " ", %o.getFieldValue(%text), " ",
           %o.setFieldValue(%text, %c), " ", %o.tag);
   }
   %o.tag = "a";
   %set.getObject(%b, %a);
   %o.getFieldValue();
   %o.nothingHere(%a);
   %none = 0;
   %none.sum(%a, %b);
}
function lmc_entities(%n)
{
   // Many objects updated in turn, the dead replaced.
   %set = new SimSet();
   for (%i = 0; %i < %n; %i++)
      %set.add(new ScriptObject() { class = LmcT; tag = "e" @ %i; n = %i % 3; });
   %born = 0;
   for (%frame = 0; %frame < 4; %frame++)
      for (%i = %set.getCount() - 1; %i >= 0; %i--)
      {
         %e = %set.getObject(%i);
         if (%e.step() > 4)
         {
            %e.delete();
            %set.add(new ScriptObject() { class = LmcT; tag = "b" @ %born; n = 0; });
            %born++;
         }
      }
   %sum = 0;
   for (%i = 0; %i < %set.getCount(); %i++)
      %sum += %set.getObject(%i).n;
   while (%set.getCount() > 0)
      %set.getObject(0).delete();
   %set.delete();
   return %sum @ " " @ %born;
}
lmc_kinds();
lmc_objects();
$lmcA = new ScriptObject() { class = LmcT; tag = "a"; };
$lmcSet = new SimSet();
$lmcSet.add($lmcA);
$lmcSet.add(new ScriptObject() { tag = "plain"; });
$lmcSet.add(new ScriptObject() { class = LmcT; tag = "c"; });
lmc_mixed($lmcSet);
lmc_mixed($lmcSet);
lmc_arguments($lmcA, $lmcSet);
echo("entities: ", lmc_entities(30));
function LmcT::pass(%this, %a, %b, %c)
{
   return "[" @ %a @ "|" @ %b @ "|" @ %c @ "] " @ (%a + 1) SPC strlen(%b) SPC %c.tag SPC isObject(%c);
}
function lmc_texts(%o)
{
   // Texts among the other arguments, bound as the texts they are: a
   // count's digits, a name whose object is renamed and then deleted
   // between calls, spaces, a text too long to copy, copies of fractions
   // and of numbers past a million kept unwritten, and the empty text.
   %target = new ScriptObject(lmcTextTarget) { tag = "t"; };
   %long = "a text long enough to go to a call on loan rather than copied, and then some";
   %f = 0.25;
   %name = "lmcTextTarget";
   for (%i = 0; %i < 4; %i++)
   {
      %digits = 10 + %i @ "";
      %copy = %f;
      %big = %f * 10000000;
      %bigCopy = %big;
      %space = " " @ %i;
      %empty = "";
      echo(%o.pass(%digits, %space, %name));
      echo(%o.pass(%copy, %long, %name));
      echo(%o.pass(%bigCopy, %empty, %name), " ", %o.pass(%space, %copy, %empty));
      if (%i == 1)
         %target.setName("lmcTextRenamed");
      if (%i == 2)
         %target.delete();
      %f = %f * 3;
   }
}
lmc_texts($lmcA);
function lmc_named(%rounds)
{
   // Calls on a name written in the code, the other arguments locals and
   // whole constants (and, beside them, results and none at all): a
   // script method given numbers and texts, engine
   // methods, the object renamed away, deleted and made again under the
   // name between two calls at one place, a name that names nothing, and a
   // method deleting its own object.
   %text = "tag";
   for (%i = 0; %i < %rounds; %i++)
   {
      %a = %i * 1.5;
      %b = %i | 0;
      %c = lmc_plus(%i, 0.5);
      echo(lmcN.sum(%a, %b), " ", lmcN.sum(%text, %c), " ", lmcN.sum(%b), " ",
           lmcN.pass(%b, %text, %c));
      echo(lmcNSet.getObject(%b).tag, " ", lmcN.getFieldValue(%text), " ", lmcN.setFieldValue(%text, %c), " ",
           lmcN.tag);
      echo(lmcN.sum(2, %b), " ", lmcN.sum(%text, -7), " ", lmcN.pass(%a, 999999, 12), " ", lmcNSet.getObject(1).tag,
           " ", lmcN.setFieldValue(%text, 5), " ", lmcN.tag, " ", lmcN.sum(1000000, %b), " ",
           lmcN.sum(%a + 1, %b * 2), " ", lmcN.step());
      if (%i == 1)
         lmcN.setName("lmcNAway");
      if (%i == 2)
         lmcNAway.delete();
      if (%i == 3)
         new ScriptObject(lmcN) { class = LmcT; tag = "again"; };
   }
   lmcN.bye(%a);
   lmcN.bye(%a);
   lmcNothing.sum(%a, %b);
   lmcNSet.getObject(%b, %a);
}
new ScriptObject(lmcN) { class = LmcT; tag = "n"; };
new SimSet(lmcNSet);
lmcNSet.add(lmcN);
lmcNSet.add(new ScriptObject() { tag = "plain"; });
lmcNSet.add(new ScriptObject() { tag = "third"; });
lmcNSet.add(new ScriptObject() { tag = "fourth"; });
lmcNSet.add(new ScriptObject() { tag = "fifth"; });
lmc_named(5);
