// textAppendTest.cpp -- which `v = v @ ...;` statements append in place, and that a text built by appends is copied a few times in all.
#include "console/console.h"
#include "console/language/codeBlock.h"
#include "console/language/consoleDictionary.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // The listing of a function f(%t, %c, %y) with body, fused as on its first call.
   std::string fusedListing(const std::string& body)
   {
      CodeBlock block;
      EXPECT_TRUE(block.compileInMemory(("function f(%t, %c, %y) { " + body + " }").c_str(), "append.cs"));
      block.prepareFunctionOnce(1);
      return block.disassemble();
   }
}

// Only a statement whose added part works numbers and the texts above the
// variable's, changes nothing and runs nothing, appends in place.
TEST(TextAppend, OnlyStatementsThatCannotTouchTheVariableAppendInPlace)
{
   ConsoleCapture capture;
   struct Case
   {
      const char* body;
      const char* begin;   // the begin's opcode, null for none
   } cases[] = {
      { "%t = %t @ \"x\" @ %c @ (%c * 37) % 10;", "BeginTextAppend" },
      { "%t = %t SPC %c TAB 1.5 NL \"!\";", "BeginTextAppendWithChar" },
      { "%t = %t @ %t @ $a[%c] @ (%y $= \"z\");", "BeginTextAppend" },
      { "$g = $g @ %c;", "BeginTextAppend" },
      { "%t = %t @ (%t = \"y\");", nullptr },
      { "%t = %t @ %c++;", nullptr },
      { "%t = %t @ strlen(%c);", nullptr },
      { "%t = %t @ (%c ? 1 : 2);", nullptr },
      { "%y = (%t = %t @ \"x\");", nullptr },
      { "%t = %y @ %t;", nullptr },
      { "%t = %t @ %c.name;", nullptr },
   };
   for (const Case& c : cases)
   {
      std::string listing = fusedListing(c.body);
      SCOPED_TRACE(std::string(c.body) + "\n" + listing);
      bool begun = listing.find(" BeginTextAppend ") != std::string::npos ||
                   listing.find(" BeginTextAppendWithChar ") != std::string::npos;
      EXPECT_EQ(begun, c.begin != nullptr);
      EXPECT_EQ(listing.find(" EndTextAppend ") != std::string::npos, c.begin != nullptr);
      if (c.begin)
      {
         EXPECT_NE(listing.find(std::string(" ") + c.begin + " "), std::string::npos);
      }
   }
}

// Appending a character at a time, a long text is moved to a bigger buffer
// a few times in all, not once every few appends.
TEST(TextAppend, ATextBuiltByAppendsIsReallocatedLogarithmically)
{
   ConsoleCapture capture;
   Con::evaluate("function tap_grow(%n) { %t = \"\"; for (%i = 0; %i < %n; %i++) %t = %t @ \"x\"; return strlen(%t); }"
                 "$tapGlobal = \"\"; function tap_growGlobal(%n) { for (%i = 0; %i < %n; %i++) $tapGlobal = $tapGlobal @ \"y\"; }");
   EXPECT_EQ(std::string(Con::evaluate("return tap_grow(10);")), "10");
   const U64 before = Dictionary::Entry::sLargeBuffers;
   EXPECT_EQ(std::string(Con::evaluate("return tap_grow(20000);")), "20000");
   Con::evaluate("tap_growGlobal(20000);");
   EXPECT_EQ(std::string(Con::evaluate("return strlen($tapGlobal);")), "20000");
   EXPECT_LE(Dictionary::Entry::sLargeBuffers - before, 40u);
}
