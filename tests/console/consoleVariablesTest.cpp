// consoleVariablesTest.cpp -- variables: values and kinds, table growth, bindings, export, completion.
#include "console/console.h"
#include "console/scriptRuntime.h"
#include "console/language/consoleDictionary.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "consoleCapture.h"
#include "support/fileBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
   // The table keeps names with their "$", so it must be given here, while the Con functions also
   // take names without it. A lookup does not create the entry: an unset name gives null.
   Dictionary::Entry* global(const char* name)
   {
      return Script::runtime()->eval.globalVars.lookup(StringTable::insert(name));
   }
}

TEST(ConsoleVariables, TextAndNumberKinds)
{
   ConsoleCapture capture;
   Con::setFloatVariable("varTest::f", 0.1f);
   EXPECT_STREQ(Con::getVariable("varTest::f"), "0.1");
   EXPECT_EQ(Con::getIntVariable("varTest::f"), 0);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("$varTest::F"), 0.1f);   // one name whatever the case

   Dictionary::Entry* e = global("$varTest::kinds");
   EXPECT_EQ(e, nullptr);
   e = Script::runtime()->eval.globalVars.add(StringTable::insert("$varTest::kinds"));
   e->setIntValue(7);
   EXPECT_EQ(e->type, Dictionary::Entry::TypeInternalInt);
   EXPECT_STREQ(e->getStringValue(), "7");
   EXPECT_FLOAT_EQ(e->getFloatValue(), 7.0f);
   e->setFloatValue(-2.75f);
   // The conversion cuts towards zero, so -2.75 gives -2, not -3.
   EXPECT_EQ(e->getIntValue(), -2);
   EXPECT_STREQ(e->getStringValue(), "-2.75");
   e->setFloatValue(1e20f);   // saturates instead of overflowing the integer
   EXPECT_EQ(e->getIntValue(), 0x7FFFFFFF);

   // A text of 300 digits stays whole; its cached numbers are 0.
   std::string digits(300, '7');
   e->setStringValue(digits.c_str());
   EXPECT_EQ(std::string(e->getStringValue()), digits);
   EXPECT_EQ(e->getIntValue(), 0);
   EXPECT_EQ(e->getFloatValue(), 0.0f);
   e->setStringValue("12abc");
   EXPECT_EQ(e->getIntValue(), 12);
   // Text buffers are sized in steps of 16 bytes: 300 digits and the terminator take 301 bytes,
   // which needs a buffer of at least 304.
   EXPECT_EQ(e->bufferLen % 16, 0u);

   // Junk reads as 0, never as NaN; the text a float prints for infinity
   // reads back as it, the whole number being the nearest limit.
   for (const char* junk : {"nan", "Infantry", "0x1A"})
   {
      e->setStringValue(junk);
      EXPECT_EQ(e->getFloatValue(), 0.0f) << junk;
   }
   e->setStringValue("inf");
   EXPECT_EQ(e->getFloatValue(), HUGE_VALF);
   EXPECT_EQ(e->getIntValue(), 2147483647);
   e->setStringValue("-INF");
   EXPECT_EQ(e->getFloatValue(), -HUGE_VALF);
   EXPECT_EQ(e->getIntValue(), -2147483647 - 1);

   EXPECT_EQ(Con::getIntVariable("varTest::missing", 42), 42);
   Con::setBoolVariable("varTest::b", true);
   EXPECT_STREQ(Con::getVariable("varTest::b"), "1");
   EXPECT_TRUE(Con::getBoolVariable("varTest::b"));
}

TEST(ConsoleVariables, UndefinedReadsWarnOnlyWhenAsked)
{
   ConsoleCapture capture;
   EXPECT_STREQ(Con::getVariable("varTest::neverSet"), "");
   EXPECT_EQ(capture.count(), 0u);
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   EXPECT_STREQ(Con::getVariable("varTest::neverSet"), "");
   // Switched off again at once, since the setting is global and would add warnings to tests that
   // count printed lines.
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   EXPECT_TRUE(capture.saw(" *** Accessed undefined variable '$varTest::neverSet'"));
}

