// A local stored into an indexed field (%obj.c[%i] = %v) leaves the field
// as the text of the local's value would: the same text, the same number,
// the same names and order as a store of that text by name, whatever kind
// of value the local holds, and the texts around the store untouched.
function fs_store(%obj, %i, %v) { %obj.c[%i] = %v; }
function fs_list(%obj)
{
   %out = "";
   for (%k = 0; %k < %obj.getDynamicFieldCount(); %k++)
      %out = %out @ " " @ %obj.getDynamicField(%k) @ "=" @ %obj.getFieldValue(%obj.getDynamicField(%k));
   return %out;
}
// Values of every kind a local holds: whole numbers, fractions, floats
// past what "%g" prints in full, texts that read as numbers or not, long
// texts, and an empty text, which removes the field.
function fs_values(%k)
{
   switch (%k)
   {
      case 0: return 7;
      case 1: return -12;
      case 2: return 1 / 3;
      case 3: return 2.5 * 2;
      case 4: return 1234567 * 1.0;
      case 5: return 0.1 + 0.2;
      case 6: return "05";
      case 7: return "5";
      case 8: return " 5";
      case 9: return "a text longer than sixteen characters";
      case 10: return 4294967295 + 0;
      case 11: return "1e3";
   }
   return "";
}
%byLocal = new ScriptObject();
%byName = new ScriptObject();
for (%k = 0; %k < 13; %k++)
{
   %v = fs_values(%k);
   fs_store(%byLocal, %k, %v);
   %byName.setFieldValue("c" @ %k, %v);
   echo(%k @ ": [" @ %byLocal.c[%k] @ "] " @ (%byLocal.c[%k] + 0) @ " " @ (%byLocal.getFieldValue("c" @ %k) $= %byName.getFieldValue("c" @ %k)));
}
echo("listing same " @ (fs_list(%byLocal) $= fs_list(%byName)) @ " " @ %byLocal.getDynamicFieldCount());
// The local's kind changes between stores at the same site; an empty
// value removes the field again.
function fs_kinds(%obj, %i)
{
   %v = 3;
   %obj.c[%i] = %v;
   %out = %obj.c[%i];
   %v = %v / 4;
   %obj.c[%i] = %v;
   %out = %out @ " " @ %obj.c[%i];
   %v = "t" @ %v;
   %obj.c[%i] = %v;
   %out = %out @ " " @ %obj.c[%i];
   %v = "";
   %obj.c[%i] = %v;
   return %out @ " " @ %obj.getDynamicFieldCount();
}
echo("kinds " @ fs_kinds(new ScriptObject(), 4));
// Stores made while other texts are being built keep those texts.
function fs_inside(%obj, %i, %v) { %obj.c[%i] = %v; return "<" @ %obj.c[%i] @ ">"; }
%o = new ScriptObject();
echo("around " @ "a" @ fs_inside(%o, 1, 2) @ "b" @ fs_inside(%o, 2, 0.25) @ "c" @ fs_inside(%o, 3, "x") @ "d");
// Where the fast way does not apply the store still goes as written: an
// index that is no count, an engine field, no object, an unset local.
function fs_other(%obj, %i, %v) { %obj.c[%i] = %v; %obj.internalName[%i] = %v; return %obj.c[%i]; }
echo("other " @ fs_other(%o, "x", 9) @ " " @ fs_other(%o, -1, 1.5) @ " " @ %o.getInternalName() @ " " @
     fs_other(%o, 0, "n") @ " " @ %o.getInternalName() @ " [" @ fs_other("", 1, 2) @ "]");
function fs_unset(%obj, %i) { %obj.c[%i] = %never; return %obj.getDynamicFieldCount(); }
%o.c[7] = "seven";
echo("unset " @ %o.getDynamicFieldCount() @ " " @ fs_unset(%o, 7));
echo("fields " @ %o.getDynamicFieldCount() @ " " @ %o.cx @ " " @ %o.c0 @ " " @ %o.c1 @ " " @ %o.c2 @ " " @ %o.getFieldValue("c-1") @ " " @ %o.c3);

// A local never set (no entry in its slot) stores the empty text: the field goes.
function fs_storeUnset(%obj, %i)
{
   %obj.c[%i] = %never;
   return %obj.getDynamicFieldCount() SPC "[" @ %obj.c[%i] @ "]";
}
%unset = new ScriptObject();
%unset.c3 = "three";
%unset.c4 = "four";
echo("unset " @ fs_storeUnset(%unset, 3) @ " " @ fs_storeUnset(%unset, 5) @ " " @ %unset.c4);
