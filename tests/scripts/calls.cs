// Script functions calling script functions: results, frames and registers
// across the call, and what may change while a call runs.

// Results as numbers, texts, dropped, and a callee's locals apart from its caller's.
function cl_fib(%n)
{
   if (%n < 2)
      return %n;
   return cl_fib(%n - 1) + cl_fib(%n - 2);
}
function cl_word(%n) { %w = "w" @ %n; return %w; }
function cl_half(%n) { return %n / 2; }
function cl_none(%n) { %n = %n + 1; }
function cl_mix(%n)
{
   %w = "mine";
   cl_none(%n);
   %a = cl_word(%n) @ "|" @ cl_half(%n) @ "|" @ cl_fib(%n) @ "|" @ cl_none(%n) @ "|";
   return %a @ %w @ "|" @ (cl_half(%n) * 4) @ "|" @ (cl_fib(%n) | 1) @ "|" @ %n;
}
echo(cl_mix(10));
echo(cl_mix(3.5));

// Methods: "this" and the object's fields after nested calls, and a
// Parent:: call made after a call into another namespace.
new ScriptObject(CallsProbe) { class = ClChild; superClass = ClParent; total = 1; };
function ClParent::who(%this) { return "parent"; }
function cl_plain() { return "plain"; }
function ClChild::who(%this)
{
   %p = cl_plain();
   return %p @ "+child+" @ Parent::who(%this) @ "+" @ %this.getName();
}
function ClChild::add(%this, %n)
{
   if (%n > 0)
      %this.add(%n - 1);
   %this.total = %this.total + %n;
   return %this.total;
}
echo(CallsProbe.who() SPC CallsProbe.add(4) SPC CallsProbe.total);

// An object declaration whose field values come from calls that declare
// objects of their own.
function cl_made(%v)
{
   %o = new ScriptObject() { inner = %v; };
   %r = %o.inner * 2;
   %o.delete();
   return %r;
}
new ScriptObject(CallsMade) { first = cl_made(3); second = cl_made(cl_made(1)); };
echo(CallsMade.first SPC CallsMade.second);

// A package activated and a function redefined while a call runs.
function cl_pk() { return "base"; }
package ClPackage { function cl_pk() { return "pkg+" @ Parent::cl_pk(); } };
function cl_pkCaller()
{
   %a = cl_pk();
   activatePackage(ClPackage);
   %b = cl_pk();
   deactivatePackage(ClPackage);
   return %a SPC %b SPC cl_pk();
}
echo(cl_pkCaller());
function cl_redef() { return "one"; }
function cl_redefCaller()
{
   %a = cl_redef();
   eval("function cl_redef() { return \"two\"; }");
   return %a SPC cl_redef();
}
echo(cl_redefCaller());

// Script run again from inside a call: eval, call and a schedule.
function cl_reenter(%n)
{
   %e = eval("return cl_fib(" @ %n @ ") + 1;");
   return %e SPC call("cl_fib", %n) SPC cl_fib(%n);
}
echo(cl_reenter(7));
function cl_later(%n) { echo("later " @ cl_fib(%n)); }
function cl_scheduler() { schedule(1, 0, "cl_later", 6); return "scheduled"; }
echo(cl_scheduler());

// Warnings name the caller's file and line after a call returned.
function cl_warns()
{
   cl_fib(2);
   cl_missingFunction();
   return "on";
}
echo(cl_warns());

// Trace turned on inside a call: the calls it leaves are traced.
function cl_traceInner(%n) { trace(true); return %n + 1; }
function cl_traceOuter(%n) { return cl_traceInner(%n) * 2; }
echo(cl_traceOuter(4));
echo(cl_fib(2));
trace(false);

// Trace turned on, then off, at the bottom of a recursion: the frames under
// way leave traced only while it is on, and the calls after it run untraced.
function cl_traceAt(%n, %on) { if (%n == 0) { trace(%on); return 0; } return cl_traceAt(%n - 1, %on) + 1; }
echo(cl_traceAt(2, true));
echo(cl_traceAt(2, false));
echo(cl_fib(3));

