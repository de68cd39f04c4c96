// Engine functions that read their arguments where they lie, given fields
// and globals: each case runs three times in a function (its first run
// marks the call, the later ones take it), and prints what the call left.

function bump(%o)
{
   %o.needs = %o.needs SPC "extra";
   return 1;
}

function fieldCases(%o, %pass)
{
   %line = %pass @ ":";
   %line = %line SPC getWordCount(%o.needs);
   for (%w = -1; %w < 5; %w++)
      %line = %line SPC "[" @ getWord(%o.needs, %w) @ "]";
   // The field's texts that look like numbers go on as those texts.
   %line = %line SPC getWord(%o.nums, 1) + 1 SPC getWord(%o.nums, 2) @ "|" @ getWord(%o.nums, 3);
   %line = %line SPC getSubStr(%o.nums, 0, 3) SPC strlen(%o.count) SPC getWord(%o.needs, %o.count);
   // A field read as a number index, and two fields in one call.
   %line = %line SPC strreplace(%o.needs, %o.from, %o.to);
   // A missing field, an empty one.
   %line = %line SPC "<" @ getWord(%o.none, 0) @ getWordCount(%o.empty) @ ">";
   echo(%line);
}

function namedCases(%pass)
{
   // A named object's field is read onto the text stack: results that are a
   // part of it, at its start too, within a text being joined.
   %pre = "<" @ %pass;
   %a = %pre @ getWord(Shelf.needs, 0) @ "," @ getWord(Shelf.needs, 2) @ ">";
   %b = getWord(Shelf.needs, 1) * 2;
   %c = strpos(Shelf.needs, getWord(Shelf.needs, 3));
   %d = getWord(Shelf.long, 40) @ "/" @ getWordCount(Shelf.long) @ "/" @ strlen(getSubStr(Shelf.long, 3, 500));
   echo(%a SPC %b SPC %c SPC %d);
}

function globalCases(%pass)
{
   %line = %pass @ ":" SPC getWordCount($Shelf::list) SPC getWord($Shelf::list, %pass) SPC getWord($Shelf::none, 0) @ ".";
   %line = %line SPC getWord($Shelf::list, getWordCount($Shelf::list) - 1) SPC getSubStr($Shelf::long, %pass, 4);
   echo(%line);
}

function orderCases(%o, %pass)
{
   // An argument that changes a field read by another: each argument is
   // read as it comes.
   %o.needs = "a b";
   %x = getWordCount(%o.needs) @ "/" @ getWord(%o.needs, bump(%o) + 1);
   %o.needs = "a b";
   %y = getWord(%o.needs, bump(%o) + 1) @ "/" @ getWordCount(%o.needs);
   %o.count = 0;
   %z = getWord(%o.needs, %o.count++) @ getWord(%o.needs, %o.count) @ %o.count;
   echo(%pass @ ":" SPC %x SPC %y SPC %z);
}

new ScriptObject(Shelf)
{
   needs = "plank 4 nail 8 iron";
   nums = "007 12 -3 1.5";
   count = "2";
   from = "nail";
   to = "pin";
   empty = "";
};
%long = "w0";
for (%i = 1; %i < 60; %i++)
   %long = %long SPC "w" @ %i;
Shelf.long = %long;
$Shelf::list = "red green blue";
$Shelf::long = %long;

for (%pass = 0; %pass < 3; %pass++)
{
   fieldCases(Shelf.getId(), %pass);
   namedCases(%pass);
   globalCases(%pass);
}
// A number stored into the field, then read as an argument.
Shelf.count = 3;
fieldCases(Shelf.getId(), "n");
Shelf.count = 1.5;
fieldCases(Shelf.getId(), "f");
for (%pass = 0; %pass < 2; %pass++)
   orderCases(new ScriptObject(), %pass);

// A deleted object's fields read as nothing.
%gone = new ScriptObject() { needs = "x y"; };
fieldCases(%gone, "live");
%gone.delete();
fieldCases(%gone, "gone");
fieldCases(%gone, "gone");
