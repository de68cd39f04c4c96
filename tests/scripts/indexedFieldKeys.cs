// The names an indexed field is reached by: every way a script writes or
// reads the field of a name and an index names one field, whatever form the
// index takes; forms that name other fields stay apart.
function ik_set(%obj, %i, %value) { %obj.c[%i] = %value; }
function ik_get(%obj, %i) { return %obj.c[%i]; }
function ik_setC1(%obj, %i, %value) { %obj.c1[%i] = %value; }
function ik_getC1(%obj, %i) { return %obj.c1[%i]; }
function ik_list(%obj)
{
   %out = "";
   for (%k = 0; %k < %obj.getDynamicFieldCount(); %k++)
      %out = %out @ " " @ %obj.getDynamicField(%k) @ "=" @ %obj.getFieldValue(%obj.getDynamicField(%k));
   return %out;
}
function ik_sorted(%obj)
{
   // Table order is the engine's own; list by name to compare.
   %n = %obj.getDynamicFieldCount();
   for (%k = 0; %k < %n; %k++)
      %name[%k] = %obj.getDynamicField(%k);
   for (%k = 1; %k < %n; %k++)
      for (%j = %k; %j > 0 && stricmp(%name[%j - 1], %name[%j]) > 0; %j--)
      {
         %t = %name[%j];
         %name[%j] = %name[%j - 1];
         %name[%j - 1] = %t;
      }
   %out = "";
   for (%k = 0; %k < %n; %k++)
      %out = %out @ " " @ %name[%k] @ "=" @ %obj.getFieldValue(%name[%k]);
   return %out;
}

// One field, c17, through every spelling.
%o = new ScriptObject(IkSource);
ik_set(%o, 17, "a");
echo("c17: " @ %o.c17 @ %o.C17 @ %o.getFieldValue("c17") @ %o.c[17] @ %o.c1[7] @ %o.c["17"] @ %o.C[17] @
     ik_get(%o, "17") @ " " @ %o.getDynamicFieldCount());
%o.c1[7] = "b";
echo("by c1[7]: " @ ik_get(%o, 17) @ " " @ %o.getDynamicFieldCount());
%o.setFieldValue("c17", "c");
echo("by setFieldValue: " @ ik_get(%o, 17) @ " " @ %o.getDynamicFieldCount());
ik_setC1(%o, 7, "e");
echo("by a local's c1[7]: " @ ik_get(%o, 17) @ ik_getC1(%o, 7) @ %o.c17 @ " " @ %o.getDynamicFieldCount());
%o.C17 = "d";
echo("by C17: " @ ik_get(%o, 17) @ %o.c[17] @ " " @ %o.getDynamicFieldCount());

// Other forms of an index name other fields: leading zeros, a fraction,
// a sign, two indices, a tag that is no index.
ik_set(%o, "017", "zero");
ik_set(%o, "01", "one");
ik_set(%o, 1.0, "float");
ik_set(%o, 1.5, "half");
ik_set(%o, -3, "neg");
%o.c[1, 2] = "pair";
%o.c_1 = "tag";
%o.c0[17] = "c0[17]";
%o.c[0] = "zeroth";
ik_set(%o, "4294967295", "big");
ik_set(%o, "4294967294", "large");
echo("forms: " @ %o.c017 @ "|" @ %o.c01 @ "|" @ %o.c1 @ "|" @ %o.getFieldValue("c1.5") @ "|" @
     %o.getFieldValue("c-3") @ "|" @ %o.c1_2 @ "|" @ %o.c[_1] @ "|" @ %o.c0 @ "|" @ %o.c4294967295 @ "|" @
     %o.getFieldValue("c4294967294"));
echo("fields:" @ ik_sorted(%o));

// Removing by one spelling removes the field for every other (and names
// that a save could not write go).
%o.c[17] = "";
%o.c1[7] = "";
%o.c[-3] = "";
%o.c[1.5] = "";
echo("removed: [" @ %o.c17 @ "] " @ %o.getDynamicFieldCount());

// A copy and a dump name the fields as written.
%o.c[5] = 55;
%o.x[2] = "x2";
%p = new ScriptObject(IkCopy : IkSource);
echo("copy:" @ ik_sorted(%p));
echo("same order " @ (ik_list(%o) $= ik_list(%p)));
%p.dump();

// A datablock's indexed fields.
datablock SimDataBlock(IkBlock) { d[3] = "three"; d4 = "four"; };
echo("datablock: " @ IkBlock.d3 @ " " @ IkBlock.d[4] @ " " @ IkBlock.getDynamicFieldCount());
