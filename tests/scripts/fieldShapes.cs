// Objects of one shape and of other shapes taking turns at the same field
// sites: each access reaches its own field, and table order stays as it was.

// The fields an object has, in table order, with their values.
function fsh_fields(%obj)
{
   %text = "";
   for (%i = 0; %i < %obj.getDynamicFieldCount(); %i++)
   {
      %name = %obj.getDynamicField(%i);
      %text = %text SPC %name @ "=" @ %obj.getFieldValue(%name);
   }
   return trim(%text);
}

// Reads and compound stores at the same sites, object after object.
function fsh_step(%obj)
{
   %obj.a += 1;
   %obj.b += 0.25;
   %obj.c = %obj.c * 2 + 1;
   return %obj.a + 0 SPC %obj.b + 0 SPC %obj.c + 0 SPC %obj.f3 + 0;
}

%s[0] = new ScriptObject() { a = 1; b = 2; c = 3; };
%s[1] = new ScriptObject() { c = 30; b = 20; a = 10; };                  // added in another order
%s[2] = new ScriptObject() { a = 100; x = 5; b = 200; y = 6; c = 300; };  // others between
%s[3] = new ScriptObject() { a = 7; c = 9; };                             // without b
%s[4] = new ScriptObject() { b = 1; };                                    // without a and c
%s[5] = new ScriptObject() { a = 1; b = 2; c = 3; };
%s[5].b = "";                                                             // removed by an empty text
%s[6] = new ScriptObject() { a = 1; b = 2; c = 3; };
%s[6].f[3] = 33;                                                          // an indexed field
%s[6].f[2] = 22;
%s[7] = new ScriptObject() { f3 = 4; c = 5; a = 6; };
%s[8] = new ScriptObject() { a = 1; b = 2; c = 3; };
for (%i = 0; %i < 12; %i++)                                                // an indexed table
   %s[8].z[%i] = %i;
%count = 9;

for (%turn = 0; %turn < 3; %turn++)
{
   for (%k = 0; %k < %count; %k++)
      echo("turn ", %turn, " object ", %k, ": ", fsh_step(%s[%k]));
   // Shapes change between turns: a field removed, one added back last in
   // its bucket, an indexed one removed.
   %s[0].b = "";
   %s[0].b = 5;
   %s[2].x = "";
   %s[3].b = 0.5;
   %s[6].f[3] = "";
   %s[8].z[4] = "";
}
for (%k = 0; %k < %count; %k++)
   echo("object ", %k, ": ", fsh_fields(%s[%k]));
for (%k = 0; %k < %count; %k++)
   %s[%k].delete();
