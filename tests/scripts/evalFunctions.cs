// Evaluation, calls, variables, packages, tracing and output levels.
function twice(%x) { return %x * 2; }
function Space::member() { return "member"; }

echo("eval: ", eval("return 6 * 7;"), " [", eval("$evalSet = 5;"), "] ", $evalSet);
%local = "caller's";
echo("eval sees locals: ", eval("return %local;"));
echo("call: ", call("twice", 21), " [", call("noSuchFunction", 1), "]");
$some::value = "stored";
echo("getVariable: ", getVariable("$some::value"), " ", getVariable("some::value"), " [", getVariable("$none"), "]");
echo("isFunction: ", isFunction("twice"), isFunction("TWICE"), isFunction("strlen"), isFunction("nothing"));
echo("isMethod: ", isMethod("Space", "member"), isMethod("space", "MEMBER"), isMethod("Space", "other"), isMethod("NewSpace", "x"));

// export without a file prints the matching globals sorted by name.
$exp::b = 2;
$exp::A = "text \"quoted\"";
$exp::c = 1.5;
$expOther = 1;
export("$exp::*");
deleteVariables("$exp::*");
echo("after deleteVariables: [", $exp::b, "] ", $expOther);

package Loud
{
   function twice(%x) { return "loud " @ Parent::twice(%x); }
};
echo("isPackage: ", isPackage("Loud"), isPackage("Quiet"));
echo("before: ", twice(2));
activatePackage(Loud);
echo("active: ", twice(2));
deactivatePackage(Loud);
echo("after: ", twice(2));

function inner() { backtrace(); }
function Space::outer() { inner(); }
Space::outer();

trace(1);
twice(3);
trace(0);

echo("builds: ", isToolBuild(), isDebugBuild(), isCurrentScriptToolScript());
warn("a warning ", 1);
error("an error ", 2);
echo("many ", "parts ", "joined");
strlen();