TEST(ConsoleVariables, TableGrowsFrom15To59Buckets)
{
   ConsoleCapture capture;
   Dictionary dict(&Script::runtime()->eval);
   char name[32];
   for (int i = 0; i < 30; ++i)
   {
      std::snprintf(name, sizeof(name), "%%grow%d", i);
      dict.setVariable(StringTable::insert(name), "x");
   }
   // Thirty entries in 15 buckets are two per bucket on average, which is still allowed; the 31st
   // goes past that and triggers the growth to 59.
   EXPECT_EQ(dict.getBucketCount(), 15);
   dict.setVariable(StringTable::insert("%grow30"), "x");
   EXPECT_EQ(dict.getBucketCount(), 59);
   EXPECT_EQ(dict.getCount(), 31);
   for (int i = 0; i <= 30; ++i)
   {
      // The upper-case spelling leads to the same interned names, and finding all 31 shows that
      // none was lost when the table grew.
      std::snprintf(name, sizeof(name), "%%GROW%d", i);
      EXPECT_NE(dict.lookup(StringTable::insert(name)), nullptr) << name;
   }
   dict.reset();
   EXPECT_EQ(dict.getBucketCount(), 15);
   EXPECT_EQ(dict.getCount(), 0);
}

TEST(ConsoleVariables, ManyGlobalsMadeRemovedAndMadeAgain)
{
   // Entries are reused after removal (spares first, then freed pieces)
   // and every variable keeps its own value throughout.
   ConsoleCapture capture;
   Dictionary& globals = Script::runtime()->eval.globalVars;
   const int count = 3000;
   auto nameOf = [](int i) { return StringTable::insert(("$manyTest" + std::to_string(i)).c_str()); };
   // A failed ASSERT returns from this lambda only, so the test body goes on after it. Each
   // variable holds its index times 7, a different value for each, so a mixed-up entry shows.
   auto check = [&](int from, int step) {
      for (int i = from; i < count; i += step)
         ASSERT_STREQ(globals.getVariable(nameOf(i)), std::to_string(i * 7).c_str()) << i;
   };
   for (int i = 0; i < count; ++i)
      Con::setIntVariable(("manyTest" + std::to_string(i)).c_str(), i * 7);
   check(0, 1);
   for (int i = 1; i < count; i += 2)
      EXPECT_TRUE(Con::removeVariable(("manyTest" + std::to_string(i)).c_str()));
   check(0, 2);
   EXPECT_EQ(globals.lookup(nameOf(1)), nullptr);
   // The pattern covers the even numbers still present whose first digit is 1, such as 10, 100 and
   // 1998.
   globals.deleteVariables("$manyTest1*");
   EXPECT_EQ(globals.lookup(nameOf(100)), nullptr);
   // Refills exactly what the two removals took out: 7 is odd and 100 starts with 1, but 200 was
   // not removed, and its value 1400 must have survived from the first loop.
   for (int i = 0; i < count; ++i)
      if (i % 2 || std::to_string(i)[0] == '1')
         Con::setIntVariable(("manyTest" + std::to_string(i)).c_str(), i * 7);
   check(0, 1);
   globals.deleteVariables("$manyTest*");
   EXPECT_EQ(globals.lookup(nameOf(0)), nullptr);
   EXPECT_STREQ(Con::getVariable("manyTest2999"), "");
}

TEST(ConsoleVariables, FramesAndFrameReferences)
{
   ConsoleCapture capture;
   Script::runtime()->eval.pushFrame(StringTable::insert("outer"), nullptr);
   Con::setLocalVariable("x", "outer value");
   // Index 0 means the "outer" frame only if the stack was empty before this test. The new frame
   // shares that frame's variables, so %y written through it remains after it is popped.
   Script::runtime()->eval.pushFrameRef(0);
   EXPECT_STREQ(Script::runtime()->eval.getCurrentFrame()->getVariable(StringTable::insert("%x")), "outer value");
   Script::runtime()->eval.getCurrentFrame()->setVariable(StringTable::insert("%y"), "shared");
   Script::runtime()->eval.popFrame();
   EXPECT_STREQ(Script::runtime()->eval.getCurrentFrame()->getVariable(StringTable::insert("%y")), "shared");
   Script::runtime()->eval.popFrame();
   // Each push must be matched by a pop, or frame 0 in a later test would be one left over from
   // here.
   EXPECT_EQ(Script::runtime()->eval.getStackDepth(), 0u);
}

