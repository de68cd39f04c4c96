// Calls inside an argument of a text call (getWord, getSubStr): the
// arguments before the inner call keep what they showed when they were
// passed, whatever the inner call does, at every run of the site.
function nc_same(%x) { return %x; }
function nc_pick(%list, %i)
{
   // A text call of its own, with other arguments, inside the outer's.
   return getWord("zero one two three four five six seven", %i) @ "/" @ getSubStr(%list, 1.5, 2);
}
function nc_deep(%n)
{
   // The same site waits in every run down the recursion.
   if (%n <= 0)
      return 0;
   return strlen(getWord("a bb ccc dddd", nc_deep(%n - 1) % 4)) + 0;
}
function nc_lengths(%w)
{
   return strlen(%w) - 1;
}
// Sets the globals passed before the call inside an argument: a longer
// text, a shorter one, a number, and removed.
function nc_setGlobals(%i)
{
   $ncList = %i @ " k l m n o p q r s t u v w x y z aa bb cc dd ee ff gg hh";
   $ncShort = "s" @ %i;
   if (%i == 2)
      deleteVariables("$nc*");
   if (%i == 3)
      $ncShort = 777;
   return %i;
}
// Changes the text of a field read before the call inside an argument,
// or deletes its object.
function nc_setField(%o, %i)
{
   %o.text = "z" @ %i @ " " @ %o.text @ " and a longer tail than it had";
   return %i;
}
function nc_delete(%o)
{
   %o.delete();
   return 2;
}

function nc_run()
{
   %list = "alpha bravo charlie delta echo foxtrot golf hotel";
   for (%j = 0; %j < 10; %j++)
   {
      %a = getWord(%list, nc_same(%j) % 8);
      %b = getWord(%list, strlen(nc_pick(%list, %j % 8)) % 8);
      %c = getWord("w0 w1 w2 w3", nc_deep(%j % 4) % 4);
      echo(%j @ " " @ %a @ " " @ %b @ " " @ %c);
   }
   // Numbers, floats (their digits written apart) and constants before
   // the inner call; an engine text call inside.
   %items = "rope;sword;gem;lamp";
   for (%i = 0; %i < 4; %i++)
   {
      %w = getField(strreplace(%items, ";", "\t"), %i);
      %c = %i % 3;
      echo(getSubStr(%w, %c + 1, strlen(%w) - %c - 1) @ " " @ getSubStr(%w, %c / 2, nc_lengths(%w) * 1) @ " " @
           setWord("x y z", nc_same(%i) % 3 + 0.5, %w) @ " " @ getSubStr(1234567, 2, nc_same(%i) + 1));
   }
   // The local passed before the call changes during it (evaluated text,
   // a local set by name); the call sees it as it was.
   %x = "one two three four five six seven eight nine";
   for (%i = 0; %i < 2; %i++)
   {
      %r = getWord(%x, eval("%x = \"p q r s\"; return 1;") + 1);
      %t = getWord(%x, nextToken("u v w", "x", " ") $= "v w" ? 3 : 2);
      echo(%r @ " " @ %x @ " | " @ %t @ " " @ %x);
      %x = %i @ "one two three four five six seven eight nine";
   }
   // The inner function changes from run to run, and a local passed
   // before it changes between number and text.
   %v = 12345;
   for (%i = 0; %i < 4; %i++)
   {
      if (%i == 2)
         eval("function nc_same(%x) { return %x * 2 + 1; }");
      echo(getSubStr(%v, 1, nc_same(%i) % 4 + 1));
      %v = %i == 0 ? "abcdef" : %v @ %i;
   }
   // Globals passed before the call, which sets them: the call sees their
   // texts as they were, at every run of the site.
   $ncList = "one two three four five six seven eight nine ten eleven twelve";
   $ncShort = "p q r";
   for (%i = 0; %i < 5; %i++)
   {
      echo(getWord($ncList, nc_setGlobals(%i) + 1) @ " " @ getWord($ncShort, nc_setGlobals(%i) % 3) @ " " @
           getSubStr($ncShort, 1, nc_setGlobals(%i) + 1) @ " | " @ $ncList @ " | " @ $ncShort);
      if (%i == 1)
         $ncShort = 123456;
   }
   // Fields (a local object's, a named one's) and texts joined or selected
   // onto the text stack before the call, which changes them, or deletes
   // the object.
   %o = new ScriptObject(NcHolder) { text = "a b c d e f g h i j k l m n o p"; };
   $ncPart[0] = "first part";
   for (%i = 0; %i < 3; %i++)
   {
      echo(getSubStr(%o.text, 1, nc_setField(%o, %i) + 3) @ " | " @ getWord(NcHolder.text, nc_setField(%o, %i) + 1) @
           " | " @ getWord(%o.text @ " " @ %i, nc_setField(%o, %i) + 1) @ " | " @
           getWord($ncPart[%i - %i], nc_setGlobals(%i) % 2 + 1) @ " | " @ strlen(%o.text));
      $ncPart[0] = "second " @ %i;
   }
   echo(getSubStr(%o.text, 0, nc_delete(%o) + 4) @ " " @ isObject(%o));
}
nc_run();
