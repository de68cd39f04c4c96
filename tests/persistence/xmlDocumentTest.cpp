// xmlDocumentTest.cpp -- the XML document model (parser, printer, error codes) and SimXMLDocument driven from scripts.
#include "core/resourceTestSupport.h"
#include "persistence/simXMLDocument.h"
#include "persistence/tinyXml.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
   /// The document's printed form (as saveFile and saveStream write it).
   std::string printed(const TiXmlDocument& document)
   {
      std::string text;
      document.printText(text, 0);
      return text;
   }

   // The result of parseText is ignored on purpose: what was read up to an error or an early stop
   // is still printed, and the comparison shows it.
   std::string reprint(const std::string& source)
   {
      TiXmlDocument document;
      document.parseText(source.data(), U32(source.size()));
      return printed(document);
   }
}

TEST(XmlParser, LenientRulesAndDecoding)
{
   struct Case
   {
      const char* source;
      const char* printed;
   };
   const Case cases[] = {
      // Whitespace runs condense, the end tag matches ignoring case.
      {"<a>  x   y  </A>", "<a>x y</a>\r\n"},
      // CDATA content is decoded when read and encoded when written.
      {"<a><![CDATA[1 &lt; 2]]></a>", "<a>\r\n<![CDATA[1 &lt; 2]]>\r\n</a>\r\n"},
      // Quote kinds, unquoted values, blanks around '='; a value with a double quote prints in single quotes.
      {"<a one='1' two = \"2\" three=3 q='say \"hi\"'/>", "<a one=\"1\" two=\"2\" three=\"3\" q='say &quot;hi&quot;' />\r\n"},
      // Bytes outside printable ASCII travel as references.
      {"<t>caf&#xE9;!</t>", "<t>caf&#xE9;!</t>\r\n"},
      {"<t>&amp;&lt;&gt;&quot;&apos; &bogus; &#xZZ</t>", "<t>&amp;&lt;&gt;&quot;&apos; &amp;bogus; &amp;#xZZ</t>\r\n"},
      // Unknown tags, comments (kept as written) and declarations.
      {"<?xml version=\"1.0\" other encoding='utf-8'?><!DOCTYPE note><!-- a &amp; b  --><n/>",
       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<!DOCTYPE note>\r\n<!-- a & b  -->\r\n<n />\r\n"},
      // Nesting, mixed children, whitespace-only text dropped, blanks before an end tag's '>'.
      {"<r>\n <a k='v'>\n  <b/>\n  text\n </a >\n <!--c-->\n</r>",
       "<r>\r\n   <a k=\"v\">\r\n      <b />text\r\n   </a>\r\n   <!--c-->\r\n</r>\r\n"},
      // Parsing stops quietly at top-level text.
      {"<a/> trailing words <b/>", "<a />\r\n"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(reprint(c.source), c.printed) << c.source;

   // The printed form alone can't show what is held in memory: a reference that was merely copied
   // would print the same as one that was decoded and encoded again. So the values are read here
   // directly.
   TiXmlDocument document;
   const std::string source = "<a>  x   y  </A>";
   ASSERT_TRUE(document.parseText(source.data(), U32(source.size())));
   EXPECT_EQ(document.firstChildElement("a")->firstChild()->value(), "x y");
   const std::string accent = "<t>&#xE9;</t>";
   // The same document is used again, so the first tree has to go; otherwise firstChildElement()
   // would still find the old "a" element.
   document.clear();
   document.parseText(accent.data(), U32(accent.size()));
   // The reference has become the single byte E9 in memory, and it turns into &#xE9; again only
   // when printed.
   EXPECT_EQ(document.firstChildElement()->firstChild()->value(), "\xE9");
}

TEST(XmlParser, ErrorCodesAndTexts)
{
   struct Case
   {
      const char* source;
      S32 code;
      const char* text;
   };
   // A text of blanks alone counts as empty. Giving an attribute twice is an error, not a
   // replacement. "</ab>" shows that an end tag must match the whole name and not just begin with
   // it, and "<a/ >" that nothing may stand between the slash and the '>'.
   const Case cases[] = {
      {"", 14, "Error document empty."},
      {" \r\n\t ", 14, "Error document empty."},
      {"<a>text", 6, "Error reading Element value."},
      {"<a b>", 7, "Error reading Attributes."},
      {"<a b='open", 7, "Error reading Attributes."},
      {"<a b='1' b='2'/>", 7, "Error reading Attributes."},
      {"<a", 7, "Error reading Attributes."},
      {"<a/ >", 8, "Error: empty tag."},
      {"<a></b>", 9, "Error reading end tag."},
      {"<a></ab>", 9, "Error reading end tag."},
      {"<!DOCTYPE", 10, "Error parsing Unknown."},
      {"<!-- never closed", 11, "Error parsing Comment."},
      {"<a><![CDATA[x</a>", 12, "Error parsing CDATA."},
      {"<?xml version='1.0'", 13, "Error parsing Declaration."},
   };
   for (const Case& c : cases)
   {
      // A fresh document for each case, so an error code can't carry over from the one before.
      TiXmlDocument document;
      EXPECT_FALSE(document.parseText(c.source, U32(std::strlen(c.source)))) << c.source;
      EXPECT_EQ(document.errorId(), c.code) << c.source;
      EXPECT_EQ(document.errorDesc(), c.text) << c.source;
   }
   // What was read before the failure stays.
   TiXmlDocument partial;
   const std::string source = "<ok/><a><b/></c>";
   partial.parseText(source.data(), U32(source.size()));
   // The closing "</a>" comes from the printer, which works from the tree; the source had "</c>"
   // there. An element whose end tag fails thus stays in the document together with its children.
   EXPECT_EQ(printed(partial), "<ok />\r\n<a>\r\n   <b />\r\n</a>\r\n");
}

TEST(XmlParser, DeepNestingStopsWithAnErrorInsteadOfOverflowingTheStack)
{
   // Builds well-formed text with as many elements inside each other as depth says: 2 gives
   // "<e><e></e></e>". Depth is then the only thing that can make the parser fail.
   auto nested = [](int depth) {
      std::string text;
      for (int i = 0; i < depth; i++)
         text += "<e>";
      for (int i = 0; i < depth; i++)
         text += "</e>";
      return text;
   };
   TiXmlDocument fits;
   // Exactly MaxDepth levels must still parse. Together with the first depth in the loop below,
   // one level more, this fixes the limit from both sides.
   const std::string ok = nested(TiXmlBase::MaxDepth);
   EXPECT_TRUE(fits.parseText(ok.data(), U32(ok.size())));

   // The second depth is far beyond the limit, about 1.4 million characters of tags. A parser that
   // went one call deeper for each element without counting would risk running out of stack here.
   for (int depth : {int(TiXmlBase::MaxDepth) + 1, 200000})
   {
      TiXmlDocument document;
      const std::string deep = nested(depth);
      EXPECT_FALSE(document.parseText(deep.data(), U32(deep.size())));
      EXPECT_EQ(document.errorDesc(), "Error: elements nested too deeply.");
   }
}

TEST(SimXMLDocument, SavedFilesAreExactAndWellFormed)
{
   GameFolder game;
   // The new element is empty when the file is saved, so it prints in the short form "<root />". A
   // name without a folder lands directly in the preferences folder.
   EXPECT_EQ(runGameScript("%x = new SimXMLDocument(); %x.addHeader(); %x.pushNewElement(\"root\");"
                           "%ok = %x.saveFile(\"a.xml\"); %x.delete(); return %ok;"),
             "1");
   const std::string file = game.prefsFolder() + "/a.xml";
   EXPECT_EQ(GameFolder::readAbsolute(file),
             "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n<root />\r\n");
   // xmllint judges the file independently of the project's own parser, which is more lenient than
   // XML allows. The tool has to be installed on the machine that runs the tests.
   EXPECT_EQ(resourceTest::run("xmllint --noout " + resourceTest::quoted(file)), 0);

   // Every kind of node, odd bytes and quotes included.
   EXPECT_EQ(runGameScript("%x = new SimXMLDocument(); %x.addHeader(); %x.addComment(\"made by a test\");"
                           "%x.pushNewElement(\"level\"); %x.setAttribute(\"name\", \"Tom's \\\"big\\\" <map> & more\");"
                           "%x.setAttribute(\"accent\", \"caf\\xe9\");"
                           "%x.pushNewElement(\"note\"); %x.addText(\"a < b & c\"); %x.popElement();"
                           "%x.pushNewElement(\"raw\"); %x.addData(\"if (a < b) { x = \\\"]\\\"; }\"); %x.popElement();"
                           "%x.pushNewElement(\"empty\"); %x.addNewElement(\"sibling\"); %x.setAttribute(\"n\", 2);"
                           "%ok = %x.saveFile(\"~/levels/b.xml\"); %x.delete(); return %ok;"),
             "1");
   // The "~/" in the script stands for the game's own folder, so the file ends up under "game"
   // inside the preferences folder.
   const std::string second = game.prefsFolder() + "/game/levels/b.xml";
   const std::string text = GameFolder::readAbsolute(second);
   // The name holds a double quote and so is written in single quotes, with both kinds of quote
   // encoded. "sibling" stands beside "empty" and not inside it, because addNewElement adds next
   // to the current element and then moves the cursor there; the attribute n therefore belongs to
   // "sibling".
   EXPECT_EQ(text,
             "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
             "<!--made by a test-->\r\n"
             "<level name='Tom&apos;s &quot;big&quot; &lt;map&gt; &amp; more' accent=\"caf&#xE9;\">\r\n"
             "   <note>a &lt; b &amp; c</note>\r\n"
             "   <raw>\r\n<![CDATA[if (a &lt; b) { x = &quot;]&quot;; }]]>\r\n   </raw>\r\n"
             "   <empty />\r\n"
             "   <sibling n=\"2\" />\r\n"
             "</level>\r\n");
   EXPECT_EQ(resourceTest::run("xmllint --noout " + resourceTest::quoted(second)), 0);
   // And it reads back to the same text.
   EXPECT_EQ(reprint(text), text);

   // A name the preferences folder refuses writes nothing.
   EXPECT_EQ(runGameScript("%x = new SimXMLDocument(); %ok = %x.saveFile(\"../out.xml\"); %x.delete(); return %ok;"), "0");
}

// The script object keeps a stack of elements, and its calls work on the top one.
// nextSiblingElement replaces the top, even with nothing when no sibling is left: the reads then
// give empty text, further moves give 0, and one popElement still returns to the parent.
TEST(SimXMLDocument, CursorWalksElementsAttributesAndChildren)
{
   GameFolder game;
   // The checks below share this one document and its cursor, so their order matters: each relies
   // on the stack as the previous one left it.
   runGameScript("$x = new SimXMLDocument();"
                 "$x.parse(\"<r><!--first--><a id='1' f='2.5' s='-7'/><b/><a id='2'>hi</a><c><![CDATA[d&lt;]]></c><!--last--></r>\");");
   EXPECT_EQ(runGameScript("return $x.getErrorDesc();"), "");
   // Elements by name, by index, siblings of a name, past the last one.
   EXPECT_EQ(runGameScript("%o = $x.pushFirstChildElement(\"r\") @ $x.pushFirstChildElement(\"a\") @ $x.attribute(\"id\");"
                           "%o = %o @ $x.nextSiblingElement(\"a\") @ $x.attribute(\"id\") @ $x.getText();"
                           "%o = %o @ $x.nextSiblingElement(\"a\") @ \"[\" @ $x.elementValue() @ $x.attribute(\"id\") @ \"]\";"
                           "%o = %o @ $x.pushFirstChildElement(\"\") @ $x.nextSiblingElement(\"\");"
                           "$x.popElement(); %o = %o @ $x.elementValue(); return %o;"),
             "11112hi0[]00r");
   // The two indexes count differently. pushChildElement counts elements only, so 3 is "c" after
   // a, b and a. readComment counts every child node, so "first" is 0 and "last" is 5, and an
   // index that holds no comment gives empty text. A failed pushChildElement leaves the stack
   // alone, so the comments are still read from "r".
   EXPECT_EQ(runGameScript("%o = $x.pushChildElement(3) @ $x.elementValue() @ $x.getData() @ \"|\" @ $x.getText(); $x.popElement();"
                           "%o = %o @ \"|\" @ $x.pushChildElement(4) @ $x.pushChildElement(-1) @ \"|\" @ $x.readComment(0) @ \"|\" @ $x.readComment(1)"
                           "@ \"|\" @ $x.readComment(5) @ $x.readComment(9); return %o;"),
             "1cd<||00|first||last");
   // Attributes: typed reads, the current attribute walking both ways.
   EXPECT_EQ(runGameScript("$x.pushFirstChildElement(\"a\"); %o = $x.attributeF32(\"f\") @ \"|\" @ $x.attributeS32(\"s\") @ \"|\" @ $x.attributeExists(\"s\")"
                           "@ $x.attributeExists(\"S\") @ \"|\" @ $x.firstAttribute() @ $x.nextAttribute() @ $x.nextAttribute() @ \"[\" @ $x.nextAttribute()"
                           "@ $x.nextAttribute() @ \"]\" @ $x.lastAttribute() @ $x.prevAttribute() @ $x.prevAttribute() @ \"[\" @ $x.prevAttribute() @ \"]\";"
                           "$x.firstAttribute(); $x.popElement(); %o = %o @ \"[\" @ $x.nextAttribute() @ \"]\"; return %o;"),
             "2.5|-7|10|idfs[]sfid[][]");
   // setAttribute replaces or appends; removeText takes only a text child.
   EXPECT_EQ(runGameScript("$x.pushChildElement(2); $x.setAttribute(\"id\", 5); $x.setAttribute(\"new\", \"v\"); $x.removeText();"
                           "%o = $x.attribute(\"id\") @ $x.attribute(\"new\") @ \"[\" @ $x.getText() @ \"]\"; $x.popElement(); $x.popElement();"
                           "$x.popElement(); return %o;"),
             "5v[]");
   // After reset the old tree is gone, so "r" is no longer found and the result is just the 0 of
   // the failed push.
   EXPECT_EQ(runGameScript("$x.reset(); %o = $x.pushFirstChildElement(\"r\") @ $x.elementValue(); $x.delete(); return %o;"), "0");
}

TEST(SimXMLDocument, NewElementsNestOrFollowAndTheDepthIsCapped)
{
   GameFolder game;
   // "two" becomes the current element in place of "one", "child" goes inside it, and "next" then
   // takes the place of "child" on the stack. That is why the text ends up in "next".
   runGameScript("$x = new SimXMLDocument(); $x.addNewElement(\"one\"); $x.addNewElement(\"two\"); $x.pushNewElement(\"child\");"
                 "$x.addNewElement(\"next\"); $x.addText(\"t\");");
   SimXMLDocument* document = nullptr;
   // The script variable holds the object's id. The lookup gives the C++ object behind it, and
   // must succeed before the pointer is used.
   ASSERT_TRUE(Sim::findObject(Con::getVariable("$x"), document));
   // With one entry on the stack a new element goes to the document.
   EXPECT_EQ(printed(*document->getDocument()), "<one />\r\n<two>\r\n   <child />\r\n   <next>t</next>\r\n</two>\r\n");

   // Pushing without end stops at the depth a parsed document may have.
   runGameScript("$x.reset(); for (%i = 0; %i < 400; %i++) $x.pushNewElement(\"e\");");
   // Each push puts its element inside the one before, so following the first child down counts
   // the levels. The 400 pushes only show the cap while MaxDepth is below 400; if it is raised,
   // the loop has to grow with it.
   U32 depth = 0;
   for (TiXmlNode* node = document->getDocument()->firstChild(); node; node = node->firstChild())
      depth++;
   EXPECT_EQ(depth, TiXmlBase::MaxDepth);
   runGameScript("$x.delete();");
}

TEST(SimXMLDocument, FilesStreamsAndErrors)
{
   GameFolder game;
   // At this point only the game folder has the file, so this load shows the fallback before the
   // second copy exists.
   game.write("game/data/level.xml", "<level name='game copy'/>");
   EXPECT_EQ(runGameScript("%x = new SimXMLDocument(); %ok = %x.loadFile(\"~/data/level.xml\"); %x.pushFirstChildElement(\"level\");"
                           "%o = %ok @ %x.attribute(\"name\"); %x.delete(); return %o;"),
             "1game copy");
   // A copy in the preferences folder wins once the resource tree knows it.
   game.writeAbsolute(game.prefsFolder() + "/game/data/level.xml", "<level name='prefs copy'/>");
   // Writing the file isn't enough: without this call the resource tree doesn't know the copy, and
   // the load would still find the one in the game folder.
   ResourceManager::get()->addPath(game.prefsFolder().c_str(), false, false);
   EXPECT_EQ(runGameScript("%x = new SimXMLDocument(); %ok = %x.loadFile(\"~/data/level.xml\"); %x.pushFirstChildElement(\"level\");"
                           "%o = %ok @ %x.attribute(\"name\"); %x.delete(); return %o;"),
             "1prefs copy");

   // The end tag of "level" arrives while "open" is still open, so parsing fails. The script then
   // follows the error text: clearError empties it, and each later failure puts its own text there
   // and doesn't add to the old one.
   game.write("game/data/bad.xml", "<level><open></level>");
   EXPECT_EQ(runGameScript("%x = new SimXMLDocument(); %o = %x.loadFile(\"~/data/bad.xml\") @ \"|\" @ %x.getErrorDesc();"
                           "%x.clearError(); %o = %o @ \"|\" @ %x.getErrorDesc() @ \"|\" @ %x.loadFile(\"~/data/missing.xml\") @ \"|\" @ %x.getErrorDesc();"
                           "%x.parse(\"\"); %o = %o @ \"|\" @ %x.getErrorDesc(); %x.delete(); return %o;"),
             "0|Error reading end tag.||0|Failed to open file|Error document empty.");

   // Streams: save through one stream object, load through another.
   EXPECT_EQ(runGameScript("%x = new SimXMLDocument(); %x.pushNewElement(\"s\"); %x.setAttribute(\"k\", \"v\");"
                           "%f = new FileStreamObject(); %f.open(\"~/s.xml\", \"write\"); %a = %x.saveStream(%f); %f.delete();"
                           "%f = new FileStreamObject(); %f.open(\"~/s.xml\", \"read\"); %b = %x.loadStream(%f); %f.delete();"
                           "%c = %x.pushFirstChildElement(\"s\") @ %x.attribute(\"k\") @ %x.loadStream(%x) @ %x.saveStream(0);"
                           "%x.delete(); return %a @ %b @ %c;"),
             "111v00");
   // A "~/" path given to the stream object is written in the game folder itself, unlike saveFile,
   // which writes to the preferences folder. The script deletes the writing stream before it opens
   // the file for reading.
   EXPECT_EQ(game.read("game/s.xml"), "<s k=\"v\" />\r\n");
}

TEST(SimXMLDocument, AnArchiveEntryThatClaimsGigabytesIsRefusedAtOnce)
{
   GameFolder game;
   // The entry really holds 16 bytes but claims 0xFFFFFFF0, which is 4294967280. That is 16 below
   // the 32-bit limit, so adding even a small amount to such a size would wrap round to a tiny
   // number.
   ASSERT_EQ(resourceTest::zipWithClaimedSizes(game.path("game/pack.zip"), "doc.xml", "<a><b>x</b></a>\n", 0xFFFFFFF0ll), 0);
   // The archive was written after the folder was set up, so the resource tree has to be built
   // again. Its content then appears as a folder named after the archive, hence "~/pack/doc.xml".
   game.rescan();
   EXPECT_EQ(runGameScript("%x = new SimXMLDocument(); %o = %x.loadFile(\"~/pack/doc.xml\") @ \"|\" @ %x.getErrorDesc();"
                           "%x.delete(); return %o;"),
             "0|Failed to open file");
   // Counts the lines instead of using saw(), because the refusal must be reported exactly once.
   // It searches for part of a line, so text before or after the message doesn't matter.
   EXPECT_EQ(std::count_if(GameFolder::lines().begin(), GameFolder::lines().end(),
                           [](const std::string& line) {
                              return line.find("game/pack.zip: File doc.xml claims 4294967280 bytes") != std::string::npos;
                           }),
             1);
}

TEST(SimXMLDocument, ObjectFieldsBecomePropertyElements)
{
   GameFolder game;
   // An element must be current before setObjectAttributes is called, as the name and the
   // properties go into it. The call with an unknown object comes second, so the checks below also
   // show that it leaves Hero's data in place.
   runGameScript("new ScriptObject(Hero) { class = \"HeroClass\"; }; $x = new SimXMLDocument(); $x.pushNewElement(\"object\");"
                 "$x.setObjectAttributes(Hero); $x.setObjectAttributes(NoSuchObject);");
   SimXMLDocument* document = nullptr;
   ASSERT_TRUE(Sim::findObject(Con::getVariable("$x"), document));
   TiXmlElement* element = document->getDocument()->firstChildElement("object");
   ASSERT_NE(element, nullptr);
   EXPECT_EQ(*element->attribute("Name"), "Hero");
   // Without this flag the loop would pass even if no property had been written at all.
   bool sawClass = false;
   for (TiXmlElement* property = element->firstChildElement("Property"); property; property = property->nextSiblingElement("Property"))
   {
      EXPECT_NE(property->attribute("type"), nullptr);
      // A field with no value must not produce a property, so empty data is a failure here.
      EXPECT_NE(*property->attribute("data"), "");
      if (*property->attribute("name") == "class")
      {
         sawClass = true;
         EXPECT_EQ(*property->attribute("data"), "HeroClass");
      }
   }
   // When the class field is missing, the whole document is printed with the failure, which shows
   // what was written instead.
   EXPECT_TRUE(sawClass) << printed(*document->getDocument());
   runGameScript("$x.delete(); Hero.delete();");
}
