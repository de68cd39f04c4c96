// scriptInterpreterTest.cpp -- what scripts compute: value kinds, calls, callbacks, packages, limits and defined arithmetic.
#include "console/language/consoleNamespace.h"
#include "console/language/fieldIndexText.h"
#include "console/consoleRegistration.h"
#include "console/language/scriptEval.h"
#include "console/scriptRuntime.h"
#include "consoleCapture.h"
#include "core/stringTable.h"
#include "platform/scriptStop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
   std::string eval(const char* text)
   {
      return Con::evaluate(text, false, nullptr);
   }

   size_t linesSaying(const ConsoleCapture& capture, const std::string& text)
   {
      size_t count = 0;
      for (const ConsoleCapture::Line& line : capture.lines())
         count += line.text == text;
      return count;
   }

   bool sawPrefix(const ConsoleCapture& capture, const std::string& prefix)
   {
      for (const ConsoleCapture::Line& line : capture.lines())
         if (line.text.rfind(prefix, 0) == 0)
            return true;
      return false;
   }
}

ConsoleFunction(scriptTestInt, S32, 1, 2, "([value])") { return argc > 1 ? std::atoi(argv[1]) : 41; }
ConsoleFunction(scriptTestFloat, F32, 1, 1, "()") { return 2.5f; }
ConsoleFunction(scriptTestVoid, void, 1, 1, "()") {}
ConsoleFunction(scriptTestArgc, S32, 1, 0, "(...)") { return argc; }
ConsoleFunction(scriptTestEval, const char*, 2, 2, "(text)") { return Con::evaluate(argv[1]); }
// What a quit signal does, at a known point of a run.
ConsoleFunction(scriptTestRequestStop, void, 1, 1, "()") { Platform::requestScriptStop(); }

TEST(ScriptInterpreter, ValueKindsFollowTheOperators)
{
   ConsoleCapture capture;
   struct Case { const char* text; const char* result; };
   const Case cases[] = {
      { "return 7 / 2;", "3.5" },
      { "return 7.9 % 3;", "1" },
      { "return -7 % 2;", "-1" },
      { "return 5 % 0;", "0" },
      { "return -8 >> 1;", "-4" },
      { "return 6 ^ 3;", "5" },
      { "return 2 && 3;", "3" },
      { "return 0 || 7;", "7" },
      { "return 1.5 && 0.5;", "0" },
      { "return 1 == 1.0;", "1" },
      { "return \"10\" == 10;", "1" },
      { "return \"abc\" $= \"ABC\";", "1" },
      { "return 0.1 + 0.2;", "0.3" },
      { "return 1000000;", "1000000" },
      { "return 1000000.0;", "1e+06" },
      { "return 123456789 * 1;", "1.23457e+08" },
      { "return 0 ? 1 : 0 ? 2 : 3;", "3" },
      { "return 1 ? 2 : 3 ? 4 : 5;", "4" },
      { "return 1 @ 2 SPC 3 TAB 4;", "12 3\t4" },
      { "return !\"\";", "1" },
      { "return ~0;", "-1" },
      { "return 0xFFFFFFFF & 255;", "255" },
      { "return (1 << 63) % -1;", "0" },
      { "return 1 << 64;", "0" },
      { "return 1 << -1;", "0" },
      { "return -8 >> 70;", "-1" },
      { "return (0 / 0) | 0;", "0" },
      { "return (1 / 0) | 0;", "-1" },
      { "$v = 1e300 * 10; return $v;", "inf" },
      { "$f = 0.1; return $f;", "0.1" },
      { "$i = 16777217; return $i;", "16777217" },
      { "$i = 16777217; return $i + 0;", "1.67772e+07" },
      { "$s = \"-1\"; return $s | 0;", "-1" },
      { "%v = \"1 2 3\"; %v.y = 9; return %v;", "" },
      { "$v = \"1 2 3\"; $v.y = 9; return $v @ \"|\" @ $v.z;", "1 9 3|3" },
      { "$w = \"1\"; $w.z = 5; return $w;", "1  5" },
      { "$a[1, 2] = 3; return $a1_2;", "3" },
      { "$n = 5; $n += 2; $n *= 3; $n %= 4; $n <<= 2; return $n;", "4" },
      { "return scriptTestInt() + 1;", "42" },
      { "return scriptTestInt(-5) | 0;", "-5" },
      { "return scriptTestFloat() * 2;", "5" },
      { "return scriptTestFloat() | 0;", "2" },
      { "return scriptTestInt(7) @ \"\";", "7" },
      { "return scriptTestArgc(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23);", "21" },
      { "return strangeFunction(1);", "" },
   };
   for (const Case& c : cases)
      EXPECT_EQ(eval(c.text), c.result) << c.text;
   EXPECT_TRUE(capture.saw("<input> (1): Unable to find function strangeFunction"));
}

