// scriptCompilerTest.cpp -- code shapes, constant pools and the compiled file format, and the checks on loading a file.
#include "console/language/codeBlock.h"
#include "console/language/compiler.h"
#include "console/language/fusedOps.h"
#include "console/language/scriptEval.h"
#include "console/language/scriptOps.h"
#include "compiledBytes.h"
#include "consoleCapture.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "simTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
   std::vector<U8> compileBytes(const char* text)
   {
      std::vector<U8> bytes;
      EXPECT_TRUE(CodeBlock::compileToBuffer("test.cs", text, bytes)) << text;
      return bytes;
   }

   // Offsets of the parts of a compiled file.
   struct Layout
   {
      U32 globalText, functionText, globalFloats, functionFloats, codeSize, lines;
      std::size_t codeAt;
   };

   Layout layoutOf(const std::vector<U8>& b)
   {
      Layout l{};
      std::size_t at = 4;
      l.globalText = u32At(b, at);
      at += 4 + l.globalText;
      l.functionText = u32At(b, at);
      at += 4 + l.functionText;
      l.globalFloats = u32At(b, at);
      at += 4 + 8 * l.globalFloats;
      l.functionFloats = u32At(b, at);
      at += 4 + 8 * l.functionFloats;
      l.codeSize = u32At(b, at);
      l.lines = u32At(b, at + 4);
      l.codeAt = at + 8;
      return l;
   }

   // Loads bytes (version word included) into a new block; null when refused.
   CodeBlock* load(const std::vector<U8>& bytes, const char* name = "loaded.cs")
   {
      CodeBlock* block = new CodeBlock();
      if (bytes.size() < 4 || !block->readFromMemory(StringTable::insert(name), bytes.data() + 4, U32(bytes.size() - 4)))
      {
         delete block;
         return nullptr;
      }
      return block;
   }
}

TEST(ScriptCompiler, EmptyScriptIsOneReturn)
{
   std::vector<U8> b = compileBytes("");
   EXPECT_EQ(u32At(b, 0), 41u);
   Layout l = layoutOf(b);
   EXPECT_EQ(l.codeSize, 1u);
   EXPECT_EQ(l.lines, 0u);
   EXPECT_EQ(b[l.codeAt], U8(OP_Return));
}

TEST(ScriptCompiler, WordsBelow255TakeOneByte)
{
   // $x = 254; -> PushInt 254, SelectVariableForWrite $x, StoreVariableInt, IntToNothing, Return
   std::vector<U8> small = compileBytes("$x = 254;");
   Layout l = layoutOf(small);
   ASSERT_EQ(l.codeSize, 7u);
   EXPECT_EQ(small[l.codeAt], U8(OP_PushInt));
   EXPECT_EQ(small[l.codeAt + 1], 254);
   std::vector<U8> big = compileBytes("$x = 255;");
   Layout lb = layoutOf(big);
   EXPECT_EQ(big[lb.codeAt + 1], 0xFF);
   EXPECT_EQ(u32At(big, lb.codeAt + 2), 255u);
   EXPECT_EQ(big.size(), small.size() + 4);
}

TEST(ScriptCompiler, PoolsKeepOneCopyPerScope)
{
   std::vector<U8> b = compileBytes("function a() { return \"same\"; } function b() { return \"same\"; } $x = \"same\";");
   Layout l = layoutOf(b);
   auto count = [&](std::size_t start, U32 size) {
      std::string pool(reinterpret_cast<const char*>(b.data() + start), size);
      S32 n = 0;
      for (std::size_t at = 0; (at = pool.find("same", at)) != std::string::npos; at++)
         n++;
      return n;
   };
   EXPECT_EQ(count(8, l.globalText), 1);
   EXPECT_EQ(count(8 + l.globalText + 4, l.functionText), 1);

   // A tagged text takes at least 7 bytes.
   std::vector<U8> t = compileBytes("$x = 'a';");
   EXPECT_GE(layoutOf(t).globalText, 7u + 3u);
}

TEST(ScriptCompiler, ForInitConcatenationSizesAgree)
{
   ConsoleCapture capture;
   std::vector<U8> b = compileBytes("for (\"a\" @ \"b\"; 0;) {}");
   EXPECT_FALSE(capture.saw("CodeBlock::compile - precompile size mismatch, a precompile/compile function pair is probably mismatched."));
   EXPECT_EQ(layoutOf(b).codeSize, 15u);
}

