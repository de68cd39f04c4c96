// strreplace and setWord inside a function, where a call whose arguments
// are locals, numbers and constant texts hands them over where they lie:
// each pass runs every call again (the first prepares them), and the
// results, warnings and refusals must be those the texts give.
function rewrites(%pass)
{
   %line = "a-b-c";
   %list = "apple:1 rope:2 gem:3";
   %int = 1212;
   %frac = 2.5;
   %empty = "";
   %dash = "-";
   %long = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho";
   // Empty pattern, no match, matches at both ends, a result that grows,
   // one that shrinks, numbers as text, pattern and replacement.
   %out = "[" @ strreplace(%line, "", "+") @ "][" @ strreplace(%line, "x", "+") @ "][" @ strreplace(%line, %dash, "+") @ "]";
   %out = %out @ "[" @ strreplace("-a-", %dash, "<>") @ "][" @ strreplace(%line, %dash, %empty) @ "][" @ strreplace(%empty, %dash, "+") @ "]";
   %out = %out @ "[" @ strreplace(%int, 2, %frac) @ "][" @ strreplace(%frac, ".", %int) @ "][" @ strreplace(%long, "a", "AA") @ "]";
   %out = %out @ "[" @ strreplace("aaa", "aa", "b") @ "]";
   echo(%pass @ " strreplace " @ %out);
   // A word in the middle, at either end, past the end (padded), far past
   // the last one allowed (refused with a warning), of an empty text, and
   // with numbers.
   %out = "[" @ setWord(%list, 1, "rope:9") @ "][" @ setWord(%list, 0, %empty) @ "][" @ setWord(%list, 2, %long) @ "]";
   %out = %out @ "[" @ setWord(%list, 5, "x") @ "][" @ setWord(%empty, 2, "x") @ "][" @ setWord(%int, 1, %frac) @ "]";
   %out = %out @ "[" @ setWord(%list, "1", 7) @ "][" @ setWord(%list, 1000001, "x") @ "][" @ strlen(setWord(%empty, 1000000, "x")) @ "]";
   echo(%pass @ " setWord " @ %out);
   // Results stored into locals, one into the text's own local, growing
   // each turn.
   for (%i = 0; %i < 4; %i++)
   {
      %line = strreplace(%line, %dash, "--");
      %list = setWord(%list, %i * 2, %line);
   }
   echo(%pass @ " stores " @ %line @ " | " @ %list);
}
rewrites(1);
rewrites(2);

// A result past the string stack's limit is refused as the text form
// refuses it, with the bytes its call's frame takes counted (the second
// turn's; the first one fits).
setStringStackLimit(3000);

function pastLimit(%text, %long)
{
   %to = "b";
   for (%i = 0; %i < 2; %i++)
   {
      %out = strreplace(%text, "a", %to);
      %to = %long;
   }
   echo("never printed");
}

function pastLimitWords(%word)
{
   for (%i = 0; %i < 2; %i++)
      %many = setWord(%word, %i * 5000, %word);
   echo("never printed");
}

function report()
{
   setStringStackLimit(0);
   echo("after the limit");
}

schedule(0, 0, pastLimit, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
schedule(10, 0, pastLimitWords, "w");
schedule(20, 0, report);
