// engineTextResultsTest.cpp -- text results of engine functions, methods, bound globals and typed fields read in long script loops leave the string stack as small as one read does; results past its limit are refused.
#include "console/consoleCalls.h"
#include "console/consoleCapture.h"
#include "console/scriptRuntime.h"
#include "core/resourceTestSupport.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
   // Each loop below makes this many calls in one function run: enough for a
   // result of a few bytes kept per call to outgrow the bound many times.
   constexpr int Calls = 200000;
   // What the stack may reach: a few times its first buffer (10 KB).
   constexpr U32 StackBound = 64 * 1024;

   U32 stringStackSize()
   {
      return Script::runtime()->strings.bufferSize();
   }

   int linesStartingWith(const ConsoleCapture& capture, const std::string& start)
   {
      int n = 0;
      for (const ConsoleCapture::Line& line : capture.lines())
         n += line.text.rfind(start, 0) == 0;
      return n;
   }
}

TEST(EngineTextResults, ReclaimedAsTheStatementThatUsedThemEnds)
{
   GameFolder game;
   std::string lines;
   for (int i = 0; i < 50; i++)
      lines += "line " + std::to_string(i) + "\n";
   game.write("game/lines.txt", lines);
   ASSERT_EQ(resourceTest::python("import zipfile\n"
                                  "with zipfile.ZipFile('" + game.path("game/pack.zip") + "', 'w') as z:\n"
                                  "  z.writestr('lines.txt', '" + std::string("one\\ntwo\\n") + "', zipfile.ZIP_DEFLATED)\n"),
             0);
   // A file of one-byte-length strings, as writeString stores them.
   std::string strings;
   for (int i = 0; i < 50; i++)
      strings += std::string(1, char(5)) + "hello";
   game.write("game/strings.bin", strings);
   game.rescan();

   struct Case
   {
      const char* name;
      const char* setUp;     ///< makes %s for the call
      const char* call;
      const char* tearDown;
   };
   // Reading past the end keeps returning "": the call still builds its
   // result each time.
   const Case cases[] = {
      { "FileStreamObject.readLine", "%s = new FileStreamObject(); %s.open(\"~/lines.txt\", \"read\");", "%s.readLine()",
        "%s.delete();" },
      { "FileStreamObject.readString", "%s = new FileStreamObject(); %s.open(\"~/strings.bin\", \"read\");",
        "%s.readString()", "%s.delete();" },
      { "FileStreamObject.readLongString", "%s = new FileStreamObject(); %s.open(\"~/strings.bin\", \"read\");",
        "%s.readLongString(64)", "%s.delete();" },
      { "zip entry readLine", "%z = new ZipObject(); %z.openArchive(\"~/pack.zip\"); %s = %z.openFileForRead(\"lines.txt\");",
        "%s.readLine()", "%z.delete();" },
      { "ZipObject.getFileEntry", "%s = new ZipObject(); %s.openArchive(\"~/pack.zip\");", "%s.getFileEntry(0)",
        "%s.delete();" },
      { "FileObject.readLine", "%s = new FileObject(); %s.openForRead(\"~/lines.txt\");", "%s.readLine()", "%s.delete();" },
      { "FileObject.peekLine", "%s = new FileObject(); %s.openForRead(\"~/lines.txt\");", "%s.peekLine()", "%s.delete();" },
      { "getSubStr", "", "getSubStr(\"hello world\", 2, 3)", "" },
      { "strupr", "", "strupr(\"hello\")", "" },
      { "getWord", "", "getWord(\"one two three\", 1)", "" },
      { "getWords", "", "getWords(\"one two three\", 1)", "" },
      { "strreplace", "", "strreplace(\"one two\", \"o\", \"0\")", "" },
      { "fileBase", "", "fileBase(\"game/lines.txt\")", "" },
      { "VectorAdd", "", "VectorAdd(\"1 2 3\", \"4 5 6\")", "" },
      { "SimObject.getFieldValue", "%s = new ScriptObject() { answer = 42; };", "%s.getFieldValue(\"answer\")",
        "%s.delete();" },
      // Reads that are no call: a global bound to the engine, a typed field.
      { "bound global", "", "$Con::printLevel", "" },
      { "typed field", "%s = new GuiControl();", "%s.extent", "%s.delete();" },
   };
   for (const Case& c : cases)
   {
      std::string script = std::string("function textResultLoop(%n) { ") + c.setUp +
                           " for (%i = 0; %i < %n; %i++) %last = " + c.call + "; " + c.tearDown + " return %last; }" +
                           "return textResultLoop(" + std::to_string(Calls) + ");";
      runGameScript(script);
      EXPECT_LE(stringStackSize(), StackBound) << c.name;
   }
}