TEST(ScriptCompiler, CompiledFileLoadsAndRuns)
{
   ConsoleCapture capture;
   std::vector<U8> b = compileBytes("function twice(%v) { return %v * 2; } $compiledResult = twice(21) @ 'tagged';");
   CodeBlock* block = load(b);
   ASSERT_TRUE(block);
   block->exec(0, nullptr, nullptr, 0, nullptr, false, nullptr, 0);
   std::string result = Con::getVariable("$compiledResult");
   EXPECT_EQ(result.substr(0, 3), "42\x01");
}

// Opcode numbers are what compiled files hold: a row moved in the opcode
// list must fail here, not mis-run every file compiled before it.
TEST(ScriptCompiler, FileOpcodesKeepTheirNumbers)
{
   const char* const fileOps =
      "DeclareFunction CreateObject AddObject EndObject JumpIfFloatZero JumpIfIntZero JumpIfFloatNonZero "
      "JumpIfIntNonZero JumpIfIntZeroKeep JumpIfIntNonZeroKeep Jump Return FloatEqual FloatGreater "
      "FloatGreaterEqual FloatLess FloatLessEqual FloatNotEqual IntXor IntRemainder IntBitAnd IntBitOr "
      "IntLogicalNot FloatLogicalNot IntComplement IntShiftRight IntShiftLeft IntLogicalAnd IntLogicalOr "
      "FloatAdd FloatSubtract FloatMultiply FloatDivide FloatNegate SelectVariable SelectVariableForWrite "
      "SelectVariableByText SelectVariableByTextForWrite LoadVariableInt LoadVariableFloat LoadVariableText "
      "StoreVariableInt StoreVariableFloat StoreVariableText SelectObjectByText SelectNewObject "
      "FindChildByInternalName SelectField SelectFieldIndex LoadFieldInt LoadFieldFloat LoadFieldText "
      "StoreFieldInt StoreFieldFloat StoreFieldText TextToInt TextToFloat TextToNothing FloatToInt FloatToText "
      "FloatToNothing IntToFloat IntToText IntToNothing PushInt PushFloat PushTaggedText PushText PushDocText "
      "PushIdentifier CallResolve Call TextAdvance TextAdvanceWithChar TextAdvanceWithUnderscore "
      "TextAdvanceWithNul TextRewind TextTerminateRewind TextCompare ArgumentPush ArgumentFramePush "
      "Breakpoint NoConversion";
   std::istringstream names(fileOps);
   U32 op = 0;
   for (std::string name; names >> name; op++)
      EXPECT_STREQ(scriptOpName(op), name.c_str()) << "opcode " << op;
   EXPECT_EQ(op, U32(OP_NoConversion) + 1);

   struct Operands { U32 op; S32 count; };
   for (Operands c : { Operands{ OP_DeclareFunction, 6 }, Operands{ OP_CreateObject, 5 }, Operands{ OP_Jump, 1 },
                       Operands{ OP_Return, 0 }, Operands{ OP_Call, 3 }, Operands{ OP_TextAdvanceWithChar, 1 },
                       Operands{ OP_NoConversion, -1 }, Operands{ OP_FusedFirst, -1 } })
      EXPECT_EQ(scriptOpOperandCount(c.op), c.count) << scriptOpName(c.op);
   EXPECT_STREQ(scriptOpName(OP_FusedFirst), "LoadLocalInt");
   EXPECT_EQ(scriptOpName(OP_FusedEnd), nullptr);
}

// golden.cs.dso was compiled by an earlier build from golden.cs beside it.
TEST_F(SimTest, GoldenCompiledFileStillRuns)
{
   std::ifstream in(OMBRASTEL_TEST_DATA "/golden.cs.dso", std::ios::binary);
   std::vector<U8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   ASSERT_GT(bytes.size(), 4u);
   EXPECT_EQ(u32At(bytes, 0), DSOVersion);
   CodeBlock* block = load(bytes, "golden.cs");
   ASSERT_TRUE(block);
   block->exec(0, nullptr, nullptr, 0, nullptr, false, nullptr, -1);
   EXPECT_EQ(std::string(Con::getVariable("$goldenBefore")), "5");
   EXPECT_EQ(std::string(Con::getVariable("$goldenAfter")), "50");
   EXPECT_EQ(std::string(Con::getVariable("$goldenResult")),
             " x x2 x|2.5|8|2|24.5|8011|a\tb\ncd e_|10|lbl/5/more|1|otherhitbig|lbl 1 9 3 2");
}

