// A named entry script that does not exist falls back to "main.cs" and says so.
echo("never runs");