TEST(ScriptInterpreter, VoidResultUsedWarns)
{
   ConsoleCapture capture;
   EXPECT_EQ(eval("scriptTestVoid();"), "");
   EXPECT_FALSE(sawPrefix(capture, "<input> (1): Call to scriptTestVoid"));
   EXPECT_EQ(eval("return scriptTestVoid();"), "");
   EXPECT_TRUE(capture.saw("<input> (1): Call to scriptTestVoid in  uses result of void function call."));
}

TEST(ScriptInterpreter, FunctionsBindParametersAndRecurse)
{
   ConsoleCapture capture;
   eval("function sti_add(%a, %b) { return %a + %b; }"
        "function sti_fib(%n) { if (%n < 2) return %n; return sti_fib(%n - 1) + sti_fib(%n - 2); }"
        "function sti_second(%a, %b) { return \"[\" @ %b @ \"]\"; }");
   EXPECT_EQ(eval("return sti_add(2, 3, 4);"), "5");
   EXPECT_EQ(eval("return sti_second(1);"), "[]");
   EXPECT_EQ(eval("return sti_fib(20);"), "6765");
   EXPECT_STREQ(Con::executef(3, "sti_add", "40", "2"), "42");
   // eval text shares the caller's locals.
   EXPECT_EQ(eval("function sti_locals(%x) { scriptTestEval(\"%x = %x * 2;\"); return %x; }"
                  "return sti_locals(21);"), "42");
}

TEST(ScriptInterpreter, TopLevelLocalsOfAFileKeepTheirMeaning)
{
   ConsoleCapture capture;
   auto usageOf = [](const char* name) {
      Namespace::Entry* entry = Namespace::global()->lookup(StringTable::insert(name));
      return std::string(entry && entry->mUsage ? entry->mUsage : "");
   };
   // A statement between a doc comment and a function takes the doc away,
   // a local store as much as any other.
   Con::evaluate("/// sti doc one\n%sti_top = 1;\nfunction sti_undocumented() {}\n"
                 "/// sti doc two\nfunction sti_documented() {}",
                 false, "sti_top.cs");
   EXPECT_EQ(usageOf("sti_undocumented"), "");
   EXPECT_NE(usageOf("sti_documented").find("sti doc two"), std::string::npos);
   // A file's top level runs in a frame of its own; text evaluated in it
   // shares that frame's locals both ways.
   EXPECT_EQ(std::string(Con::evaluate("%a = 2; scriptTestEval(\"%a = %a * 5; %b = 3;\"); return %a @ %b;", false,
                                       "sti_top2.cs")),
             "103");
   EXPECT_EQ(std::string(Con::evaluate("return \"[\" @ %a @ \"]\";", false, "sti_top3.cs")), "[]");
}