TEST(ConsoleVariables, BoundVariablesReadAndWriteProgramMemory)
{
   ConsoleCapture capture;
   // Static because the bindings are not removed at the end of the test: the console keeps these
   // addresses, and locals would leave them dangling.
   static S32 boundInt = 5;
   static F32 boundFloat = 0.25f;
   static bool boundBool = false;
   Con::addVariable("varTest::boundInt", TypeS32, &boundInt);
   Con::addVariable("varTest::boundFloat", TypeF32, &boundFloat);
   Con::addVariable("varTest::boundBool", TypeBool, &boundBool);

   EXPECT_STREQ(Con::getVariable("varTest::boundInt"), "5");
   Con::setVariable("varTest::boundInt", "12");
   EXPECT_EQ(boundInt, 12);
   Con::setFloatVariable("varTest::boundInt", 3.9f);   // "%g" through the int type
   EXPECT_EQ(boundInt, 3);
   global("$varTest::boundInt")->setIntValue(-4);
   EXPECT_EQ(boundInt, -4);
   EXPECT_FLOAT_EQ(global("$varTest::boundInt")->getFloatValue(), -4.0f);

   global("$varTest::boundFloat")->setFloatValue(1.5f);
   EXPECT_FLOAT_EQ(boundFloat, 1.5f);
   EXPECT_EQ(global("$varTest::boundFloat")->getIntValue(), 1);

   Con::setVariable("varTest::boundBool", "TRUE");
   EXPECT_TRUE(boundBool);
   EXPECT_STREQ(Con::getVariable("varTest::boundBool"), "1");

   // The console's own bindings.
   EXPECT_STREQ(Con::getVariable("$Con::Prompt"), "% ");
   EXPECT_STREQ(Con::getVariable("Con::printLevel"), "10");
}

TEST(ConsoleVariables, ExportSortedIgnoringCaseWithEscapesAndCrLf)
{
   ConsoleCapture capture;
   Con::setVariable("exportTest::b", "1");
   // Con::setIntVariable stores the number as text, so it is exported in quotes, while an entry
   // set with setIntValue keeps its number kind and is exported bare. A and c both hold 3 and show
   // the difference.
   Con::setIntVariable("exportTest::A", 3);
   Script::runtime()->eval.globalVars.add(StringTable::insert("$exportTest::c"))->setIntValue(3);
   Script::runtime()->eval.globalVars.add(StringTable::insert("$exportTest::d"))->setFloatValue(0.5f);
   // The value holds quotes, a tab and a final backslash; written without an escape, that
   // backslash would swallow the closing quote of the exported line.
   Con::setVariable("exportTest::e", "say \"hi\"\tnow\\");
   std::string longValue(3000, 'v');   // longer than any fixed line buffer
   Con::setVariable("exportTest::long", longValue.c_str());

   std::filesystem::path file = std::filesystem::temp_directory_path() / "ombrastel_export_test.cs";
   Script::runtime()->eval.globalVars.exportVariables("$exportTest::*", file.c_str(), false);
   std::string expected = "$exportTest::A = \"3\";\r\n"
                          "$exportTest::b = \"1\";\r\n"
                          "$exportTest::c = 3;\r\n"
                          "$exportTest::d = 0.5;\r\n"
                          "$exportTest::e = \"say \\\"hi\\\"\\tnow\\\\\";\r\n"
                          "$exportTest::long = \"" + longValue + "\";\r\n";
   EXPECT_EQ(readFileBytes(file.string()), expected);

   // Appending adds after the existing lines.
   Script::runtime()->eval.globalVars.exportVariables("$exportTest::c", file.c_str(), true);
   EXPECT_EQ(readFileBytes(file.string()), expected + "$exportTest::c = 3;\r\n");
   std::filesystem::remove(file);

   // Without a file each line is printed, without a line end.
   capture.clear();
   Script::runtime()->eval.globalVars.exportVariables("$exportTest::?", nullptr, false);
   // The "?" stands for a single character, so the name ending in "long" is left out and A, b, c,
   // d and e give five lines. Asserted because the third line is read next.
   ASSERT_EQ(capture.count(), 5u);
   EXPECT_EQ(ConsoleCapture::lines()[2].text, "$exportTest::c = 3;");

   Script::runtime()->eval.globalVars.deleteVariables("$EXPORTTEST::*");
   EXPECT_EQ(global("$exportTest::long"), nullptr);
   EXPECT_EQ(global("$exportTest::A"), nullptr);
}

