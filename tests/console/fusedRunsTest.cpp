// fusedRunsTest.cpp -- each fused word of compiled code stands for its row's run: undone by the row, the code is what the compiler wrote, and a run gives what it gives unfused.
#include "console/language/codeBlock.h"
#include "console/language/fusedOps.h"
#include "console/language/scriptOps.h"
#include "consoleCapture.h"
#include "simTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   // A run that makes the rewrites of running code: calls of numbers, of
   // locals and of results, methods on an object named in the code, an
   // object of constants with its fields, indexed fields, global elements,
   // a tagged text, word calls (one with a call inside), counted loops and
   // compare-and-jumps (a loop's test at its end jumps back when true).
   const char* const kFusedRunSample = R"(
      function fr_add(%a, %b) { return %a + %b; }
      function fr_mix(%a, %b, %c) { return %a * 2 + %b - %c; }
      function fr_text(%t) { return strlen(%t) @ %t; }
      function ScriptObject::fr_move(%this, %dx, %dy) { %this.x += %dx; %this.y += %dy; return %this.x; }
      function fr_conditions(%n)
      {
         %z = 0;
         %c = 0;
         for (%k = 0; %k == 0; %k++) %c++;
         for (%k = 0; %k == %z; %k++) %c++;
         for (%k = 0; %k * 1 == 0; %k++) %c++;
         for (%k = %n; %k > %z; %k--) %c++;
         %c += fr_add(2, %c * 0.5) + FrMover.fr_move(1, 2) + FrMover.fr_move(%n * 0.5, 2);
         return %c;
      }
      function fr_main()
      {
         %sum = 0;
         for (%i = 0; %i < 20; %i++)
         {
            %sum += fr_add(%i, 1.5);
            %sum += fr_mix(%i, %sum, 3);
            %sum += fr_add(fr_add(%i, 2), %i * 0.5);
            $frTile[%i, %i % 3] = %i * 2;
            %sum += $frTile[%i, %i % 3] + $frTile[%i];
            %words = "ab cde f gh";
            %sum += strlen(getWord(%words, %i % 4)) + getWordCount(%words) + strlen(getWord(%words, %i * 0.5)) +
                    strlen(getWord(%words, 2)) + strpos(%words, "cd") + strlen(getWord(%words, fr_add(%i, 1) % 4));
            %sum = (%sum + %i) % 100000;
            if (%i > 3 && %sum != 7 || %i == 1)
               %sum++;
         }
         %o = new ScriptObject(FrMover) { x = 1; y = "2"; label = "abc"; z = %sum; };
         for (%i = 0; %i < 10; %i++)
         {
            %sum += FrMover.fr_move(1, 2.5);
            %o.f[%i] = %i;
            %sum += %o.f[%i];
            %sum += getWordCount(%o.label SPC %i) + strlen(getWord(%o.label, 0)) + strlen(FrMover.label);
         }
         %tag = 'fr_tag';
         %t = fr_text("abc") @ (%tag $= "" ? "e" : "t") @ ("x" $= "x");
         %sum += fr_conditions(3);
         %o.delete();
         return %sum @ " " @ %t;
      }
      return fr_main();
   )";

   // The texts compiled: the benchmark programs and the script tests, and
   // with every one also the benchmark games and the scripts of the script
   // tests' folders.  (Names a text interns keep their case for the rest of
   // the process, so the test that runs with the others compiles the few.)
   std::vector<std::filesystem::path> fusedSampleFiles(bool every)
   {
      std::vector<std::filesystem::path> files;
      for (const char* folder : { "bench/scripts", "bench/games", "tests/scripts" })
      {
         std::filesystem::path top = std::filesystem::path(OMBRASTEL_SOURCE_DIR) / folder;
         if (!every && std::strcmp(folder, "bench/games") == 0)
            continue;
         for (auto entry = std::filesystem::recursive_directory_iterator(top);
              entry != std::filesystem::recursive_directory_iterator(); ++entry)
         {
            if (!every)
               entry.disable_recursion_pending();
            if (entry->path().extension() == ".cs")
               files.push_back(entry->path());
         }
      }
      std::sort(files.begin(), files.end());
      return files;
   }

   // Compiles text and prepares every function body with one (each is
   // prepared on its first call otherwise); null when nothing compiled.
   CodeBlock* compileAndPrepareAll(const std::string& text, const char* name)
   {
      CodeBlock* block = new CodeBlock();
      if (!block->compileInMemory(text.c_str(), name))
      {
         delete block;
         return nullptr;
      }
      block->retain();
      for (U32 ip = 0; ip < block->codeSize;)
      {
         U32 op = U32(block->code[ip]);
         S32 operands = scriptOpOperandCount(scriptOpRunStart(op));
         if (operands < 0)
            break;
         if (op == OP_DeclareFunction && ip + 6 < block->codeSize)
         {
            if (block->code[ip + 4])
               block->prepareFunctionOnce(ip + 1);
            operands += S32(block->code[ip + 6]);
         }
         ip += 1 + U32(operands);
      }
      return block;
   }

   // How many words of each fused opcode were undone.
   std::size_t gFusedWordsUndone[OP_FusedEnd] = {};

   // The block's code as the compiler wrote it: each in-memory opcode is
   // checked against its row (every later opcode of its run stands where
   // the row puts it, as itself or as a run beginning with it) and put back
   // to the run's first file opcode; a resolved call gives back its
   // namespace and opcode.  What does not match its row goes to faults.
   std::string unfusedListing(CodeBlock& block, const std::string& name, std::vector<std::string>& faults)
   {
      for (U32 ip = 0; ip < block.codeSize;)
      {
         U32 op = U32(block.code[ip]);
         U32 start = scriptOpRunStart(op);
         S32 operands = scriptOpOperandCount(start);
         if (operands < 0)
         {
            faults.push_back(name + ": no opcode at " + std::to_string(ip));
            break;
         }
         if (op >= OP_FusedFirst && op < OP_FusedEnd)
         {
            for (U32 k = 1; k < fusedRunLength(op); k++)
            {
               U32 at = ip + fusedRunWords(op, k);
               U32 found = at < block.codeSize ? scriptOpRunStart(U32(block.code[at])) : U32(OP_NoConversion);
               if (!FusedRuns::listedAs(fusedRunOp(op, k), found))
                  faults.push_back(name + ": " + scriptOpName(op) + " at " + std::to_string(ip) + " finds " +
                                   (scriptOpName(found) ? scriptOpName(found) : "?") + " as its opcode " +
                                   std::to_string(k));
            }
            block.code[ip] = start;
            gFusedWordsUndone[op]++;
         }
         if (op == OP_Call && block.code[ip + 3] == CallFunction)
         {
            const auto* site = reinterpret_cast<const CodeBlock::CallSite*>(block.code[ip + 2]);
            block.code[ip + 2] = reinterpret_cast<CodeWord>(site->nameSpace);
            block.code[ip] = OP_CallResolve;
         }
         if (start == OP_DeclareFunction && ip + 6 < block.codeSize)
            operands += S32(block.code[ip + 6]);
         ip += 1 + U32(operands);
      }
      return block.disassemble();
   }

   // Compiles and prepares every sample and hands each block to use with
   // its name: first the run above ("run"), after it ran, with its result,
   // then the files.
   template <typename Use> void withEachSample(bool every, Use use)
   {
      ConsoleCapture capture;
      if (CodeBlock* block = compileAndPrepareAll(kFusedRunSample, "fusedRunSample.cs"))
      {
         std::string result = block->exec(0, block->name, nullptr, 0, nullptr, false, nullptr, -1);
         use("run", *block, result);
         block->release();
      }
      for (const auto& file : fusedSampleFiles(every))
      {
         std::ifstream in(file);
         std::stringstream text;
         text << in.rdbuf();
         std::string name = file.lexically_relative(OMBRASTEL_SOURCE_DIR).string();
         if (CodeBlock* block = compileAndPrepareAll(text.str(), name.c_str()))
         {
            use(name, *block, std::string());
            block->release();
         }
      }
   }

   // Every sample's listing by name, the run's result first ("run"): fused
   // code undone by its rows (faults listed), or code never fused.
   std::map<std::string, std::string> fusedSampleListings(std::vector<std::string>& faults)
   {
      std::map<std::string, std::string> out;
      withEachSample(false, [&](const std::string& name, CodeBlock& block, const std::string& result) {
         out[name] = (name == "run" ? "result " + result + "\n" : std::string()) + unfusedListing(block, name, faults);
      });
      return out;
   }
}

