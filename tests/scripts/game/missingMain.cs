// No "main.cs" in the project folder: the start fails with a message on
// standard error and exit code 1.
echo("never runs");
