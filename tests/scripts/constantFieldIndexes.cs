// Indexed fields whose index is a constant (`%o.f["k"]`, `%o.f[7]`,
// `%o.f[wood]`): stored, read as text and as a number, combined and
// stepped, on objects taking turns, found by name and by element, in an
// object's body and through a chain.  Each function runs more than twice,
// so its steps are the fused ones from the third call on; a function with
// no return gives back the text its last statement leaves.
function cfi_store(%o, %v) { %o.f["k"] = %v; }
function cfi_readText(%o) { %t = %o.f["k"]; }
function cfi_readNumber(%o) { %n = %o.f["k"] + 1; }
function cfi_compound(%o, %v) { %o.f["k"] += %v; }
function cfi_step(%o) { %o.f["k"]++; }
function cfi_compare(%o, %v) { if (%o.f["k"] < %v) return "below"; return "not below"; }

// Constants of every form: a text, a text that reads as a number, a
// number, a float, an empty text, a bare name; each reaches the field its
// text joins to the name.
function cfi_forms(%o, %v)
{
   %o.f["7"] = %v;
   %o.f[7] += 1;
   %o.f["007"] = %v * 2;
   %o.f[1.5] = "half " @ %v;
   %o.f[""] = "empty " @ %v;
   %o.f[wood]++;
   return %o.f7 SPC %o.f007 SPC %o.f[1.5] SPC %o.f SPC %o.fwood SPC %o.f[""] SPC %o.f["wood"];
}

%a = new ScriptObject();
%b = new ScriptObject() { fk = "text"; };
for (%turn = 0; %turn < 4; %turn++)
{
   %o = %turn % 2 ? %b : %a;
   %line = "store " @ cfi_store(%o, %turn * 1.5) @ " readText " @ cfi_readText(%o) @ " readNumber " @
           cfi_readNumber(%o) @ " compound " @ cfi_compound(%o, 1 / 3) @ " step " @ cfi_step(%o) @ " " @
           cfi_compare(%o, 2) @ " fk " @ %o.fk;
   echo("turn " @ %turn @ ": " @ %line);
   echo("forms " @ %turn @ ": " @ cfi_forms(%o, %turn));
}

// A field removed between turns, one that holds a text no number reads,
// and a read before the field is there.
%c = new ScriptObject();
for (%turn = 0; %turn < 4; %turn++)
{
   echo("missing " @ %turn @ ": [" @ cfi_readText(%c) @ "] [" @ cfi_readNumber(%c) @ "] [" @ cfi_step(%c) @
        "] [" @ %c.fk @ "]");
   %c.fk = %turn == 1 ? "abc" : "";
}

// The object deleted while the value is worked out (the value comes
// first): the store and the compound find no object and store nothing.
function cfi_gone(%o) { %o.delete(); return 5; }
for (%turn = 0; %turn < 3; %turn++)
{
   %d = new ScriptObject() { fk = 1; };
   %e = new ScriptObject() { fk = 1; };
   cfi_store(%d, 1);
   %d.f["k"] = cfi_gone(%d);
   %e.f["k"] += cfi_gone(%e);
   echo("deleted " @ %turn @ ": " @ isObject(%d) @ " " @ isObject(%e) @ " [" @ %d.f["k"] @ "] [" @ %e.fk @ "]");
}

// Found by name (the name's object remade between turns), by a local
// array's element, in an object's body, and a field naming an object read
// through a chain.
function cfi_named(%v) { CfiBox.f["k"] += %v; return CfiBox.f["k"]; }
function cfi_element(%r, %i) { %r[%i].f["k"] = %i * 10; return %r[%i].f["k"] + %r[%i].f[7]; }
function cfi_chain(%o) { return %o.f["next"].f["k"]; }
for (%turn = 0; %turn < 4; %turn++)
{
   if (%turn == 2)
      CfiBox.delete();
   if (!isObject(CfiBox))
      new ScriptObject(CfiBox) { f7 = 100; };
   %r[%turn % 2] = %turn % 2 ? %a : CfiBox;
   %body = new ScriptObject() { f["k"] = "body" @ %turn; f[3] = %turn; f["next"] = CfiBox; };
   echo("places " @ %turn @ ": " @ cfi_named(2) @ " " @ cfi_element(%r, %turn % 2) @ " " @ %body.fk @ " " @
        %body.f3 @ " " @ cfi_chain(%body));
   %body.delete();
}
