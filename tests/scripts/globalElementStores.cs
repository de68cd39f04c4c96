// `$a[number expression] = %w;` stores w's value into the element the
// index's text names, as when the index is written as text first: every
// kind of value reads back the same, as text and as a number.
function storeByNumber(%i, %w)
{
   $es[%i * 2] = %w;
   $es[%i + 0.5] = %w;
   $es[%i - 5] = %w;
   $es[%i % 3] = %w;
   $es[-%i] = %w;
   $es[%i * 1000000] = %w;
}
function storeByText(%i, %w)
{
   $et[(%i * 2) @ ""] = %w;
   $et[(%i + 0.5) @ ""] = %w;
   $et[(%i - 5) @ ""] = %w;
   $et[(%i % 3) @ ""] = %w;
   $et[(-%i) @ ""] = %w;
   $et[(%i * 1000000) @ ""] = %w;
}
function readBack(%a, %i)
{
   %names = (%i * 2) SPC (%i + 0.5) SPC (%i - 5) SPC (%i % 3) SPC (-%i) SPC (%i * 1000000);
   %out = "";
   for (%k = 0; %k < getWordCount(%names); %k++)
   {
      %name = getWord(%names, %k);
      %out = %out @ "[" @ getVariable(%a @ %name) @ "|" @ (getVariable(%a @ %name) + 0) @ "]";
   }
   return %out;
}
%values = "3|2.5|0.333333333|1000000|1234567|-0|01|1.0| 1|abc||-7|0.1";
for (%round = 0; %round < 3; %round++)
   for (%v = 0; %v < 13; %v++)
   {
      %w = getField(strreplace(%values, "|", "\t"), %v);
      if (%v == 2)
         %w = 1 / 3;
      if (%v == 5)
         %w = 0 * -1;
      %i = getWord("0 1 2 0.5 -1 3 1 2 0 4 5 6 7", %v);
      storeByNumber(%i, %w);
      storeByText(%i, %w);
      %number = readBack("$es", %i);
      %text = readBack("$et", %i);
      if (%round == 2 || %number !$= %text)
         echo(%i @ " <- \"" @ %w @ "\": " @ %number @ (%number $= %text ? "" : " but as text " @ %text));
   }

// A value that is a float worked out (a six-digit text), a count and a
// text all go over as the element's value; the store's own text is what a
// read of the element gives.
function storeWorked(%i)
{
   %f = %i / 7;
   %n = %i * 3;
   %t = "t" @ %i;
   $ew[%i * 3] = %f;
   $ew[%i * 3 + 1] = %n;
   $ew[%i * 3 + 2] = %t;
   return $ew[%i * 3] SPC $ew[%i * 3 + 1] SPC $ew[%i * 3 + 2];
}
for (%round = 0; %round < 3; %round++)
   echo("worked " @ %round @ ": " @ storeWorked(%round + 1) @ " " @ $ew3 @ " " @ ($ew3 * 7));

// Elements removed between two stores at one place are made again; a
// value whose local was never set stores the empty text.
function storeEach(%n)
{
   for (%k = 0; %k < %n; %k++)
   {
      $ed[%k * 2] = %k;
      if (%k == 1)
         deleteVariables("$ed*");
   }
   $ed[%n * 2] = %never;
   return "[" @ $ed0 @ "] [" @ $ed2 @ "] [" @ $ed4 @ "] [" @ $ed[%n * 2] @ "]";
}
for (%round = 0; %round < 3; %round++)
   echo("removed " @ %round @ ": " @ storeEach(3));

// The store as a value: the text it leaves is read.
function storeAndRead(%i, %w)
{
   return ($er[%i + 1] = %w) @ "/" @ $er[%i + 1];
}
for (%round = 0; %round < 3; %round++)
   echo("as a value: " @ storeAndRead(%round, %round * 1.5));

// An index that is a text like a number names the element of that text;
// worked out as a number it names the element of the number's text.
function storeByIndexTexts(%x, %w)
{
   $ei[%x * 1] = %w;
   $ei[%x - 0.5] = %w;
   return $ei[%x];
}
for (%round = 0; %round < 3; %round++)
   for (%k = 0; %k < 6; %k++)
   {
      %x = getField("01\t1.0\t-0\t 1\t0\t1e3", %k);
      deleteVariables("$ei*");
      %read = storeByIndexTexts(%x, "v" @ %k);
      if (%round == 2)
         echo("index \"" @ %x @ "\": [" @ %read @ "] " @ $ei1 @ " " @ $ei0 @ " " @ $ei["-0"] @ " " @ $ei["0.5"] @
              " " @ $ei["-0.5"] @ " " @ $ei1000 @ " " @ $ei["999.5"]);
   }
