// scriptCompilerTest.cpp -- code shapes, constant pools and the compiled file format, and the checks on loading a file.
#include "console/codeBlock.h"
#include "console/scriptOps.h"
#include "consoleCapture.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
   std::vector<U8> compileBytes(const char* text)
   {
      std::vector<U8> bytes;
      EXPECT_TRUE(CodeBlock::compileToBuffer("test.cs", text, bytes)) << text;
      return bytes;
   }

   U32 u32At(const std::vector<U8>& b, std::size_t at)
   {
      return U32(b[at]) | (U32(b[at + 1]) << 8) | (U32(b[at + 2]) << 16) | (U32(b[at + 3]) << 24);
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
