// Positions and counts given to the text functions: every kind of value
// reads as its text would (a whole number as itself, a fraction or a number
// of a million or more by its leading digits, a text by its leading
// number), whether the call passes it as a number or as text.  The test
// runs twice: once as its function's first run, once prepared.
function tna_run(%x, %half, %text)
{
   %s = "abcdefghij";
   echo("whole: [", getSubStr(%s, %x, 2), "] [", getSubStr(%s, %x + 1, %x), "] [", getSubStr(%s, 1, 1), "] [",
        getSubStr(%s, tna_two(), tna_two()), "]");
   echo("fraction: [", getSubStr(%s, %half, 3), "] [", getSubStr(%s, %x / 2, %half * 2), "]");
   echo("a million and more: [", getSubStr(%s, %x * 1000000, 2), "] [", getSubStr(%s, 1e7 * %x, 1), "]");
   echo("texts: [", getSubStr(%s, %text, 2), "] [", getSubStr(%s, " 4", "2x"), "] [", getSubStr(%s, "", 2), "] [",
        getSubStr(%s, "-0", "0x9"), "]");
   echo("numbers as the text: [", getSubStr(1234567, 2, 3), "] [", getSubStr(%x * 111, 1, 1), "] [",
        getSubStr(%x, 0, 1), "]");
   echo("strpos: ", strpos("abcabc", "c", %x), " ", strpos("abcabc", "c", %half), " ", strpos(%x @ "x" @ %x, %x), " ",
        strpos(%x @ "x" @ %x, %x, %x - 2), " ", strpos("abcabc", "a", %text), " ", strpos("abc", "c", -%x));
   echo("units: [", getWord("a b c d", %x - 1), "] [", getWords("a b c d e", 1, %x), "] [",
        getField("a\tb\tc", %half), "] [", getRecords("r0\nr1\nr2\nr3", %x - 2, %text), "] [", getWord(%x SPC 7, 1),
        "]");
   // Passed on by call() and read while tracing: the same answers.
   echo("call: [", call("getSubStr", %s, %x, 2), "] [", call("strpos", "abcabc", "c", %x), "]");
   trace(true);
   %traced = getSubStr(%s, %x, %half);
   trace(false);
   echo("traced: [", %traced, "]");
   // Refused values are reported as they read.
   echo("negative: [", getSubStr(%s, -%x, 1), "] [", getSubStr(%s, 1, %half - 5), "]");
}
function tna_two() { return 2; }

tna_run(3, 2.5, "3 apples");
tna_run(3, 2.5, "3 apples");
