// Compound assignments to a field (`%o.f += v`) and a field compared with a
// constant in a condition, on the object a local holds: what the fields
// hold, what the statements leave, and the objects and fields that change
// between the accesses.
function FcBox::add(%this, %v) { %this.f += %v; }
function FcBox::sub(%this, %v) { %this.f -= %v; }
function FcBox::mul(%this, %v) { %this.f *= %v; }
function FcBox::div(%this, %v) { %this.f /= %v; }
function FcBox::addAt(%this, %i, %v) { %this.c[%i] += %v; if (%this.c[%i] > 1) return "big"; return %this.c[%i]; }
function FcBox::addY(%this) { %this.y += 0.25; %this.x -= 1; }
// Each comparison against 0.5, taken as an if, as an else-if and inside
// && and ||.
function FcBox::tests(%this)
{
   %r = "";
   if (%this.f == 0.5) %r = %r @ "eq "; else if (%this.f != 0.5) %r = %r @ "ne ";
   if (%this.f > 0.5) %r = %r @ "gt ";
   if (%this.f >= 0.5) %r = %r @ "ge ";
   if (%this.f < 0.5) %r = %r @ "lt ";
   if (%this.f <= 0.5) %r = %r @ "le ";
   if (%this.f < 0.5 || %this.f > 0.5) %r = %r @ "or ";
   if (%this.f >= 0.5 && %this.f <= 0.5) %r = %r @ "and ";
   %r = %r @ (%this.f > 0.5 || %this.f == 0.5) @ (%this.f < 0.5 && %this.f != 0.5);
   return %r;
}

// A function's first two calls run its code as compiled (its steps are
// fused from then on): each runs twice here first.
%w = new ScriptObject() { class = FcBox; f = 1; };
for (%i = 0; %i < 2; %i++)
{
   %w.add(1); %w.sub(1); %w.mul(1); %w.div(1); %w.tests(); %w.addY(); %w.addAt(0, 1);
}
%w.delete();

// The four operators on fractions and whole numbers: the field's text
// (six significant digits), its number, and what the method returns (the
// text its last statement leaves).
%b = new ScriptObject() { class = FcBox; f = 1; };
echo("add " @ %b.add(0.1) @ " " @ %b.f @ " " @ %b.f * 3 @ " " @ %b.add(2) @ " " @ %b.f);
echo("sub " @ %b.sub(1 / 3) @ " " @ %b.f @ " " @ %b.f * 3 @ " " @ %b.sub(-1) @ " " @ %b.f);
echo("mul " @ %b.mul(1000000) @ " " @ %b.f @ " " @ %b.mul(0.5) @ " " @ %b.f);
echo("div " @ %b.div(3) @ " " @ %b.f @ " " @ %b.div(0) @ " " @ %b.f @ " " @ %b.getFieldValue("f"));
echo("indexed " @ %b.addAt(1, 0.75) @ " " @ %b.addAt(2, 0.5) @ " " @ %b.addAt(1, 0.75) @ " " @ %b.c1 @ " " @ %b.c[2]);
%b.f = 0.1234565;
%b.add(0);
echo("halfway " @ %b.f @ " " @ %b.f * 10000000);

// Comparisons below, at and above the constant, with a text, an empty or
// missing field, and a text that reads as no number.
%values = "0.25 0.5 0.50 0.75 abc 1e-1 -0";
for (%i = 0; %i < getWordCount(%values); %i++)
{
   %v = getWord(%values, %i);
   %b.f = %v;
   echo("tests [" @ %v @ "] " @ %b.tests());
}
%b.f = "inf";
%b.sub("inf");
echo("tests [inf - inf] " @ %b.f @ " " @ %b.tests());
%b.f = "";
echo("tests [] " @ %b.tests() @ " fields " @ %b.getDynamicFieldCount());

