// Compound assignments into indexed fields (`%o.f[<index>] op= v`, `++`,
// `--`) for every form of index: a count, a text in a local, a constant, a
// field and a call's result.  Each function runs more than twice, so its
// steps are the fused ones from the third call on; each reports the field
// and the text its statement leaves (what the function returns).
function ifc_word(%w) { return %w; }
function ifc_byCount(%o, %i, %v) { %o.f[%i] += %v; }
function ifc_byLocal(%o, %k, %v) { %o.f[%k] -= %v; }
function ifc_byConst(%o, %v) { %o.f["k"] *= %v; }
function ifc_byField(%o, %v) { %o.f[%o.key] /= %v; }
function ifc_byCall(%o, %k, %v) { %o.f[ifc_word(%k)] += %v; }
function ifc_steps(%o, %k) { %o.f[%k]++; %o.f[getWord("k", 0)]++; %o.f["k"]--; %o.f[%o.key]++; }

// Each row: the calls' values, in turn, and the field the row reads back.
%o = new ScriptObject() { key = "k"; };
%last = "";
for (%turn = 0; %turn < 4; %turn++)
{
   %v = getWord("0.5 2 1e3 -0.25", %turn);
   %last = %last SPC ifc_byCount(%o, 3, %v) @ "/" @ %o.f3;
   %last = %last SPC ifc_byLocal(%o, "k", %v) @ "/" @ %o.fk;
   %last = %last SPC ifc_byConst(%o, %v) @ "/" @ %o.fk;
   %last = %last SPC ifc_byField(%o, %v) @ "/" @ %o.fk;
   %last = %last SPC ifc_byCall(%o, "k", %v) @ "/" @ %o.fk;
   %o.fk = 1;
   echo("turn " @ %turn @ ":" @ %last);
   %last = "";
}

// A division by zero, a text that reads as no number, a field that is not
// there yet, a value that is a fraction's six-digit text.
%o.fk = "abc";
for (%turn = 0; %turn < 3; %turn++)
   echo("edges: " @ ifc_byField(%o, 0) @ " " @ %o.fk @ " " @ ifc_byCall(%o, "new" @ %turn, 1 / 3) @ " " @
        %o.f["new" @ %turn] @ " " @ ifc_byCount(%o, 7, 1 / 3) @ " " @ %o.f7);

// ++ and -- through each form, on two objects taking turns at each place,
// the key field changing and the field removed between turns.
%p = new ScriptObject() { key = "k"; };
%q = new ScriptObject() { key = "k"; fk = 10; };
for (%turn = 0; %turn < 6; %turn++)
{
   %x = %turn % 2 ? %q : %p;
   ifc_steps(%x, "k");
   if (%turn == 3)
      %p.key = "j";
   if (%turn == 4)
      %q.fk = "";
   echo("steps " @ %turn @ ": " @ %p.fk SPC %p.fj SPC %q.fk SPC %q.fj);
}

// The object deleted and one made under its name between turns: each
// place reaches the new object's field.
for (%turn = 0; %turn < 4; %turn++)
{
   if (isObject(IfcBox))
      IfcBox.delete();
   new ScriptObject(IfcBox) { key = "k"; fk = %turn * 10; };
   ifc_steps(IfcBox, "k");
   ifc_byConst(IfcBox, 2);
   echo("remade " @ %turn @ ": " @ IfcBox.fk);
}