TEST(ScriptInterpreter, NestingLimitsFailOnlyTheRunThatGoesTooDeep)
{
   ConsoleCapture capture;
   eval("function sti_down(%n) { if (%n <= 0) return 0; return sti_down(%n - 1) + 1; }"
        "$sti_nest = \"$sti_level++; scriptTestEval($sti_nest);\";");
   // The run past the limit returns "" and every caller goes on: with
   // sti_down, each of the calls that ran adds 1 to that "".
   struct Case
   {
      S32 maxDepth;
      const char* text;
      const char* result;
      const char* message;   // the start of the error, or null for none
   };
   const S32 unlimited = 100000000;
   const Case cases[] = {
      { ScriptEval::DefaultMaxCallDepth, "return sti_down(200000) @ \"|after\";", "1000|after",
        "<input> (1): Script call depth limit of 1000 reached calling sti_down()." },
      { 10, "return sti_down(9);", "9", nullptr },
      { 10, "return sti_down(20);", "10", "<input> (1): Script call depth limit of 10 reached calling sti_down()." },
      // Far more calls than the C++ stack holds: the stack budget ends them.
      { unlimited, "return (sti_down(200000) > 100) @ \"|after\";", "1|after",
        "<input> (1): Script stack limit reached calling sti_down()." },
      // Eval text that evals itself nests top-level runs, counted alike (at
      // top level no frame knows the caller's line).
      { ScriptEval::DefaultMaxCallDepth, "$sti_level = 0; scriptTestEval($sti_nest); return $sti_level;", "1000",
        "<input> (0): Script call depth limit of 1000 reached running script text." },
      { unlimited, "$sti_level = 0; scriptTestEval($sti_nest); return ($sti_level > 100) @ \"|after\";", "1|after",
        "<input> (0): Script stack limit reached running script text." },
   };
   for (const Case& c : cases)
   {
      capture.clear();
      ScriptEval::setMaxCallDepth(c.maxDepth);
      EXPECT_EQ(eval(c.text), c.result) << c.text;
      ScriptEval::setMaxCallDepth(ScriptEval::DefaultMaxCallDepth);
      EXPECT_EQ(sawPrefix(capture, c.message ? c.message : "<input> ("), c.message != nullptr) << c.text;
      EXPECT_EQ(ScriptEval::getCallDepth(), 0u);
      EXPECT_FALSE(ScriptEval::isUnwinding());
   }
   EXPECT_EQ(eval("return 1 + 1;"), "2");
}

TEST(ScriptInterpreter, ASpentLoopBudgetEndsEveryRunOfARecursion)
{
   ConsoleCapture capture;
   // (The loop is in a function of its own: the recursion's calls run in
   // the caller's loop.)
   eval("function sti_forever() { while (true) {} }"
        "function sti_spin(%n)"
        "{ if (%n <= 0) return sti_forever(); %r = sti_spin(%n - 1); $sti_after = %n; return %r; }"
        "function sti_count(%n) { if (%n <= 0) return 0; return sti_count(%n - 1) + 1; }");
   ScriptEval::setLoopBudget(1000);
   alarm(30);   // without the budget the run never ends: the alarm fails the test
   eval("$sti_after = \"\"; $sti_end = sti_spin(5); $sti_end = \"after\";");
   alarm(0);
   ScriptEval::setLoopBudget(0);
   EXPECT_TRUE(capture.saw("Script stopped: loop budget exhausted."));
   // No caller went on past the call, at any depth; the next run runs whole.
   EXPECT_EQ(eval("return $sti_after @ \"|\" @ $sti_end;"), "|");
   EXPECT_EQ(ScriptEval::getCallDepth(), 0u);
   EXPECT_FALSE(ScriptEval::isUnwinding());
   EXPECT_EQ(eval("return sti_count(50);"), "50");
}