class FusedRunsDeathTest : public SimTest
{
};

// With OMBRASTEL_FUSED_LISTINGS naming a folder, writes there the fused
// listing (and the side table's entries) of every sample, the run above
// after it ran.  A change to the fuser that must not change what it makes is checked by
// comparing the folders written before and after it.
TEST_F(FusedRunsDeathTest, WritesFusedListingsWhenAsked)
{
   const char* folder = std::getenv("OMBRASTEL_FUSED_LISTINGS");
   if (!folder || !folder[0])
      GTEST_SKIP() << "OMBRASTEL_FUSED_LISTINGS names no folder";
   withEachSample(true, [&](std::string name, CodeBlock& block, const std::string&) {
      std::replace(name.begin(), name.end(), '/', '_');
      std::ofstream out(std::string(folder) + "/" + name + ".txt", std::ios::binary);
      out << block.disassemble();
      for (U32 i = 0; i < block.slotInfo.size(); i++)
         if (block.slotInfo[i])
            out << "slot " << i << " " << block.slotInfo[i] << "\n";
   });
}

// The plain code comes from a process of its own with fusion off (the
// setting is read once); this one fuses the same texts, runs the same
// run, and undoes each fused word by its row.
TEST_F(FusedRunsDeathTest, FusedCodeUndoneByItsRowsIsThePlainCode)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   // (The plain process runs this body afresh: the name is the same there.)
   const std::string plainPath = ::testing::TempDir() + "fusedRunsPlain.txt";
   EXPECT_EXIT(
      {
         setenv("OMBRASTEL_NO_FUSION", "1", 1);
         std::vector<std::string> faults;
         std::ofstream file(plainPath, std::ios::binary);
         for (const auto& [name, listing] : fusedSampleListings(faults))
            file << '\x01' << name << '\n' << listing;
         file.close();
         std::_Exit(faults.empty() && file ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
   std::map<std::string, std::string> plain;
   {
      std::ifstream file(plainPath, std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      std::string all = text.str();
      for (std::size_t at = all.find('\x01'); at != std::string::npos;)
      {
         std::size_t nameEnd = all.find('\n', at);
         std::size_t next = all.find('\x01', nameEnd);
         plain[all.substr(at + 1, nameEnd - at - 1)] = all.substr(nameEnd + 1, next == std::string::npos ? next : next - nameEnd - 1);
         at = next;
      }
      std::remove(plainPath.c_str());
   }
   ASSERT_TRUE(plain.count("run")) << "the plain process listed nothing";

   std::vector<std::string> faults;
   std::fill(std::begin(gFusedWordsUndone), std::end(gFusedWordsUndone), 0);
   std::map<std::string, std::string> fused = fusedSampleListings(faults);
   // Every row is made somewhere in the samples, so each is checked here
   // (and a row nothing fires fails): by the fuser, or by a rewrite when
   // the run above calls.
   std::size_t undoneWords = 0;
   for (U32 op = OP_FusedFirst; op < OP_FusedEnd; op++)
   {
      undoneWords += gFusedWordsUndone[op];
      if (!gFusedWordsUndone[op])
         ADD_FAILURE() << "no sample makes " << scriptOpName(op);
   }
   EXPECT_GT(undoneWords, 1000u);
   for (const std::string& fault : faults)
      ADD_FAILURE() << fault;
   EXPECT_EQ(fused.size(), plain.size());
   for (const auto& [name, listing] : plain)
   {
      SCOPED_TRACE(name);
      ASSERT_TRUE(fused.count(name));
      const std::string& undone = fused[name];
      if (undone == listing)
         continue;
      // The first line that differs, rather than two whole listings.
      std::size_t at = 0;
      while (at < undone.size() && at < listing.size() && undone[at] == listing[at])
         at++;
      std::size_t lineStart = listing.rfind('\n', at ? at - 1 : 0);
      lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
      ADD_FAILURE() << "plain:  " << listing.substr(lineStart, listing.find('\n', at) - lineStart) << "\nundone: "
                    << undone.substr(lineStart, undone.find('\n', at) - lineStart);
   }
   EXPECT_EQ(fused["run"].substr(0, fused["run"].find('\n')), plain["run"].substr(0, plain["run"].find('\n')));
}

// A rewrite of running code that its table does not declare is refused,
// and the word keeps the opcode it had.
TEST(FusedRuns, UndeclaredRewritesAreRefused)
{
   CodeWord word = OP_FloatArgument;
   EXPECT_FALSE(rewriteOpcode(word, OP_KeptLocalArgument));
   EXPECT_EQ(word, CodeWord(OP_FloatArgument));
   EXPECT_TRUE(rewriteOpcode(word, OP_KeptFloatArgument));
   EXPECT_EQ(word, CodeWord(OP_KeptFloatArgument));
   // A file opcode becomes only a fused opcode whose row begins with it.
   word = OP_SelectVariable;
   EXPECT_TRUE(rewriteOpcode(word, OP_LoadLocalFloat));
   word = OP_SelectVariable;
   EXPECT_FALSE(rewriteOpcode(word, OP_JumpIfFloatLess));
   EXPECT_FALSE(rewriteOpcode(word, OP_Return));
   EXPECT_EQ(word, CodeWord(OP_SelectVariable));
}

// The opcode lists of the fuser and the text-append walk come from the stack
// effects of scriptOpList.h; they are the sets these were written as by hand.
namespace
{
   template <typename Generated, typename Written> constexpr bool sameOpcodes(Generated generated, Written written)
   {
      for (U32 op = 0; op <= OP_NoConversion; op++)
         if (generated(op) != written(op))
            return false;
      return true;
   }

   static_assert(sameOpcodes(scriptOpMakesNumbers, [](U32 op) {
                    return (op >= OP_FloatEqual && op <= OP_FloatNegate) || op == OP_SelectVariable ||
                           op == OP_LoadVariableInt || op == OP_LoadVariableFloat || op == OP_FloatToInt ||
                           op == OP_IntToFloat || op == OP_PushInt || op == OP_PushFloat;
                 }),
                 "an index of numbers alone");
   static_assert(sameOpcodes(scriptOpOnlyNumbers, [](U32 op) {
                    return scriptOpMakesNumbers(op) || op == OP_IntToNothing || op == OP_FloatToNothing;
                 }),
                 "the number stacks alone");
   static_assert(sameOpcodes(scriptOpKeepsTexts, [](U32 op) {
                    return scriptOpOnlyNumbers(op) || op == OP_SelectVariableForWrite || op == OP_StoreVariableInt ||
                           op == OP_StoreVariableFloat;
                 }),
                 "numbers and number variables");
   static_assert(sameOpcodes(scriptOpWorksCurrentText, [](U32 op) {
                    return op == OP_LoadVariableText || op == OP_PushText || op == OP_PushTaggedText ||
                           op == OP_PushIdentifier || op == OP_IntToText || op == OP_FloatToText || op == OP_TextToInt ||
                           op == OP_TextToFloat || op == OP_TextToNothing || op == OP_SelectVariableByText;
                 }),
                 "the current text alone");
   static_assert(sameOpcodes(scriptOpWritesNewText, [](U32 op) {
                    return op == OP_LoadVariableText || op == OP_PushText || op == OP_PushTaggedText ||
                           op == OP_PushDocText || op == OP_PushIdentifier || op == OP_IntToText ||
                           op == OP_FloatToText || op == OP_ArgumentFramePush;
                 }),
                 "a new current text");
}
