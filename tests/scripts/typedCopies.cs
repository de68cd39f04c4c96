// A value copied from a variable into a local or a global element, and a
// local set from arithmetic on two locals, reads afterwards exactly as the
// text the plain store would have left: ints, six-digit floats, -0, inf and
// nan, texts that look like numbers (which stay texts), long texts.  Each
// function runs once per value, so that all but the first call run prepared.
function copyLocal(%v)
{
   %a = %v;
   %b = %a;
   // A copy's text and the numbers it reads as; an element, a pair cell and
   // a global read back through a local.
   $tcElem[3] = %b;
   $tcCell[3, 7] = %b;
   $tcGlobal = %b;
   %e = $tcElem[3];
   %c = $tcCell[3, 7];
   %g = $tcGlobal;
   return "[" @ %b @ "] " @ (%b + 0) @ " " @ (%b | 0) @ " " @ strlen(%b) @ " | " @ %e @ " " @ %c @ " " @ %g @
          " " @ (%e * 2) @ " " @ (%c $= %v);
}

function copies(%values)
{
   for (%k = 0; %k < getFieldCount(%values); %k++)
      echo("copy " @ %k @ ": " @ copyLocal(getField(%values, %k)));
}

// The values, made as numbers of each kind in a local first.
function numberCopies()
{
   for (%k = 0; %k < 9; %k++)
   {
      switch (%k)
      {
         case 0: %n = 7;
         case 1: %n = 2147483647;
         case 2: %n = 1000000;
         case 3: %n = 0.1234567;
         case 4: %n = 1 / 3;
         case 5: %n = -1 * 0;
         case 6: %n = 1e30 * 1e30;
         case 7: %n = -(1e30 * 1e30) * 0;
         case 8: %n = 999999.5;
      }
      %m = %n;
      echo("number " @ %k @ ": " @ %m @ " " @ (%m - %n) @ " " @ (%m * 1) @ " " @ copyLocal(%m));
   }
}
numberCopies();
copies("12" TAB "007" TAB "1e3" TAB " 5" TAB "0x10" TAB "-0" TAB "" TAB "-12" TAB "abc" TAB
       "a long text that is copied whole, far longer than any number's text could be");

// Arithmetic of two locals stored into a third (and into one of the two).
function arithmetic(%v, %w)
{
   %s = %v + %w;
   %d = %v - %w;
   %p = %v * %w;
   %q = %v / %w;
   %v = %v - %w;
   return %s SPC %d SPC %p SPC %q SPC %v;
}
%pairs = "1 2" TAB "0.1 0.2" TAB "5 0" TAB "-3 0" TAB "0 0" TAB "16777216 1" TAB "1e6 0.5" TAB "abc 2" TAB "7 x";
for (%k = 0; %k < getFieldCount(%pairs); %k++)
{
   %pair = getField(%pairs, %k);
   echo("arithmetic " @ %pair @ ": " @ arithmetic(getWord(%pair, 0), getWord(%pair, 1)));
}

// Indices that are no counts go by name; an index past the cache's limit
// after a dense fill still finds its own cell.
function elementByName(%i, %v)
{
   $tcNamed[%i] = %v;
   %r = $tcNamed[%i];
   %c = $tcPair[%i, 2];
   return %r @ "/" @ %c;
}
$tcPair["x", 2] = "pair x";
$tcPair[-1, 2] = "pair -1";
$tcPair[1.5, 2] = "pair 1.5";
$tcPair[007, 2] = "pair 007";
for (%k = 0; %k < 70000; %k++)
   $tcDense[%k, 2] = %k;
function denseCell(%i)
{
   %c = $tcDense[%i, 2];
   return %c;
}
%names = "x -1 1.5 007 12";
for (%k = 0; %k < 5; %k++)
   echo("named " @ getWord(%names, %k) @ ": " @ elementByName(getWord(%names, %k), "v" @ %k));
echo("named by text: " @ $tcNamedx @ " " @ getVariable("$tcNamed1.5") @ " " @ $tcNamed007 @ " " @
     getVariable("$tcPair1.5_2") @ " " @ $tcPair7_2);
echo("dense: " @ denseCell(3) @ " " @ denseCell(69999) @ " " @ denseCell(70000) @ " " @ $tcDense69999_2);

// A field copied into a local (`%a = %o.f;`) reads as the text the plain
// load and store would have left: numbers of each kind kept in the field,
// a count and other texts stored as texts, a field the object lacks, a
// field of the class; the object found by its id and by its name, and by
// the id again once the object is gone.
function copyField(%o)
{
   %a = %o.f;
   return "[" @ %a @ "] " @ (%a + 0) @ " " @ (%a | 0) @ " " @ strlen(%a);
}
function copyClassField(%o)
{
   %a = %o.class;
   return "[" @ %a @ "]";
}
function setField(%o, %v)
{
   %o.f = %v;
}
new ScriptObject(TcHolder) { class = TcHolderClass; };
new ScriptObject(TcBare);
%holder = TcHolder.getId();
for (%k = 0; %k < 11; %k++)
{
   switch (%k)
   {
      case 0: TcHolder.f = 7;
      case 1: TcHolder.f = 2147483647;
      case 2: TcHolder.f = 1 / 4;
      case 3: TcHolder.f = 1 / 3;
      case 4: TcHolder.f = -1 * 0;
      case 5: TcHolder.f = "007";
      case 6: TcHolder.f = "12";
      case 7: TcHolder.f = "abc";
      case 8: TcHolder.f = 999999 + 1;
      case 9: TcHolder.f = "";
      case 10: setField(%holder, %k * 3);
   }
   echo("field " @ %k @ ": " @ copyField(%holder) @ " | " @ copyField("TcHolder"));
}
echo("no field: " @ copyField(TcBare.getId()) @ " " @ copyClassField(%holder) @ " " @ copyClassField(TcBare));
TcHolder.delete();
echo("gone: " @ copyField(%holder) @ " " @ copyField("TcHolder"));
TcBare.delete();

// A function ending on a copy gives back the text that copy left.
function endsOnCopy(%v)
{
   %a = %v;
}
function endsOnElementCopy(%v)
{
   $tcElem[1] = %v;
}
for (%k = 0; %k < 3; %k++)
   echo("ends on copy: [" @ endsOnCopy(%k * 1.5) @ "] [" @ endsOnElementCopy("t" @ %k) @ "]");
export("$tcElem*");
export("$tcGlobal");