TEST(ScriptInterpreter, AStopRequestEndsEveryRunInProgressAndStartsNoOther)
{
   ConsoleCapture capture;
   eval("function sti_stopHere() { scriptTestRequestStop(); while (true) {} }"
        "function sti_stopDeep(%n)"
        "{ if (%n <= 0) return sti_stopHere(); %r = sti_stopDeep(%n - 1); $sti_after = %n; return %r; }"
        "function sti_three() { return 3; }");
   const char* const cases[] = {
      // A loop at the bottom of calls run in the caller's loop.
      "$sti_end = sti_stopDeep(5);",
      // ... and under an engine function that runs script.
      "scriptTestEval(\"sti_stopDeep(2); $sti_after = 9;\");",
      // No loop: the next call stops the run.
      "scriptTestRequestStop(); $sti_end = sti_three();",
   };
   for (const char* text : cases)
   {
      SCOPED_TRACE(text);
      capture.clear();
      eval("$sti_after = \"\"; $sti_end = \"\";");
      alarm(30);   // a loop the request does not stop fails the test
      eval((std::string(text) + " $sti_end = \"after\";").c_str());
      alarm(0);
      EXPECT_EQ(ScriptEval::getCallDepth(), 0u);
      // While the request stands nothing runs (and says nothing); once
      // lifted all runs again.
      EXPECT_EQ(eval("return 1;"), "");
      EXPECT_EQ(linesSaying(capture, "Script stopped: quit signal received."), 1u);
      Platform::liftScriptStop();
      EXPECT_EQ(eval("return $sti_after @ \"|\" @ $sti_end;"), "|");
      EXPECT_FALSE(ScriptEval::isUnwinding());
   }
}

TEST(ScriptInterpreter, AStringStackPastItsLimitStopsTheRunInsteadOfGrowing)
{
   ConsoleCapture capture;
   StringStack& strings = Script::runtime()->strings;
   constexpr U32 limit = 1 << 20;
   strings.setSizeLimit(limit);
   // (What is there already stays usable.)
   const U32 bound = std::max(strings.bufferSize(), limit);
   const std::string message = "Script stopped: the string stack would need ";
   auto reports = [&] {
      int n = 0;
      for (const ConsoleCapture::Line& line : capture.lines())
         n += line.text.rfind(message, 0) == 0;
      return n;
   };

   // A text doubled past the limit is refused (reported once) and the run stops.
   eval("function sti_double(%s) { for (%i = 0; %i < 24; %i++) %s = %s @ %s; $sti_doubled = strlen(%s); return %s; }"
        "$sti_doubled = \"\"; $sti_end = \"\"; $sti_end = strlen(sti_double(\"x\")); $sti_end = \"after\";");
   EXPECT_EQ(reports(), 1);
   EXPECT_LE(strings.bufferSize(), bound);
   EXPECT_EQ(eval("return $sti_doubled @ \"|\" @ $sti_end;"), "|");
   EXPECT_FALSE(ScriptEval::isUnwinding());
   EXPECT_EQ(eval("return strlen(strupr(\"abc\"));"), "3");

   // A result buffer past the limit is refused too, but its caller still
   // gets every byte it asked for, apart from the stack.
   char* apart = strings.allocReturnBuffer(3 * limit);
   std::memset(apart, 'a', 3 * limit + 1);
   EXPECT_LE(strings.bufferSize(), bound);
   EXPECT_EQ(reports(), 2);
   EXPECT_EQ(eval("return getSubStr(\"hello\", 1, 3);"), "ell");

   strings.setSizeLimit(StringStack::DefaultSizeLimit);
}

TEST(ScriptInterpreter, CallSitesFollowPackageChanges)
{
   ConsoleCapture capture;
   eval("function sti_pf() { return \"base\"; }"
        "function sti_callPf() { return sti_pf(); }"
        "package StiPackage { function sti_pf() { return \"pkg+\" @ Parent::sti_pf(); } };");
   EXPECT_EQ(eval("return sti_callPf();"), "base");
   Namespace::activatePackage(StringTable::insert("StiPackage"));
   EXPECT_EQ(eval("return sti_callPf();"), "pkg+base");
   Namespace::deactivatePackage(StringTable::insert("StiPackage"));
   EXPECT_EQ(eval("return sti_callPf();"), "base");
}

