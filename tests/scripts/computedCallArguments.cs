// Method calls on an object a local holds whose other arguments are locals
// but one, an int worked out from numbers and function calls
// (`%o.m(%a, f(%b) % 8, %c)`), made again and again at one place.  The
// calls inside the int run before the method's call is made: whatever they
// do to the object, to the locals before the int or to the site itself
// (running it again) shows as it would for the texts the arguments before
// the int pushed before them.
function CcUnit::show(%this, %a, %b, %c)
{
   // (An id shows as "#": ids differ from run to run.)
   %who = %this $= %this.getId() ? "#" : %this;
   return %who @ "(" @ %a @ "|" @ %b @ "|" @ %c @ ")" @ (%a + %b + %c);
}
function CcUnit::one(%this, %a) { return "one:" @ %a; }
function CcUnit::four(%this, %a, %b, %c, %d) { return "four:" @ %a @ "," @ %b @ "," @ %c @ "," @ %d @ "."; }
function CcUnit::sum(%this, %a, %b, %c) { return %a * 3 + %b + %c; }

function cc_twice(%n) { return %n * 2; }
function cc_next()
{
   $ccSeed = ($ccSeed * 75 + 74) % 65537;
   return $ccSeed;
}
// A function whose own body makes computed calls of both kinds.
function cc_inner(%o, %n)
{
   %a = "in" @ %n;
   %r = %o.show(%a, %n % 3, %a) @ "/" @ %o.show(%a, cc_twice(%n) % 5, %a);
   return strlen(%r);
}
function cc_drop(%o, %n) { %o.delete(); return %n; }
function cc_depth(%o, %n)
{
   if (%n <= 0)
      return 1;
   // The same site again inside its own int, and again inside that.
   return %o.sum(%n, cc_depth(%o, %n - 1) % 1000, %n);
}

function cc_values()
{
   // Texts that read as numbers, ids, fractions and empty locals before
   // and after an int holding calls (with ints of their own).
   %u = new ScriptObject(CcA) { class = CcUnit; };
   %id = %u.getId();
   $ccSeed = 9;
   %texts[0] = "007";
   %texts[1] = "1e3";
   %texts[2] = " 5";
   %texts[3] = "";
   %texts[4] = 0.5;
   %texts[5] = "CcA";
   for (%i = 0; %i < 6; %i++)
   {
      %t = %texts[%i];
      %o = %i % 2 ? %id : "CcA";
      echo(%i SPC %o.show(%t, cc_next() % 8, %t) SPC %o.show(%t, cc_twice(%i % 4) - 1 | 0, %i)
           SPC %o.show(%i, cc_twice(cc_twice(%i)) + 1e6 | 0, %t));
   }
   %u.delete();
   return "values done";
}
echo(cc_values());

function cc_changes()
{
   // The call inside the int deletes the object or sets a
   // local before the int by evaluated text; then objects and locals as
   // they were before.
   for (%i = 0; %i < 3; %i++)
   {
      %v = new ScriptObject("CcDrop" @ %i) { class = CcUnit; };
      %name = "CcDrop" @ %i;
      echo("[" @ %name.show(%i, cc_drop(%v, %i) % 7, %i) @ "] " @ isObject(%name));
   }
   %u = new ScriptObject(CcB) { class = CcUnit; };
   %o = "CcB";
   for (%i = 0; %i < 3; %i++)
   {
      %a = "was" @ %i;
      %code = "%a = \"now" @ %i @ "\"; %o = \"noSuchObject\";";
      echo(%o.show(%a, eval(%code) + 3 | 0, %i) SPC %a SPC %o);
      %o = "CcB";
   }
   %u.delete();
   return "changes done";
}
echo(cc_changes());

function cc_nesting()
{
   // Recursion through the site, calls inside the int that make computed
   // calls themselves, more arguments than parameters and fewer.
   %u = new ScriptObject() { class = CcUnit; };
   %a = "A";
   for (%i = 0; %i < 3; %i++)
   {
      echo(cc_depth(%u, %i + 2) SPC %u.show(%a, cc_inner(%u, %i) % 50, %a));
      echo(%u.one(%a, cc_twice(%i) | 0, %i, %a) SPC %u.four(%a, cc_twice(%i) % 3) SPC %u.four(cc_twice(%i) << 4));
   }
   %u.delete();
   return "nesting done";
}
echo(cc_nesting());

function cc_engine()
{
   // Engine methods with an int holding a call.
   %set = new SimSet();
   %a = new ScriptObject() { class = CcUnit; tag = "a"; };
   %b = new ScriptObject() { class = CcUnit; tag = "b"; };
   %set.add(%a);
   %set.add(%b);
   %field = "score";
   for (%i = 0; %i < 4; %i++)
   {
      %o = %set.getObject((cc_twice(%i) >> 1) % 2);
      %o.setFieldValue(%field, cc_twice(%i) * %i | 0);
      echo(%o.tag SPC %o.score SPC isObject(%set.getObject(cc_twice(%i) - 3 | 0)));
   }
   %a.delete();
   %b.delete();
   %set.delete();
   return "engine done";
}
echo(cc_engine());