// One line may chain an operator, a field or a method call hundreds of
// thousands of times: each nests its first operand once more.  Such code
// is written without recursion, and runs.
TEST_F(SimTest, LongChainsCompileAndRun)
{
   constexpr int Terms = 100000;
   auto repeat = [](const char* part) {
      std::string text;
      for (int i = 1; i < Terms; i++)
         text += part;
      return text;
   };
   eval("new ScriptObject(ChainTest) { x = \"ChainTest\"; }; function ChainTest::f(%this) { return %this; }");
   struct Case
   {
      std::string text;
      const char* result;
   };
   const Case cases[] = {
      { "$chain = strlen(1" + repeat(" @ 1") + ");", "100000" },
      { "$chain = strlen(1" + repeat(" SPC 1") + ");", "199999" },
      { "$chain = 1" + repeat(" + 1") + ";", "100000" },
      { "$chain = 1" + repeat(" && 1") + ";", "1" },
      { "$chain = 1" + repeat(" | 2") + ";", "3" },
      { "$chain = 1" + repeat(" $= 1") + ";", "1" },
      { "$chain = 0" + repeat(" ? 1 : 0") + ";", "0" },
      { "$chainAt[1" + repeat(", 1") + "] = 5; $chain = $chainAt[1" + repeat(", 1") + "];", "5" },
      { "$chain = ChainTest" + repeat(".x") + ";", "ChainTest" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text.substr(0, 40));
      Con::setVariable("$chain", "");
      eval(c.text.c_str());
      EXPECT_EQ(std::string(Con::getVariable("$chain")), c.result);
   }
   // (Run, each call of a method chain holds its argument frame open until
   // the calls inside it return: compiled only.)
   std::vector<U8> bytes;
   EXPECT_TRUE(CodeBlock::compileToBuffer("test.cs", ("$chain = ChainTest" + repeat(".f()") + ";").c_str(), bytes));
   EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

TEST(ScriptCompiler, IdentifierOutsideThePoolBecomesEmpty)
{
   std::vector<U8> b = compileBytes("$q = 1;");
   // The last identifier entry's offset is the last 12 bytes: offset, count 1, position.
   std::size_t at = b.size() - 12;
   b[at] = 0xF0;
   b[at + 1] = 0xFF;
   CodeBlock* block = load(b);
   ASSERT_TRUE(block);
   // The SelectVariableForWrite operand now names "".
   EXPECT_STREQ(reinterpret_cast<const char*>(block->code[3]), "");
   delete block;
}

TEST(ScriptCompiler, DamagedFilesAreRefused)
{
   ConsoleCapture capture;
   std::vector<U8> good = compileBytes(
      "function f(%a) { if (%a) return \"x\" @ 1.5; for (%i = 0; %i < 3; %i++) { %a = %a + %i; } return %a; }"
      "$r = f(1);");
   std::unique_ptr<CodeBlock> loaded(load(good));
   ASSERT_TRUE(loaded);

   // Every truncation is refused.
   for (std::size_t n = 4; n < good.size(); n++)
   {
      std::vector<U8> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
      CodeBlock* block = load(cut);
      EXPECT_EQ(block, nullptr) << "truncated at " << n;
      delete block;
   }

   // Single-byte damage anywhere either loads a block that passes the checks
   // or is refused; running what loads must not crash.
   for (std::size_t i = 4; i < good.size(); i++)
   {
      for (U8 v : { U8(0), U8(0x7F), U8(0xFF) })
      {
         std::vector<U8> bad = good;
         bad[i] = v;
         CodeBlock* block = load(bad);
         if (block)
            block->exec(0, nullptr, nullptr, 0, nullptr, true, nullptr, 0);
      }
   }
   bool warned = false;
   for (const ConsoleCapture::Line& line : capture.lines())
      warned = warned || line.text.rfind("CodeBlock::read - bad compiled file loaded.cs: ", 0) == 0;
   EXPECT_TRUE(warned);
}

TEST(ScriptCompiler, EveryBackwardJumpOfALoadedFileCountsAgainstTheLoopBudget)
{
   ConsoleCapture capture;
   // A file may point the end of a declaration or the failure exit of an
   // object's body back to the start; with calls disabled (as the loader
   // fuzzer runs) each pass fails the same way and jumps again.
   struct Case { const char* text; ScriptOp op; U32 targetOperand; };
   const Case cases[] = {
      { "function looped() {}", OP_DeclareFunction, 5 },
      { "new ScriptObject();", OP_CreateObject, 5 },
   };
   for (const Case& c : cases)
   {
      CodeBlock* block = load(compileBytes(c.text));
      ASSERT_TRUE(block) << c.text;
      U32 at = 0;
      while (at + c.targetOperand < block->codeSize && !(block->code[at] == CodeWord(c.op) &&
                                                          block->code[at + c.targetOperand] > CodeWord(at)))
         at++;
      ASSERT_LT(at + c.targetOperand, block->codeSize) << c.text;
      block->code[at + c.targetOperand] = 0;

      capture.clear();
      ScriptEval::setLoopBudget(100);
      alarm(30);   // without the budget the run never ends: the alarm fails the test
      block->exec(0, nullptr, nullptr, 0, nullptr, true, nullptr, 0);
      alarm(0);
      ScriptEval::setLoopBudget(0);
      EXPECT_TRUE(capture.saw("Script stopped: loop budget exhausted.")) << c.text;
   }
}

TEST(ScriptCompiler, LoadedBodiesWithoutLoopsArePreparedOnTheirSecondCall)
{
   ConsoleCapture capture;
   CodeBlock* block = load(compileBytes("function slc_once(%a) { %b = %a + 1.5; return %b; }"
                                        "function slc_loop(%n) { for (%i = 0; %i < %n; %i++) %s += %i; return %s; }"
                                        "function slc_fib(%n) { if (%n < 2) return %n;"
                                        "   return slc_fib(%n - 1) + slc_fib(%n - 2); }"
                                        "function slc_pair(%a, %b) { return \"(\" @ %a @ \",\" @ %b @ \")\"; }"
                                        "function slc_nest(%n) { if (%n < 1) return 0;"
                                        "   return slc_pair(slc_nest(%n - 1), slc_nest(%n - 1) + 1); }"));
   ASSERT_NE(block, nullptr);
   block->retain();
   block->exec(0, block->name, nullptr, 0, nullptr, false, nullptr, -1);
   std::string unprepared = block->disassemble();
   // A body that loops is prepared on its first call.
   EXPECT_EQ(std::string(Con::evaluate("return slc_loop(4);")), "6");
   std::string loopPrepared = block->disassemble();
   EXPECT_NE(loopPrepared, unprepared);
   // One without runs its first call as it is, and is prepared on the next.
   EXPECT_EQ(std::string(Con::evaluate("return slc_once(1);")), "2.5");
   EXPECT_EQ(block->disassemble(), loopPrepared);
   EXPECT_EQ(std::string(Con::evaluate("return slc_once(2);")), "3.5");
   EXPECT_NE(block->disassemble(), loopPrepared);
   // A recursive one is prepared by its inner calls while its first runs.
   EXPECT_EQ(std::string(Con::evaluate("return slc_fib(15);")), "610");
   EXPECT_EQ(std::string(Con::evaluate("return slc_fib(10);")), "55");
   // The first run goes on as it is past a number call its inner calls
   // marked: it still hands that call, and the call around it, their texts.
   EXPECT_EQ(std::string(Con::evaluate("return slc_nest(2);")), "((0,1),1)");
   EXPECT_EQ(std::string(Con::evaluate("return slc_nest(2);")), "((0,1),1)");
   block->release();
}

// A text argument binds as what its text reads, on a loaded body's first
// call (run as it is, its locals by name) and once it is prepared: a text
// that only looks like a number keeps its own text.
TEST(ScriptCompiler, TextArgumentsReadAsTheirTextsOnEveryCall)
{
   ConsoleCapture capture;
   const std::string expression = "@ \"|\" @ (%v + 0) @ \"|\" @ (%v * 1.5) @ \"|\" @ (%v $= \"7\") @ \"|\" @ (%v == 7)";
   const char* const texts[] = { "7",          "0",           "-7",          "007",         "-0",  "+7",
                                 "7.0",        " 7",          "7 ",          "2147483647",  "2147483648",
                                 "-2147483648", "-2147483649", "99999999999", "1e3",         "",    "0x10", "abc" };
   const std::string function = "function tra_show(%v) { return %v " + expression + "; }";
   CodeBlock* block = load(compileBytes(function.c_str()));
   ASSERT_NE(block, nullptr);
   block->retain();
   block->exec(0, block->name, nullptr, 0, nullptr, false, nullptr, -1);
   Con::evaluate(("function tra_inPlace() { %v = $traText; return %v " + expression + "; }").c_str());
   for (int call = 0; call < 2; call++)
      for (const char* text : texts)
      {
         SCOPED_TRACE(std::string("\"") + text + "\", call " + std::to_string(call));
         Con::setVariable("$traText", text);
         std::string inPlace = Con::evaluate("return tra_inPlace();");
         std::string bound = Con::evaluate("return tra_show($traText);");
         EXPECT_EQ(bound, inPlace);
         EXPECT_EQ(bound.substr(0, bound.find('|')), text);
      }
   block->release();
}

TEST(ScriptCompiler, DisassemblyNamesFusedRunsAndWalksOnPastThem)
{
   ConsoleCapture capture;
   CodeBlock block;
   ASSERT_TRUE(block.compileInMemory("function f(%a) { %b = %a + 1.5; return %b; } $x = 1;", "dump.cs"));
   // A body is fused on its first call (its entry point is 1).
   EXPECT_NE(block.disassemble().find("8 PushFloat 0\n10 SelectVariable %a\n"), std::string::npos);
   block.prepareFunctionOnce(1);
   std::string text = block.disassemble();
   SCOPED_TRACE(text);
   // %b = %a + 1.5: each position of a run may begin a shorter run of its own.
   for (const char* lines : { "0 DeclareFunction f <none> <none> 1 23 1 %a\n8 LocalFloatAddConst 0\n"
                              "10 LocalFloatAddTop %a\n12 LoadVariableFloat\n13 FloatAddToLocal\n14 StoreLocalFloatPop %b\n",
                              "18 ReturnLocal %b\n20 LoadVariableText\n21 Return\n", "25 SelectVariableForWrite $x\n" })
      EXPECT_NE(text.find(lines), std::string::npos) << lines;
   EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), std::to_string(block.codeSize - 1) + " Return\n");
}