// Arguments that are other calls' results, and locals of every kind: each
// binds as its text would (whole numbers, fractions, texts that read as
// numbers, large and negative values).
function cl_tak(%x, %y, %z)
{
   if (%y < %x)
      return cl_tak(cl_tak(%x - 1, %y, %z), cl_tak(%y - 1, %z, %x), cl_tak(%z - 1, %x, %y));
   return %z;
}
function cl_args(%a, %b, %c, %d)
{
   return %a @ "|" @ %b @ "|" @ %c @ "|" @ %d @ "|" @ (%a + %b + %c + %d) @ "|" @ (%c | 0) @ "|" @ (%d | 0);
}
function cl_pass(%n)
{
   %i = %n * 2;
   %f = %n / 3;
   %t = "1.50";
   %big = 1234567;
   %e = "2e3";
   echo(cl_args(%i, %f, %t, %big));
   echo(cl_args(cl_fib(%n), cl_half(%n), cl_word(%n), cl_tak(6, 3, 1)));
   echo(cl_args(-%n, %n - 100000000, %e, 2147483647 | 0));
   echo(cl_args(cl_args(%i, 1, 2, 3), cl_half(cl_half(%n)), cl_fib(cl_fib(6)), %i));
}
echo(cl_tak(12, 8, 4));
cl_pass(9);
cl_pass(2.5);

// A result goes where the caller's code takes it, as a number (a sum, an
// argument, negated) or as its text (joined, stored), the same digits
// either way; at a million and over a whole number is no float argument.
function cl_sq(%n) { return (%n * %n * 1000) | 0; }
function cl_takers(%n)
{
   %t = cl_sq(%n);
   return cl_sq(%n) + 1 SPC cl_sq(%n) @ "" SPC %t SPC cl_args(cl_sq(%n), cl_sq(%n - 1), -cl_sq(%n), cl_sq(%n) / 7);
}
for (%k = 0; %k < 2; %k++)
   echo(cl_takers(3) SPC cl_takers(40));

// Each kind of result (whole, negative, a million, texts that look like
// whole numbers, a fraction, an empty text, a word) handed on by calls to
// each place that takes it: dropped, joined, added, or'ed, bound as an
// argument with a local beside it, returned through another call, compared.
function cl_kind(%i)
{
   switch (%i)
   {
      case 0: return 42;
      case 1: return -7;
      case 2: return 1000000;
      case 3: return "007";
      case 4: return "-0";
      case 5: return 0.5;
      case 6: return "";
   }
   return "x" @ %i;
}
function cl_through(%i) { return cl_kind(%i); }
function cl_bound(%a, %b) { return %a @ "," @ %b; }
function cl_taken(%i)
{
   cl_kind(%i);
   return cl_kind(%i) @ "|" @ (cl_kind(%i) + 1) @ "|" @ (cl_kind(%i) | 0) @ "|" @ cl_bound(cl_kind(%i), %i) @ "|" @
          cl_through(%i) @ "|" @ (cl_kind(%i) == 42);
}
for (%k = 0; %k < 2; %k++)
{
   %line = "";
   for (%i = 0; %i < 8; %i++)
      %line = %line @ cl_taken(%i) @ " ";
   echo(%line);
}

// Whether a float argument binds as a whole number or as its "%g" text, at
// the edges: a million, -0, halves, past the int range, not a number.
function cl_edge(%v) { return %v @ "," @ (%v + 0) @ "," @ (%v | 0); }
function cl_edges(%m)
{
   %line = cl_edge(999999 * %m) SPC cl_edge(-999999 * %m) SPC cl_edge(1000000 * %m) SPC cl_edge(-1000000 * %m);
   %line = %line SPC cl_edge(0 * %m) SPC cl_edge(0 * -%m) SPC cl_edge(0.5 * %m) SPC cl_edge(-0.5 * %m);
   %line = %line SPC cl_edge(2147483648 * %m) SPC cl_edge(-2147483648 * %m) SPC cl_edge(4294967297 * %m);
   %line = %line SPC cl_edge(999999.5 * %m) SPC cl_edge(mSqrt(-%m)) SPC cl_edge(1e300 * 1e300 * %m);
   return %line;
}
for (%k = 0; %k < 2; %k++)
   echo(cl_edges(1));

