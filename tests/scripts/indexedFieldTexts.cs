// Indexed fields reached by a computed text, each place read and added to
// again and again (a place keeps the keys of the texts it met): an index
// from a call, a field, a constant or a local, on an object found through a
// local, a parameter or a local array; texts taking turns, texts that differ
// in case only or look like numbers, and the field, the object or its table
// changing between uses.
function ift_word(%list, %i) { return getWord(%list, %i); }

function ift_addAll(%obj, %list, %by)
{
   for (%i = 0; %i < getWordCount(%list); %i++)
      %obj.have[getWord(%list, %i)] += %by;
}

function ift_readAll(%obj, %list)
{
   %out = "";
   for (%i = 0; %i < getWordCount(%list); %i++)
      %out = %out @ " " @ %obj.have[getWord(%list, %i)] @ "/" @ (%obj.have[ift_word(%list, %i)] + 0);
   return %out;
}

function ift_fieldCount(%obj)
{
   %out = %obj.getDynamicFieldCount();
   for (%k = 0; %k < %obj.getDynamicFieldCount(); %k++)
      %out = %out @ " " @ %obj.getDynamicField(%k);
   return %out;
}

// Texts taking turns at one place, on two objects of different shapes.
%a = new ScriptObject();
%b = new ScriptObject();
%b.first = 1;
for (%turn = 0; %turn < 4; %turn++)
{
   ift_addAll(%a, "wood stone iron wood", 1);
   ift_addAll(%b, "iron wood plank", 2);
}
echo("turns:" @ ift_readAll(%a, "wood stone iron plank") @ " |" @ ift_readAll(%b, "wood stone iron plank"));

// More texts than a place keeps: each still reaches its own field.
%many = "";
for (%k = 0; %k < 40; %k++)
   %many = %many @ "k" @ %k @ " ";
for (%turn = 0; %turn < 3; %turn++)
   ift_addAll(%a, %many, %turn + 1);
echo("many: " @ %a.have["k0"] @ " " @ %a.have["k17"] @ " " @ %a.have["k39"] @ " " @ %a.havek39 @ " " @ %a.have["k40"] @ ".");

// Case only: one field.  Texts that look like numbers: each its own field,
// but "1" and 1 are one.
ift_addAll(%a, "Wood WOOD wood", 10);
ift_addAll(%a, "01 1.0 1 1e0 +1", 1);
ift_addAll(%a, "1", 5);
%a.have[1] += 100;
echo("case: " @ %a.have["wood"] @ " " @ %a.haveWOOD);
echo("numbers: " @ %a.have["01"] @ " " @ %a.have["1.0"] @ " " @ %a.have["1"] @ " " @ %a.have1 @ " " @ %a.have["1e0"] @ " " @ %a.have["+1"]);

// An empty index is the field itself; a text with spaces, and one longer
// than a place keeps.
%c = new ScriptObject();
%c.have = 7;
ift_addAll(%c, "x", 1);
%c.have[""] += 3;
%key = "";
%c.have[%key] += 1;
echo("empty: " @ %c.have @ " " @ %c.have[""] @ " " @ %c.have[%key] @ " " @ %c.havex);
%spaced = "iron ore";
for (%turn = 0; %turn < 3; %turn++)
{
   %c.have[%spaced] += 2;
   %c.have["a rather long index text, longer than most"] += 1;
}
echo("spaces: " @ %c.have["iron ore"] @ " " @ %c.have[%spaced] @ " " @ %c.getFieldValue("haveiron ore") @ " long: " @
     %c.have["a rather long index text, longer than most"]);

// The key from a field, from a constant, and on an object in a local array.
function Recipe::make(%this, %inv)
{
   %inv.have[%this.makes] += %this.yield;
   %inv.have["made"]++;
}
%r = new ScriptObject() { class = Recipe; makes = "plank"; yield = 2; };
%inv[0] = new ScriptObject();
%inv[1] = new ScriptObject();
for (%turn = 0; %turn < 5; %turn++)
{
   %r.make(%inv[%turn % 2]);
   if (%turn == 2)
      %r.makes = "stick";
}
for (%p = 0; %p < 2; %p++)
   echo("inv " @ %p @ ": " @ %inv[%p].have[%r.makes] @ " " @ %inv[%p].have["plank"] @ " " @ %inv[%p].have["made"] @
        " " @ %inv[%p].have[getWord("made plank", 1)]);

// A field removed, or set to "", between uses at one place; then the
// object deleted and a new one read at the same places.
function ift_bump(%obj, %key) { %obj.have[getWord(%key, 0)] += 1; return %obj.have[getWord(%key, 0)]; }
%d = new ScriptObject();
%out = ift_bump(%d, "gem") @ ift_bump(%d, "gem");
%d.have["gem"] = "";
%out = %out @ " " @ ift_bump(%d, "gem") @ " [" @ ift_fieldCount(%d) @ "]";
%d.havegem = "";
%d.other = 1;
%out = %out @ " " @ ift_bump(%d, "gem") @ ift_bump(%d, "gem");
%d.have["gem"] = "five";
%out = %out @ " " @ ift_bump(%d, "gem");
%id = %d.getId();
%d.delete();
%e = new ScriptObject();
%out = %out @ " | " @ ift_bump(%e, "gem") @ " " @ isObject(%id) @ " [" @ ift_fieldCount(%e) @ "]";
echo("changes: " @ %out);

// A text read as a number, a fraction, a text that is no number.
%f = new ScriptObject();
%f.have["a"] = "12";
%f.have["b"] = "2.5";
%f.have["c"] = "abc";
%f.have["d"] = " 7";
for (%turn = 0; %turn < 2; %turn++)
   ift_addAll(%f, "a b c d", 1);
echo("values:" @ ift_readAll(%f, "a b c d"));

// A static field of the object's class taken by the name: no dynamic
// field, as the plain access finds.
%g = new ScriptObject() { class = Keeper; };
for (%turn = 0; %turn < 2; %turn++)
   %g.internalName[getWord("x y", %turn)] = "n" @ %turn;
echo("static: " @ %g.internalName @ " [" @ ift_fieldCount(%g) @ "] " @ %g.internalName["x"] @ ".");
