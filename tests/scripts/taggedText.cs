// Tagged text stripped of its layout tags, and a message vector used as a chat log.
echo("[", StripMLControlChars("<font:Arial:14><color:FF0000>Red<br>line<just:center>\tcentred<a:gamelinkx>link</a>"), "]");
echo("[", StripMLControlChars("<shadow:1:1><color:FF000080><bitmapk:x>kept<spush>"), "]");
echo("[", StripMLControlChars("<< <tag:> <clip:5> x"), "]");

new MessageVector(Chat);
Chat.pushBackLine("hello", 1);
Chat.pushBackLine("world", 2);
Chat.pushFrontLine("first");
echo(Chat.getNumLines(), " lines: ", Chat.getLineText(0), ",", Chat.getLineText(1), ",", Chat.getLineText(2));
echo("tag 2 is line ", Chat.getLineIndexByTag(2), " saying ", Chat.getLineTextByTag(2));
echo("insert at end ", Chat.insertLine(3, "last", 9), " past end ", Chat.insertLine(5, "no"));
Chat.clear();
echo("cleared ", Chat.getNumLines(), " pop ", Chat.popFrontLine());
Chat.delete();
