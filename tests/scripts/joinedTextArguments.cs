// Texts joined with @ and SPC, and elements selected by joined names,
// handed to the engine's text calls (setWord, strreplace, getSubStr,
// getWordCount, getWord) beside locals, fields, numbers and other joined
// texts: each call sees what the texts would have pushed, at every run of
// the site.
$jtTemplate[0] = "Bring {n} to {n}";
$jtTemplate[1] = "{n} wants";
$jtTemplate[2] = "none";
function jt_run()
{
   %o = new ScriptObject() { text = "the {a} and the {b}, {a} again"; };
   %list = "apple:1 rope:2 lamp:3";
   %long = "";
   for (%k = 0; %k < 60; %k++)
      %long = %long @ "word" @ %k @ " ";
   for (%i = 0; %i < 5; %i++)
   {
      %item = getWord("apple rope gem lamp herb", %i);
      %have = %i * 2.5;
      // Into the list's own local, a fraction and a count joined in.
      %list = setWord(%list, %i % 4, %item @ ":" @ %have);
      %key = getWord("a b", %i % 2);
      // A field's text and two joined texts on the text stack at once.
      %said = strreplace(%o.text, "{" @ %key @ "}", %item SPC %i @ "!");
      // Numbers worked out inside the joined text.
      %part = getSubStr(%item @ (%i + 1) @ (%have / 4), %i, 4 + %i % 2);
      %count = getWordCount(%list SPC %long @ %item);
      // A joined text past the first thousand bytes, and an empty one.
      %end = getSubStr(%long @ %long @ %long @ %long @ %long, 1000 + %i * 37, 9);
      %none = getWordCount("" @ "") + getWordCount(%i @ "");
      // Inside the call of a last argument.
      %inner = getWord(%list, strlen(%item @ %i) % 3);
      echo(%list @ " | " @ %said @ " | " @ %part @ " | " @ %count @ " " @ %none @ " | " @ %end @ " | " @ %inner);
      // Elements selected by their joined names: a global's, a local
      // array's, one never set.
      %kind[%i] = %item @ "s";
      echo(strreplace($jtTemplate[%i % 3], "{n}", %i) @ " | " @ strreplace(%kind[%i], "s", %kind[%i - 1]) @ " | " @
           getWordCount($jtTemplate[%i + 1] @ %kind[%i + 1]));
   }
   %o.delete();
}
jt_run();
