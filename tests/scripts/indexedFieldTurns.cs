// An indexed field place whose index texts take turns on one object keeps
// the field each text found: here every place is met again and again while
// its object, its index, its field or the table around the field change
// between turns.  The index comes from a constant, a local, a call and
// another object's field (read as text and added to).
function ifn_fields(%obj)
{
   %out = %obj.getDynamicFieldCount();
   for (%k = 0; %k < %obj.getDynamicFieldCount(); %k++)
      %out = %out @ " " @ %obj.getDynamicField(%k) @ "=" @ %obj.getFieldValue(%obj.getDynamicField(%k));
   return %out;
}

// One turn at every place: %key is the index text, %src.key holds it too.
function ifn_turn(%inv, %src, %key)
{
   %inv.have[%key] += 1;
   %inv.have[getWord(%key, 0)] += 10;
   %inv.have[%src.key] += 100;
   %inv.have["Wood"] += 1000;
   return %inv.have[%key] @ "," @ %inv.have[getWord(%key, 0)] @ "," @ %inv.have[%src.key] @ "," @ %inv.have["wood"];
}

// Texts taking turns, among them one differing in case only, an empty one
// (the field itself) and ones that look like numbers ("01" and "1" are two
// fields, "1" and 1 one).
%src = new ScriptObject();
%inv = new ScriptObject();
%inv.have = 5;
%out = "";
for (%k = 0; %k < 5; %k++)
{
   %key = getWord("wood 01 WOOD 1 stone", %k);
   %src.key = %key;
   %out = %out @ " " @ %key @ ":" @ ifn_turn(%inv, %src, %key);
}
%src.key = "";
%out = %out @ " empty:" @ ifn_turn(%inv, %src, "");
echo("turns:" @ %out);
echo("  " @ ifn_fields(%inv) @ " [" @ %inv.have[1] @ " " @ %inv.have1 @ " " @ %inv.have["01"] @ "]");

// The index field holding a number (kept as one) and a fraction.
%src.key = 7;
%inv.have[7] = 1;
%out = ifn_turn(%inv, %src, 7);
%src.key = 1 / 4;
%out = %out @ " " @ ifn_turn(%inv, %src, 1 / 4) @ " " @ %inv.have["0.25"];
echo("numbers: " @ %out);

// The same places while the table changes under them: a field removed, a
// field added, the object deleted and another made under the same name.
new ScriptObject(IfnBag);
%bag = "IfnBag";
%out = "";
for (%turn = 0; %turn < 9; %turn++)
{
   %key = getWord("wood iron wood", %turn % 3);
   %src.key = %key;
   %out = %out @ " " @ ifn_turn(%bag, %src, %key);
   if (%turn == 2)
      IfnBag.havewood = "";
   if (%turn == 4)
      IfnBag.extra = 1;
   if (%turn == 6)
   {
      IfnBag.delete();
      new ScriptObject(IfnBag) { first = 1; };
   }
}
echo("changes:" @ %out);
echo("  " @ ifn_fields(IfnBag));

// Two objects taking turns at each place.
%x = new ScriptObject();
%y = new ScriptObject();
%y.before = 1;
%out = "";
for (%turn = 0; %turn < 6; %turn++)
{
   %key = getWord("wood iron", %turn % 2);
   %src.key = %key;
   %out = %out @ " " @ ifn_turn(%turn < 3 ? %x : %y, %src, %key);
}
echo("objects:" @ %out);

// The field read as an index: its value changes between reads, and the
// object it is read from changes.
function ifn_read(%inv, %src) { return "[" @ %inv.have[%src.key] @ "]"; }
%other = new ScriptObject() { key = "iron"; };
%src.key = "wood";
%out = ifn_read(%inv, %src) @ ifn_read(%inv, %src);
%src.key = "stone";
%out = %out @ ifn_read(%inv, %src) @ ifn_read(%inv, %src) @ ifn_read(%inv, %other) @ ifn_read(%x, %other);
%other.key = "wood";
%out = %out @ ifn_read(%x, %other) @ ifn_read(%inv, %other);
echo("field index: " @ %out);

// More texts than a place keeps, read through a local, every other one
// naming no field: each text reaches only its own field.
function ifn_readLocal(%obj, %key) { return %obj.have[%key]; }
%bag = new ScriptObject();
for (%k = 0; %k < 40; %k += 2)
   %bag.have["k" @ %k] = %k;
%out = "";
for (%turn = 0; %turn < 3; %turn++)
{
   %found = 0;
   %sum = 0;
   for (%k = 0; %k < 40; %k++)
   {
      %value = ifn_readLocal(%bag, "k" @ %k);
      %found += %value !$= "";
      %sum += %value;
   }
   %out = %out @ " " @ %found @ "/" @ %sum;
}
echo("many:" @ %out);
