// Long texts handed to the text functions: read unit by unit and character
// by character, changed between reads and while a call is being made.  Each
// test runs twice: once as its function's first run, once prepared.

// A text of n numbered words, separated by blanks, with a tab after every
// fifth word and a newline after every ninth.
function numberedWords(%n)
{
   %text = "";
   for (%i = 0; %i < %n; %i++)
   {
      %separator = %i % 9 == 8 ? "\n" : (%i % 5 == 4 ? "\t" : " ");
      %text = %text @ "w" @ %i @ (%i < %n - 1 ? %separator : "");
   }
   return %text;
}

function walkUnits(%text)
{
   %words = "";
   %count = getWordCount(%text);
   for (%i = 0; %i < %count; %i++)
      %words = %words @ getWord(%text, %i) @ ",";
   %fields = "";
   for (%i = 0; %i < getFieldCount(%text); %i++)
      %fields = %fields @ getWordCount(getField(%text, %i)) @ ",";
   %records = "";
   for (%i = getRecordCount(%text) - 1; %i >= 0; %i--)
      %records = %records @ getWord(getRecord(%text, %i), 0) @ ",";
   echo("words ", %count, ": ", %words);
   echo("fields ", getFieldCount(%text), ": ", %fields);
   echo("records ", getRecordCount(%text), " backwards: ", %records);
   echo("past the end [", getWord(%text, %count), "] [", getField(%text, 999), "] [", getRecord(%text, -1),
        "] [", getWord(%text, -1), "]");
   echo("ranges [", getWords(%text, 3, 6), "] [", getFields(%text, 1, 1), "] [", getRecords(%text, 2, 2), "]");
}

function walkCharacters(%text)
{
   %letters = 0;
   %digits = 0;
   %others = "";
   for (%i = 0; %i < strlen(%text); %i++)
   {
      %ch = getSubStr(%text, %i, 1);
      if (%ch $= "w")
         %letters++;
      else if (strpos("0123456789", %ch) >= 0)
         %digits++;
      else if (strpos(%others, %ch) < 0)
         %others = %others @ %ch;
   }
   echo("characters ", strlen(%text), ": ", %letters, " w, ", %digits, " digits, others ", expandEscape(%others));
   echo("edges [", getSubStr(%text, strlen(%text) - 3, 9), "] [", getSubStr(%text, strlen(%text), 1), "] [",
        getSubStr(%text, 0, 0), "] [", strpos(%text, "w3", strlen(%text)), "] [", strpos(%text, "w29"), "]");
}

// The text changes between reads: in place at the same length, shortened,
// lengthened and replaced by a copy of itself; each read answers for the
// text as it is then.
function changeBetweenReads(%text)
{
   echo("before: ", getWord(%text, 10), " ", getWord(%text, 20), " ", getWordCount(%text));
   %text = strreplace(%text, "w1", "W1");
   echo("same length: ", getWord(%text, 10), " ", getWord(%text, 12), " ", getWordCount(%text));
   %text = removeWord(%text, 11);
   echo("a word less: ", getWord(%text, 10), " ", getWord(%text, 11), " ", getWordCount(%text));
   %text = setWord(%text, 3, "three four");
   echo("a word more: ", getWord(%text, 3), " ", getWord(%text, 4), " ", getWord(%text, 11), " ", getWordCount(%text));
   %copy = %text;
   %text = "short text";
   echo("replaced: ", getWord(%text, 1), " ", getWordCount(%text), " copy: ", getWord(%copy, 11), " ",
        getWordCount(%copy));
}

// A text given to a call and then changed before the call is made (by a
// later argument) or while it runs (eval in the caller's frame): the call
// sees the text as it was when it was given.
function changeDuringCall(%text)
{
   %keep = %text;
   echo(strpos(%text, %text = "w2"), " ", %text);
   %text = %keep;
   echo(getWord(%text, %text = 3), " ", %text);
   %text = %keep;
   echo(getSubStr(%text, 3, %text = 4), " ", %text);
   %text = %keep;
   echo(getWords(%text, 1, %text = 2), " ", %text);
   %text = %keep;
   echo(strreplace(%text, "w", ""), " ", strreplace(%text, %text = "w", ""));
   %text = %keep;
   echo(strreplace(%text, %text, %text = "whole"), " ", %text);
   %text = %keep;
   echo(strlen(%text @ getSubStr(%text, 1, %text = 4)), " ", %text);
   %text = %keep;
   %line = strreplace(strreplace(%keep, "\n", " "), "\t", " ");
   %code = "%code = \"gone\"; echo(\"eval ran, code now \", %code); // " @ %line;
   eval(%code);
   echo("after eval: ", %code);
   echo(strpos(%text, getWord(%text, 7)), " ", getWordCount(%text @ " " @ %text), " ",
        getWord(%text, getWordCount(%text) - 1));
}

function hugeText()
{
   %text = numberedWords(5000);
   echo("huge: ", strlen(%text), " ", getWordCount(%text), " ", getWord(%text, 4999), " ",
        getSubStr(%text, strlen(%text) - 6, 6), " ", getRecordCount(%text), " ", getWord(%text, 3210));
   %sum = 0;
   for (%i = 0; %i < 5000; %i += 250)
      %sum += strlen(getWord(%text, %i));
   echo("huge sum ", %sum);
}

for (%run = 0; %run < 2; %run++)
{
   echo("-- run ", %run);
   walkUnits(numberedWords(40));
   walkCharacters(numberedWords(40));
   changeBetweenReads(numberedWords(30));
   changeDuringCall(numberedWords(30));
   hugeText();
}