// A text result is measured whole before room is taken for it: one longer
// than the string stack may hold is refused (the limit's message, the
// scripts stopped before the result is used) and nothing is allocated for it.
TEST(EngineTextResults, ResultsPastTheStackLimitAreRefusedBeforeAllocating)
{
   ConsoleCapture capture;
   StringStack& strings = Script::runtime()->strings;
   constexpr U32 limit = 1 << 20;
   strings.setSizeLimit(limit);
   const U32 before = std::max(stringStackSize(), limit);
   auto reports = [&] { return linesStartingWith(capture, "Script stopped: the string stack would need "); };

   // Two megabytes made of a kilobyte: a 1 KB text with each byte replaced
   // by 2 KB, and the escaped form of a 300 KB text.
   runGameScript("function resultPastLimit() { %k = \"\"; for (%i = 0; %i < 10; %i++) %k = %k @ %k @ \"a\";"
                 " $replaced = strreplace(%k, \"a\", %k @ %k); }"
                 "$replaced = \"unset\"; resultPastLimit();");
   EXPECT_EQ(std::string(Con::getVariable("$replaced")), "unset");
   EXPECT_EQ(reports(), 1);
   runGameScript("function escapedPastLimit() { %k = \"\\n\"; for (%i = 0; %i < 18; %i++) %k = %k @ %k;"
                 " $escaped = expandEscape(%k); }"
                 "$escaped = \"unset\"; escapedPastLimit();");
   EXPECT_EQ(std::string(Con::getVariable("$escaped")), "unset");
   EXPECT_EQ(reports(), 2);

   // A length past what 32 bits hold is refused the same way, not cut.
   EXPECT_STREQ(Con::copyToReturnBuffer("abc", (std::size_t(1) << 32) + 3), "");
   EXPECT_EQ(Con::allocTextResult(std::size_t(1) << 32), nullptr);
   EXPECT_LE(stringStackSize(), before);

   // Below the limit results are whole.
   EXPECT_EQ(runGameScript("return strreplace(\"a-b-c\", \"-\", \"+\");"), "a+b+c");
   strings.setSizeLimit(StringStack::DefaultSizeLimit);
}

// A run that grew the stack far gives the memory back when it ends, and so
// does one the limit stopped.
TEST(EngineTextResults, AStackGrownByARunShrinksOnceNoScriptRuns)
{
   ConsoleCapture capture;
   runGameScript("function growStack() { %s = \"x\"; for (%i = 0; %i < 22; %i++) %s = %s @ %s; return strlen(%s); }"
                 "$grown = growStack();");
   EXPECT_EQ(std::string(Con::getVariable("$grown")), "4194304");
   EXPECT_LE(stringStackSize(), StackBound);

   StringStack& strings = Script::runtime()->strings;
   strings.setSizeLimit(8 << 20);
   runGameScript("function growPastLimit() { %s = \"x\"; while (true) %s = %s @ %s; } growPastLimit();");
   EXPECT_EQ(linesStartingWith(capture, "Script stopped: the string stack would need "), 1);
   EXPECT_LE(stringStackSize(), StackBound);
   strings.setSizeLimit(StringStack::DefaultSizeLimit);
}