// A fraction among whole-number arguments, first, in the middle or last,
// the whole numbers after it bound as numbers too; to a function and to a
// method (whose object comes first).
function cl_three(%a, %b, %c) { return %a @ "," @ %b @ "," @ %c @ "=" @ (%a + %b + %c); }
function ClChild::three(%this, %a, %b, %c) { return %this.getName() @ ":" @ cl_three(%a, %b, %c); }
function cl_mixes(%h)
{
   return cl_three(%h, 2 * %h, 4 * %h) SPC cl_three(2 * %h, %h, 4 * %h) SPC cl_three(2 * %h, 4 * %h, %h) SPC
          cl_three(%h, %h + 0.25, 2 * %h) SPC CallsProbe.three(%h, 2 * %h, -%h) SPC CallsProbe.three(4 * %h, %h, %h);
}
for (%k = 0; %k < 2; %k++)
   echo(cl_mixes(0.5));

// A local returned by each kind of value it holds (a whole number bound from
// an argument or stored, a fraction, digits in a text, a word, never set),
// taken by each place a result goes: dropped, joined, added, bound as an
// argument, returned on by a function or after a method call, and from a
// callee that made an object (its registers in use) first.
function cl_held(%i)
{
   switch (%i)
   {
      case 0: return %i;
      case 1: %v = %i | 2147483646; return %v;
      case 2: %v = %i / 4; return %v;
      case 3: %v = "00" @ %i; return %v;
      case 4: %v = "w" @ %i; return %v;
      case 5: return %never;
   }
   %v = -1000000 * %i; return %v;
}
function cl_heldOn(%i) { return cl_held(%i); }
function ClChild::held(%this, %i) { return cl_held(%i); }
function cl_heldByMethod(%i) { return CallsProbe.held(%i); }
function cl_heldAfterNew(%i)
{
   %o = new ScriptObject();
   %o.delete();
   return %i;
}
function cl_takesHeld(%i)
{
   cl_held(%i);
   return cl_held(%i) @ "|" @ (cl_held(%i) + 1) @ "|" @ cl_bound(cl_held(%i), %i) @ "|" @ cl_heldOn(%i) @ "|" @
          (cl_heldOn(%i) - 1) @ "|" @ cl_heldByMethod(%i) @ "|" @ (cl_heldAfterNew(%i) * 2);
}
for (%k = 0; %k < 2; %k++)
{
   %line = "";
   for (%i = 0; %i < 7; %i++)
      %line = %line @ cl_takesHeld(%i) @ " ";
   echo(%line);
}

// A call that used its registers (objects under construction, one failed,
// a field index) leaves them empty for the next call at its depth: each
// object gets its own fields, and a failed one none.
function cl_makes(%i)
{
   %o = new ScriptObject() { n = %i; f[%i] = "x" @ %i; };
   %r = %o.n @ %o.f[%i] @ %o.g;
   %o.delete();
   return %r;
}
function cl_fails(%i) { %o = new ClNoSuchClass() { g = %i; }; return %o; }
function cl_registers(%i) { return cl_fails(%i) @ ":" @ cl_makes(%i) @ ":" @ cl_fails(%i) @ ":" @ cl_makes(%i + 1); }
for (%k = 0; %k < 2; %k++)
   echo(cl_registers(%k));

// A function handing back a global gives its value as it stands at the
// return, whatever kind it holds by then: a whole number (read as a number
// and as its text, and handed on as an argument), a text that reads as a
// number, a fraction, a word, or nothing once the global is gone.
function cl_global() { return $clValue; }
function cl_countUp() { $clValue = $clValue + 1 | 0; return $clValue; }
function cl_globals(%kind)
{
   if (%kind == 0)
      $clValue = (%kind + 7) % 5;
   else if (%kind == 1)
      $clValue = "007";
   else if (%kind == 2)
      $clValue = 2.5;
   else if (%kind == 3)
      $clValue = "w";
   else
      deleteVariables("$clValue");
   return cl_global() @ "|" @ (cl_global() + 1) @ "|" @ cl_bound(cl_global(), cl_countUp()) @ "|" @ cl_global();
}
for (%k = 0; %k < 2; %k++)
{
   %line = "";
   for (%kind = 0; %kind < 5; %kind++)
      %line = %line @ cl_globals(%kind) @ " ";
   echo(%line);
}