// A field made by the compound assignment, one removed by storing "" and
// made again: the fields, in the order the same stores made at the top
// level (never fused) leave them, and their values.
function fc_fields(%o)
{
   %r = %o.getDynamicFieldCount() @ ":";
   for (%i = 0; %i < %o.getDynamicFieldCount(); %i++)
      %r = %r SPC %o.getDynamicField(%i) @ "=" @ %o.getFieldValue(%o.getDynamicField(%i));
   return %r;
}
%o = new ScriptObject() { class = FcBox; x = 1; y = 2; z = 3; };
%ref = new ScriptObject() { x = 1; y = 2; z = 3; };
%o.add(1.5);
%ref.f += 1.5;
echo("made " @ %o.f SPC %o.x SPC %o.y SPC %o.z @ " " @ (fc_fields(%o) $= fc_fields(%ref)));
%o.y = "";
%o.x = "";
%o.addY();
%ref.y = "";
%ref.x = "";
%ref.y += 0.25;
%ref.x -= 1;
echo("again " @ %o.f SPC %o.x SPC %o.y SPC %o.z @ " " @ (fc_fields(%o) $= fc_fields(%ref)));
%o.f = "";
%ref.f = "";
echo("tests " @ %o.tests() @ " " @ %o.getDynamicFieldCount() @ " " @ (fc_fields(%o) $= fc_fields(%ref)));
%o.delete();
%ref.delete();

// One site reaching objects of other shapes in turn: fields in other
// places, an object without the field, and an engine field of the name
// (internalName answers for the object, never a dynamic field).
function fc_bump(%o) { %o.internalName += 2; %o.n += 1; if (%o.n > 2) return "big " @ %o.n; return %o.n; }
fc_bump(%w = new ScriptObject());
fc_bump(%w);
%w.delete();
%p = new ScriptObject() { n = 1; };
%q = new ScriptObject() { a = 1; b = 2; c = 3; n = 5; };
%r = new ScriptObject();
for (%i = 0; %i < 2; %i++)
   echo("shapes " @ fc_bump(%p) @ " " @ fc_bump(%q) @ " " @ fc_bump(%r) @ " " @ %p.internalName @ " " @ fc_fields(%r));

// The object a local holds deleted by the value of its own field's
// compound assignment, and its name given to another object between the
// reads of a comparison.
function fc_gone() { $fcVictim.delete(); return 1; }
function fc_rename(%o) { %o.setName(""); new ScriptObject(FcNamed) { f = 9; }; return 0.5; }
function fc_deleted(%o)
{
   %before = %o.f;
   $fcVictim = %o;
   %o.f += fc_gone();
   if (%o.f < 1)
      return %before @ " less [" @ %o.f @ "]";
   return %before @ " not less [" @ %o.f @ "]";
}
for (%i = 0; %i < 3; %i++)
   echo("deleted " @ fc_deleted(new ScriptObject() { f = 4; }));
function fc_named()
{
   %o = FcNamed;
   %o.f += 1;
   %o.f += fc_rename(%o);
   %a = %o.f;
   %o = FcNamed;
   %o.f -= fc_rename(%o);
   if (%o.f > 9)
      return %a @ " renamed " @ %o.f;
   return %a @ " not renamed " @ %o.f;
}
for (%i = 0; %i < 3; %i++)
{
   new ScriptObject(FcNamed) { f = 1; };
   echo("named " @ fc_named());
}

// Compound assignments whose index no local holds (a call's result, a text
// in the code), their values' calls removing the field, writing it or
// making another field first, and a value that reads the field under
// another index.
function fc_word(%i) { return getWord("wood stone wood", %i); }
function fc_clear(%o, %f) { %o.have[%f] = ""; return 1; }
function fc_write(%o, %f) { %o.have[%f] = 100; return 1; }
function fc_grow(%o) { %o.extra = 1; return 1; }
function fc_general(%o)
{
   %o.have[fc_word(0)] += 2;
   %o.have["stone"] -= 1;
   %o.have[fc_word(2)] += fc_clear(%o, "wood");
   %r = %o.have["wood"];
   %o.have[fc_word(0)] += fc_write(%o, "wood");
   %r = %r SPC %o.have["wood"];
   %o.have[fc_word(1)] *= fc_grow(%o) + %o.have["wood"];
   %o.have[fc_word(1)] -= %o.have[fc_word(0)];
   return %r SPC %o.have["stone"] SPC fc_fields(%o);
}
for (%i = 0; %i < 3; %i++)
{
   %o = new ScriptObject() { havewood = 1; };
   echo("general " @ fc_general(%o));
   %o.delete();
}