TEST(ScriptInterpreter, TaggedLiteralsRegisterOnce)
{
   ConsoleCapture capture;
   eval("function sti_tag() { return 'hello tag'; }");
   std::string first = eval("return sti_tag();");
   std::string second = eval("return sti_tag();");
   ASSERT_FALSE(first.empty());
   EXPECT_EQ(first[0], '\x01');
   EXPECT_EQ(first, second);
}

TEST(ScriptInterpreter, LongTextsKeepEveryByte)
{
   ConsoleCapture capture;
   std::string result = eval("function sti_build() { %s = \"\"; for (%i = 0; %i < 3000; %i++) %s = %s @ \"ab\"; return %s; }"
                             "return sti_build();");
   EXPECT_EQ(result.size(), 6000u);
   std::string arg(5000, 'x');
   EXPECT_EQ(eval(("return \"" + arg + "\" @ \"!\";").c_str()).size(), 5001u);
}

TEST(ScriptInterpreter, SwitchBreakLeavesTheLoop)
{
   ConsoleCapture capture;
   EXPECT_EQ(eval("for ($i = 0; $i < 10; $i++) { switch ($i) { case 3: break; } } return $i;"), "3");
   EXPECT_EQ(eval("$n = 0; switch$ (\"B\") { case \"a\": $n = 1; case \"b\": $n = 2; default: $n = 3; } return $n;"), "2");
}

TEST(ScriptInterpreter, OddTextRunsOrReportsWithoutHarm)
{
   ConsoleCapture capture;
   // 20 KB tokens.
   std::string longName(20000, 'q');
   EXPECT_EQ(eval(("function " + longName + "() { return 7; } return " + longName + "();").c_str()), "7");
   EXPECT_EQ(eval(("$" + longName + " = 5; return $" + longName + ";").c_str()), "5");
   EXPECT_EQ(eval(("return strlen(\"" + std::string(20000, 's') + "\");").c_str()), "20000");
   eval(("return " + std::string(20000, '9') + " + 1;").c_str());
   eval(("return " + std::string(20000, '9') + ".5 + 1;").c_str());

   // A call passes at most 20 arguments: the rest are dropped, and said so.
   capture.clear();
   EXPECT_EQ(eval("function sti_many(%a,%b,%c,%d,%e,%f,%g,%h,%i,%j,%k,%l,%m,%n,%o,%p,%q,%r,%s,%t,%u)"
                  "{ return %a + %t + %u; }"
                  "return sti_many(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21);"),
             "21");
   EXPECT_TRUE(capture.saw("<input> (1): Call to sti_many passes 21 arguments; only the first 20 are taken."));

   // Carriage returns alone end no line, but separate nothing either.
   EXPECT_EQ(eval("$cr = 1;\r$cr = $cr + 1;\rreturn $cr;"), "2");
   capture.clear();
   Con::evaluate("$cr = 1;\r$cr = ;\r", false, "crOnly.cs");
   EXPECT_TRUE(capture.saw("crOnly.cs Line: 1 - parse error"));

   // Unterminated texts and comments report, and what came before still runs.
   capture.clear();
   EXPECT_EQ(eval("$u = 1; echo(\"open text);"), "");
   EXPECT_TRUE(capture.saw("parse error"));
   capture.clear();
   Con::evaluate("$u = 2; /* open comment", false, "open.cs");
   EXPECT_TRUE(capture.saw("open.cs Line: 1 - unexpected end of file found in comment"));
   EXPECT_EQ(eval("return $u;"), "2");
}

