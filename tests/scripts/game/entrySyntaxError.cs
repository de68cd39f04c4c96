// An entry script that does not compile runs nothing: its parse report,
// then the start fails with exit code 1.
echo("never runs");
function broken( { }
