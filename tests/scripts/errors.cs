// A syntax error reports where it is; items before it still run in memory.
echo("before");
$ScriptError = "";
eval("%a = ;");
echo("ScriptError: " @ $ScriptError);