TEST(ScriptInterpreter, WarningsNameTheirOwnFileAndLine)
{
   // Positions are remembered between messages: each one still names its own place.
   ConsoleCapture capture;
   const char* text = "for (%i = 0; %i < 2; %i++) sipMissingA();\n\nsipMissingB(); sipMissingA();\n";
   Con::evaluate(text, false, "sipFirst.cs");
   Con::evaluate(text, false, "sipSecond.cs");
   Con::evaluate("sipMissingA();", false, nullptr);
   std::vector<std::string> seen;
   for (const ConsoleCapture::Line& line : capture.lines())
      if (line.text.find("Unable to find function sipMissing") != std::string::npos)
         seen.push_back(line.text);
   const std::vector<std::string> expected = {
      "sipFirst.cs (1): Unable to find function sipMissingA",  "sipFirst.cs (1): Unable to find function sipMissingA",
      "sipFirst.cs (3): Unable to find function sipMissingB",  "sipFirst.cs (3): Unable to find function sipMissingA",
      "sipSecond.cs (1): Unable to find function sipMissingA", "sipSecond.cs (1): Unable to find function sipMissingA",
      "sipSecond.cs (3): Unable to find function sipMissingB", "sipSecond.cs (3): Unable to find function sipMissingA",
      "<input> (1): Unable to find function sipMissingA",
   };
   EXPECT_EQ(seen, expected);
}

// An index register copied or shifted over any other (the previous field's
// index is the current one copied) reads as its source: a count's digits, written
// or not yet, a short text, a long one.
TEST(FieldIndexText, CopiesReadAsTheirSource)
{
   const std::string longText(40, 'q');
   auto make = [&](int kind) {
      FieldIndexText text;
      switch (kind)
      {
         case 0: text.setCount(17); break;
         case 1: text.setCount(123456789012ull); break;
         case 2: text.setCount(99999); text.c_str(); break;   // digits written
         case 3: text = "ab"; break;
         case 4: text = longText.c_str(); break;
         case 5: break;   // empty
      }
      return text;
   };
   const char* expected[] = {"17", "123456789012", "99999", "ab", longText.c_str(), ""};
   for (int from = 0; from < 6; ++from)
      for (int over = 0; over < 6; ++over)
      {
         FieldIndexText source = make(from);
         FieldIndexText copy = make(over);
         copy.c_str();
         copy = source;
         EXPECT_STREQ(source.c_str(), expected[from]) << from << " over " << over;
         EXPECT_STREQ(copy.c_str(), expected[from]) << from << " over " << over;
         EXPECT_EQ(copy.empty(), from == 5);
         // The same through a shift, the source then holding a new count
         // (over a text read before, or one whose count is still pending).
         for (bool readBefore : { true, false })
         {
            FieldIndexText current = make(from);
            FieldIndexText previous = make(over);
            if (readBefore)
               previous.c_str();
            current.shiftInto(previous, 42);
            EXPECT_STREQ(previous.c_str(), expected[from]) << from << " over " << over << " " << readBefore;
            EXPECT_STREQ(current.c_str(), "42") << from << " over " << over << " " << readBefore;
            EXPECT_EQ(previous.empty(), from == 5);
         }
      }
}

// A text set from inside the stack's own buffer, overlapping where it goes
// from either side, reads as the bytes it was taken from (as memmove
// leaves them), at every length around the short copy's word widths.
TEST(StringStack, TextsSetFromTheirOwnBufferKeepTheirBytes)
{
   const std::string source = "0123456789abcdefghijklmnopqrstuv";
   for (U32 length = 0; length <= 20; ++length)
   {
      // Taken from further on (ahead of where it goes).
      StringStack ahead;
      ahead.setText(source.c_str());
      ahead.setText(ahead.getStringValue() + 3, length);
      EXPECT_EQ(std::string(ahead.getStringValue(), ahead.getLength()), source.substr(3, length)) << length;
      // Taken from the text below, running on over where the new one starts.
      StringStack behind;
      behind.setText(source.c_str());
      behind.setText(source.c_str(), 10);
      const char* below = behind.getStringValue();
      behind.advance();
      const char* from = below + 10 - std::min<U32>(length, 10) / 2;
      const std::string expected(from, length);
      behind.setText(from, length);
      EXPECT_EQ(std::string(behind.getStringValue(), behind.getLength()), expected) << length;
   }
}
