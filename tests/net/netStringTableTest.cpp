// netStringTableTest.cpp -- tagged strings: references, id reuse, growth, expansion and the tagged-string script functions.
#include "../console/consoleCapture.h"

#include "console/console.h"
#include "net/netStringTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   std::string tagOf(U32 id)
   {
      // A tag is the byte 1 followed by the id in decimal; id 12 gives that byte and then the
      // digits 12.
      return std::string(1, '\x01') + std::to_string(id);
   }
}

TEST(NetStringTable, ReferencesKeepTextsAliveAndFreedIdsComeBackFirst)
{
   NetStringTable table;
   U32 a = table.addString("alpha");
   EXPECT_EQ(table.addString("alpha"), a);
   EXPECT_NE(table.addString("Alpha"), a);   // texts compare case-sensitively
   // Adding alpha twice made two references, so the first removal leaves the text and the second
   // frees the id.
   table.removeString(a);
   EXPECT_STREQ(table.lookupString(a), "alpha");
   table.removeString(a);
   EXPECT_EQ(table.lookupString(a), nullptr);

   U32 b = table.addString("beta");
   U32 c = table.addString("gamma");
   table.removeString(b);
   table.removeString(c);
   EXPECT_EQ(table.addString("delta"), c);   // most recently freed first
   EXPECT_EQ(table.addString("epsilon"), b);
   EXPECT_EQ(table.lookupString(0), nullptr);
   EXPECT_EQ(table.lookupString(100000), nullptr);
   table.removeString(100000);   // outside the table: ignored
}

TEST(NetStringTable, GrowingKeepsEveryId)
{
   NetStringTable table;
   std::vector<U32> ids;
   // The temporary strings passed in die with each call, so the lookups below also prove that the
   // table keeps its own copies.
   for (U32 i = 0; i < 40; i++)
      ids.push_back(table.addString(("text " + std::to_string(i)).c_str()));
   // Forty slots for the texts and one for id 0, which names no text.
   EXPECT_GE(table.getTableSize(), 41u);
   for (U32 i = 0; i < 40; i++)
   {
      EXPECT_EQ(table.lookupString(ids[i]), "text " + std::to_string(i));
      for (U32 j = 0; j < i; j++)
         ASSERT_NE(ids[i], ids[j]);
   }
}

TEST(NetStringTable, ScriptReferenceErrors)
{
   ConsoleCapture capture;
   NetStringTable table;
   U32 id = table.addString("engine only");
   // Passing true removes a script reference. addString made only an engine reference, so there is
   // none to remove: the call warns and the text stays.
   table.removeString(id, true);
   EXPECT_TRUE(capture.saw("removeTaggedString failed!  Ref count is already 0 for string: engine only"));
   EXPECT_STREQ(table.lookupString(id), "engine only");
   table.incStringRefScript(id);
   table.removeString(id);
   EXPECT_STREQ(table.lookupString(id), "engine only");   // the script still holds it
   capture.clear();
   // This was the last reference of either kind, so the text goes. The log was cleared first so
   // that the count below covers only these last two removals.
   table.removeString(id, true);
   EXPECT_EQ(table.lookupString(id), nullptr);
   table.removeString(id, true);   // gone: silent
   EXPECT_EQ(capture.count(), 0u);
}

TEST(NetStringTable, ExpandReplacesArguments)
{
   NetStringTable table;
   U32 id = table.addString("%1 met %2%3 (%9)");
   U32 inner = table.addString("unused");
   std::string taggedArg = tagOf(inner) + " Carol";
   const char* argv[] = { "name", "Ann", taggedArg.c_str() };
   char out[64];
   // %1 is argv[1], so argv[0] is not used as text. %2 loses its leading tag and space, while %3
   // and %9 have no argument and become empty.
   table.expandString(id, out, sizeof(out), 3, argv);
   EXPECT_EQ(std::string(out), tagOf(id) + " Ann met Carol ()");
   // Eight bytes hold seven characters and the terminator. With a one-digit id that is the tag, a
   // space, Ann and another space.
   table.expandString(id, out, 8, 3, argv);
   EXPECT_EQ(std::string(out), (tagOf(id) + " Ann met").substr(0, 7));
   table.expandString(999, out, sizeof(out), 0, nullptr);
   EXPECT_STREQ(out, "<NULL>");
}

TEST(NetStringTable, ScriptFunctions)
{
   ConsoleCapture capture;
   std::string tag = Con::evaluate("return addTaggedString(\"hello %1, you have %2\");");
   ASSERT_EQ(tag[0], '\x01');
   Con::setVariable("$nstTag", tag.c_str());
   EXPECT_STREQ(Con::evaluate("return getTaggedString($nstTag);"), "hello %1, you have %2");
   // Starting at 1 skips the tag byte, so the bare decimal id is accepted too.
   EXPECT_STREQ(Con::evaluate("return getTaggedString(getSubStr($nstTag, 1, 10));"), "hello %1, you have %2");
   EXPECT_STREQ(Con::evaluate("return buildTaggedString($nstTag, \"Bob\", 3);"), "hello Bob, you have 3");
   EXPECT_STREQ(Con::evaluate("return buildTaggedString($nstTag, \"Bob\");"), "hello Bob, you have ");
   // The same text again is the same tag; each add is one script reference.
   EXPECT_EQ(std::string(Con::evaluate("return addTaggedString(\"hello %1, you have %2\");")), tag);
   // Two adds made two script references, so the text outlives this removal and goes with the
   // next.
   Con::evaluate("removeTaggedString($nstTag);");
   EXPECT_STREQ(Con::evaluate("return getTaggedString($nstTag);"), "hello %1, you have %2");
   Con::evaluate("removeTaggedString($nstTag);");
   EXPECT_STREQ(Con::evaluate("return getTaggedString($nstTag);"), "");
   EXPECT_STREQ(Con::evaluate("return buildTaggedString($nstTag, 1);"), "");
   Con::evaluate("removeTaggedString(\"\");");
}

TEST(NetStringTable, TaggedTextsInScriptsTakeTheirIdsFromTheGlobalTable)
{
   ConsoleCapture capture;
   EXPECT_STREQ(Con::evaluate("return getTaggedString('written in a script');"), "written in a script");
   // The console's own numbering stands in without the table and gives way to it again.
   Con::setTaggedStringHook(nullptr);
   std::string own = Con::evaluate("return 'numbered by the console';");
   // The hook is global, so it must be put back before the test ends, or later tests in this
   // process would get the console's numbers.
   Con::setTaggedStringHook(&NetStringTable::addGlobalString);
   EXPECT_EQ(own.substr(0, 1), "\x01");
   EXPECT_STREQ(Con::evaluate("return getTaggedString('numbered by the table');"), "numbered by the table");
}
