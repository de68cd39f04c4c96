// Method calls on an object a local holds, whose arguments are of every
// form: locals, int and float expressions, call results and texts that look
// like numbers.  Each argument reaches the method as its text would read,
// however the call hands it on, and is worked out in order before the call.
function MafT::show(%this, %a, %b, %c) { return %this.tag @ "[" @ %a @ "|" @ %b @ "|" @ %c @ "]"; }
function MafT::sum(%this, %a, %b, %c) { return %a + %b + %c; }
function MafT::fact(%this, %n) { return %n <= 1 ? 1 : %n * %this.fact(%n - 1); }
function MafT::lengths(%this, %a, %b) { return strlen(%a) @ "," @ strlen(%b) @ " " @ %a @ "/" @ %b; }
function maf_one() { return 1; }
function maf_half() { return 0.5; }
function maf_kill(%o) { %o.delete(); return 7; }

function maf_forms()
{
   %o = new ScriptObject() { class = MafT; tag = "o"; };
   %j = 5;
   // Int and float expressions, call results, constants.
   echo(%o.show(%j % 3, %j / 2, maf_one() + %j));
   echo(%o.show(maf_half(), -%j, %j * 1000000));
   echo(%o.sum(%j % 4, maf_one(), 2.25));
   // Texts that look like numbers stay the texts they are.
   %t = "007";
   echo(%o.show(%t, "1e3", " 5"), " ", %o.sum(%t, "1e3", " 5"));
   // Fewer arguments than parameters, and more.
   echo(%o.show(%j % 2));
   echo(%o.show(1, 2, %j % 4, 9, maf_one()));
   // Recursion through arguments worked out by the call before.
   echo(%o.fact(%j + 1));
   %o.delete();
}
maf_forms();

// Whole numbers of each digit count go with their digits unwritten; a
// callee that reads them as texts sees each one's own digits.
function maf_digits()
{
   %o = new ScriptObject() { class = MafT; tag = "d"; };
   %cases = "0 9 10 99 100 99999 999999 1000000 999999999 1000000000 2147483647 -1 -10 -1000000 -2147483648";
   for (%i = 0; %i < getWordCount(%cases); %i++)
   {
      %v = getWord(%cases, %i);
      echo(%o.lengths(%v | 0, -%v | 0), " ", %v | 0, ":", %v - 1 | 0);
   }
   %o.delete();
}
maf_digits();

// An argument that deletes the call's object: the object is looked for
// once every argument is worked out, so the call finds none.
function maf_deleted()
{
   new ScriptObject(MafGone) { class = MafT; tag = "gone"; };
   %o = "MafGone";
   %r = %o.show(1, maf_kill(%o), 3);
   echo("after [", %r, "] ", isObject(%o));
}
maf_deleted();

// An argument that sets a local of the caller through eval: the arguments
// before it keep the value they had, those after it take the new one.
function maf_evalArgs()
{
   %o = new ScriptObject() { class = MafT; tag = "e"; };
   %x = 4;
   echo(%o.show(%x, eval("%x = 99; return %x % 10;"), %x + 1));
   echo(%o.show(%x % 7, %x, maf_one()));
   %o.delete();
}
maf_evalArgs();
