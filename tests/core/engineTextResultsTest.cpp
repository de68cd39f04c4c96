// engineTextResultsTest.cpp -- text results of engine functions, methods, bound globals and typed fields read in long script loops leave the string stack as small as one read does.
#include "console/scriptRuntime.h"
#include "core/resourceTestSupport.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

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