// With OMBRASTEL_NO_FUSION set, no run is fused, not even a call's when
// it first runs, and the script gives what it gives fused.  The setting is
// read once, so the check runs in a process of its own (one started
// afresh, not forked from this one, which may have read it already).
TEST(ScriptCompilerDeathTest, NoFusionRunsEveryOpcodeAsWritten)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   const char* script = "function pf_add(%a, %b) { %c = %a + 1.5; return %c * %b; }"
                        "$pfSum = 0; for (%i = 0; %i < 3; %i++) $pfSum += pf_add(%i, 2) + pf_add(1, %i);"
                        "return $pfSum;";
   auto runAndList = [script](std::string& result) {
      ConsoleCapture capture;
      CodeBlock* block = new CodeBlock();
      block->retain();
      result = block->compileAndRun(script, "plain.cs", false, -1);
      std::string listing = block->disassemble();
      block->release();
      return listing;
   };
   EXPECT_EXIT(
      {
         setenv("OMBRASTEL_NO_FUSION", "1", 1);
         std::string result;
         std::string listing = runAndList(result);
         bool fused = false;
         for (U32 op = OP_FusedFirst; op < OP_FusedEnd; op++)
            fused = fused || listing.find(std::string(" ") + scriptOpName(op) + "\n") != std::string::npos ||
                    listing.find(std::string(" ") + scriptOpName(op) + " ") != std::string::npos;
         std::fprintf(stderr, "result %s\n", result.c_str());
         std::_Exit(fused ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "result 22\\.5\n");
   // Fused, the same script gives the same result.
   std::string result;
   std::string listing = runAndList(result);
   EXPECT_EQ(result, "22.5");
   EXPECT_NE(listing.find("LocalFloatAddConst"), std::string::npos) << listing;
}

