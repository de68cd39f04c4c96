// A "-project" folder that does not exist fails the start with a message.
echo("never runs");