TEST(ConsoleVariables, SecretAndOptionalBindingsInExport)
{
   ConsoleCapture capture;
   static S32 pin = 1234;
   static S32 otherPin = 99;
   static const char* optionalText = nullptr;
   Con::addSecretVariable("flagTest::pin", TypeS32, &pin);
   Con::addOptionalVariable("flagTest::opt", TypeString, &optionalText);
   Con::setVariable("flagTest::plain", "");
   // Starts from a cleared capture and ends each line with a bar, so one comparison checks the
   // content, number and order of the exported lines.
   auto exported = [&] {
      capture.clear();
      Script::runtime()->eval.globalVars.exportVariables("$flagTest::*", nullptr, false);
      std::string lines;
      for (const auto& line : ConsoleCapture::lines())
         lines += line.text + "|";
      return lines;
   };
   // A secret is never written; an optional binding only while it reads something.
   EXPECT_EQ(exported(), "$flagTest::plain = \"\";|");
   // The optional text started as null, which reads as empty, so it was left out above; the plain
   // variable was written although it is empty too.
   Con::setVariable("flagTest::opt", "on");
   EXPECT_EQ(exported(), "$flagTest::opt = \"on\";|$flagTest::plain = \"\";|");

   // A binding made again keeps its flags; values still reach the memory.
   Con::addVariable("flagTest::pin", TypeS32, &otherPin);
   Con::setVariable("flagTest::pin", "7");
   // The second binding moved the name to otherPin, so pin keeps 1234. The secret flag stayed, as
   // the export below still leaves the name out.
   EXPECT_EQ(otherPin, 7);
   EXPECT_EQ(pin, 1234);
   Con::setVariable("flagTest::opt", "");
   EXPECT_EQ(exported(), "$flagTest::plain = \"\";|");

   // Entries of removed bindings come back as plain variables, flags gone.
   Script::runtime()->eval.globalVars.deleteVariables("$flagTest::*");
   // Both values are empty on purpose: a leftover optional flag would hide opt and a leftover
   // secret flag would hide pin, so seeing both lines proves that the flags were cleared.
   Con::setVariable("flagTest::pin", "");
   Con::setVariable("flagTest::opt", "");
   EXPECT_EQ(exported(), "$flagTest::opt = \"\";|$flagTest::pin = \"\";|");
   Script::runtime()->eval.globalVars.deleteVariables("$flagTest::*");
}

TEST(ConsoleVariables, ExportToAnUnwritablePathReportsIt)
{
   ConsoleCapture capture;
   Con::setVariable("exportFail::x", "1");
   Script::runtime()->eval.globalVars.exportVariables("$exportFail::*", "/nonexistent-folder/prefs.cs", false);
   EXPECT_TRUE(capture.saw("Unable to open file '/nonexistent-folder/prefs.cs for writing."));
}

TEST(ConsoleVariables, TabCompletionCyclesGlobalsInOrder)
{
   ConsoleCapture capture;
   // Set out of alphabetical order, so the cycle below must come from sorting the candidates, not
   // from the order in which they were made.
   Con::setVariable("tabTestBeta", "1");
   Con::setVariable("TABTESTalpha", "1");
   Con::setVariable("tabTestGamma", "1");

   char line[256] = "echo($tabt";
   U32 cursor = U32(std::strlen(line));
   // Only the word from "$" to the cursor is replaced, so "echo(" stays, and the typed letters
   // take on the variable's own case. The returned cursor has to be passed to the next call.
   cursor = Con::tabComplete(line, cursor, sizeof(line), true);
   EXPECT_STREQ(line, "echo($TABTESTalpha");
   EXPECT_EQ(cursor, std::strlen(line));
   // The line now holds a whole name, yet the next candidate, $tabTestBeta, does not begin with
   // it. The typed start "$tabt" is therefore remembered between calls, and the result depends on
   // the calls before.
   cursor = Con::tabComplete(line, cursor, sizeof(line), true);
   EXPECT_STREQ(line, "echo($tabTestBeta");
   cursor = Con::tabComplete(line, cursor, sizeof(line), true);
   EXPECT_STREQ(line, "echo($tabTestGamma");
   U32 last = cursor;
   cursor = Con::tabComplete(line, cursor, sizeof(line), true);   // past the last: unchanged
   EXPECT_STREQ(line, "echo($tabTestGamma");
   EXPECT_EQ(cursor, last);
   cursor = Con::tabComplete(line, cursor, sizeof(line), false);
   EXPECT_STREQ(line, "echo($tabTestBeta");

   // A fresh word completing backward starts from the greatest candidate.
   char line2[256] = "$tabt";
   // The 5 is the length of "$tabt". The cycle left over from the first line must not carry on
   // here: one step back from $tabTestBeta would give $TABTESTalpha instead.
   Con::tabComplete(line2, 5, sizeof(line2), false);
   EXPECT_STREQ(line2, "$tabTestGamma");

   char empty[8] = "";
   // With nothing typed there is no word to complete, and the cursor stays at 0.
   EXPECT_EQ(Con::tabComplete(empty, 0, sizeof(empty), true), 0u);
}
