// Text, word, field and record functions.
echo("strcmp: ", strcmp("a", "b") < 0, " ", strcmp("b", "a") > 0, " ", strcmp("x", "x"));
echo("stricmp: ", stricmp("ABC", "abc"), " strlen: ", strlen("hello"), " ", strlen(""));
echo("strstr: ", strstr("hello", "ll"), " ", strstr("hello", "z"));
echo("strpos: ", strpos("abcabc", "bc"), " ", strpos("abcabc", "bc", 2), " ", strpos("abc", "b", -1), " ", strpos("abc", "b", 99));
echo("[", ltrim(" \t\nx y "), "] [", rtrim(" x y \t\n"), "] [", trim("  x  "), "] [", trim(""), "]");
echo("stripChars: ", stripChars("a-b_c-d", "-_"));
echo("case: ", strlwr("MiXeD"), " ", strupr("MiXeD"));
echo("strchr: [", strchr("a.b.c", "."), "] [", strrchr("a.b.c", "."), "] [", strchr("abc", "z"), "]");
echo("strreplace: ", strreplace("aaa", "aa", "b"), " ", strreplace("abc", "", "x"), " ", strreplace("a.b.c", ".", "--"));
echo("getSubStr: [", getSubStr("hello", 1, 3), "] [", getSubStr("hello", 3, 99), "] [", getSubStr("hello", 9, 1), "]");
echo("[", getSubStr("hello", -1, 2), "]");
echo("stripTrailingSpaces: [", stripTrailingSpaces("name_ _ "), "] [", stripTrailingSpaces("_ _"), "]");
echo("stripColorCodes: [", stripColorCodes("\c1red\c0 plain"), "]");

// Units: adjacent separators enclose an empty unit; a trailing one adds none.
echo("getWordCount: ", getWordCount("a b "), " ", getWordCount("a  b"), " ", getWordCount(""), " ", getWordCount("a\tb\nc"));
echo("getWord: [", getWord("a  b", 1), "] [", getWord("a b c", 2), "] [", getWord("a b", 5), "]");
echo("getWords: [", getWords("a b c d", 1), "] [", getWords("a b c d", 1, 2), "] [", getWords("a b", 2, 1), "] [", getWords("a b", 5), "]");
echo("setWord: [", setWord("a", 2, "x"), "] [", setWord("a b c", 1, "y"), "]");
echo("removeWord: [", removeWord("a b c", 1), "] [", removeWord("a b c", 2), "] [", removeWord("a b", 7), "]");
echo("fields: ", getFieldCount("a b\tc"), " [", getField("a b\tc", 0), "] [", setField("x", 1, "y z"), "]");
echo("records: ", getRecordCount("one\ntwo\nthree"), " [", getRecords("one\ntwo\nthree", 1), "] [", removeRecord("one\ntwo", 0), "]");
echo("firstWord: [", firstWord("alpha beta gamma"), "] [", firstWord("single"), "] restWords: [", restWords("alpha beta gamma"), "] [", restWords("single"), "]");

// NextToken stores the token in a global at top level and a local inside a function.
%rest = NextToken("  one, two", "tok", " ,");
echo("NextToken: [", $tok, "] [", %rest, "]");
function tokens(%text)
{
   while (%text !$= "")
   {
      %text = NextToken(%text, "word", ",");
      echo("  token [", %word, "]");
   }
}
tokens("x,,y,z,");

echo("escape: ", expandEscape("a\tb\"c\n"), " ", collapseEscape("x\\ty") $= "x\ty");
echo("tags: [", detag("plain"), "] [", getTag("plain"), "]");
%tagged = collapseEscape("\\x0112 payload text");
echo("tagged: [", detag(%tagged), "] [", getTag(%tagged), "] [", detag(collapseEscape("\\x017")), "]");
