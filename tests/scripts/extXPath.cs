// XPath queries over documents from files and streams; the desktop functions.
%x = wzXPathCreate();
echo("before a load '", %x.xpath("/a"), "'");
%x.loadFromFile("nowhere/missing.xml");

%s = new FileStreamObject();
%s.open("extXPath.xml", "write");
%s.writeLine("<a><b>x</b><b>y</b><c n='5'/><!-- note --></a>");
%s.close();
%x.loadFromFile("extXPath.xml");
%queries = "/a/b/text()|count(/a/b)|/a/c/@n|/a/b|/a/d|b|1 = 1|1 div 4|0 div 0|1 div 0|-1 div 0|3.0|2.50|/a/comment()|concat(b, '!')|sum(/a/c/@n) * 1000000000000";
%q = %queries;
while (%q !$= "")
{
   %bar = strpos(%q, "|");
   %one = %bar < 0 ? %q : getSubStr(%q, 0, %bar);
   %q = %bar < 0 ? "" : getSubStr(%q, %bar + 1, 1000);
   echo(%one, " -> '", %x.xpath(%one), "'");
}
echo("bad expression '", %x.xpath("/a/["), "'");

// From a stream, read from where the stream stands.
%s.open("extXPath.xml", "read");
%x.loadFromStream(%s);
echo("stream ", %x.xpath("/a/b[2]"));
%s.setPosition(3);
%x.loadFromStream(%s);
echo("from the middle '", %x.xpath("/a/b"), "'");
%s.close();
%s.delete();
%x.loadFromStream("NoSuchStream");

%s = new FileStreamObject();
%s.open("extXPathBad.xml", "write");
%s.writeLine("<a><b></a>");
%s.close();
%s.delete();
%x.loadFromFile("extXPathBad.xml");
echo("after a bad load '", %x.xpath("count(//b)"), "'");
%x.delete();

echo("wallpaper '", Set_Desktop("sky.png"), "'");
Print_Screen(1, 0, 0);
