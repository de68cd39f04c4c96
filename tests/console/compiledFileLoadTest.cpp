// compiledFileLoadTest.cpp -- the loader refuses each kind of damage to a compiled file's code, with its reason.
#include "console/language/codeBlock.h"
#include "console/language/scriptOps.h"
#include "compiledBytes.h"
#include "consoleCapture.h"
#include "core/memStream.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
   void putU32(std::vector<U8>& out, U32 v)
   {
      for (S32 i = 0; i < 4; i++)
         out.push_back(U8(v >> (8 * i)));
   }

   /// A compiled file cut into the bytes before its code, its code words and
   /// the line map; the identifier table as (offset, positions) entries.
   struct CompiledFile
   {
      std::vector<U8> head;
      std::vector<U32> code;
      std::vector<U8> lines;
      std::vector<std::pair<U32, std::vector<U32>>> names;

      explicit CompiledFile(const std::vector<U8>& b)
      {
         std::size_t at = 4;
         at += 4 + u32At(b, at);        // global texts
         at += 4 + u32At(b, at);        // function texts
         at += 4 + 8 * u32At(b, at);    // global floats
         at += 4 + 8 * u32At(b, at);    // function floats
         U32 words = u32At(b, at), lineCount = u32At(b, at + 4);
         at += 8;
         head.assign(b.begin(), b.begin() + std::ptrdiff_t(at));
         for (U32 i = 0; i < words; i++)
         {
            if (b[at] != 0xFF)
               code.push_back(b[at++]);
            else
            {
               code.push_back(u32At(b, at + 1));
               at += 5;
            }
         }
         lines.assign(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + 8 * lineCount));
         at += 8 * lineCount;
         U32 count = u32At(b, at);
         at += 4;
         for (U32 e = 0; e < count; e++)
         {
            U32 offset = u32At(b, at), positions = u32At(b, at + 4);
            at += 8;
            std::vector<U32> list;
            for (U32 k = 0; k < positions; k++, at += 4)
               list.push_back(u32At(b, at));
            names.emplace_back(offset, list);
         }
      }

      std::vector<U8> bytes() const
      {
         std::vector<U8> out = head;
         for (U32 w : code)
         {
            if (w < 0xFF)
               out.push_back(U8(w));
            else
            {
               out.push_back(0xFF);
               putU32(out, w);
            }
         }
         out.insert(out.end(), lines.begin(), lines.end());
         putU32(out, U32(names.size()));
         for (const auto& e : names)
         {
            putU32(out, e.first);
            putU32(out, U32(e.second.size()));
            for (U32 p : e.second)
               putU32(out, p);
         }
         return out;
      }

      /// The position of the n-th opcode op (0-based), walking by operand counts.
      U32 find(U32 op, U32 n = 0) const
      {
         for (U32 ip = 0; ip < code.size();)
         {
            if (code[ip] == op && n-- == 0)
               return ip;
            U32 operands = U32(scriptOpOperandCount(code[ip]));
            if (code[ip] == OP_DeclareFunction)
               operands += code[ip + 6];
            ip += 1 + operands;
         }
         ADD_FAILURE() << "no opcode " << scriptOpName(op);
         return 0;
      }
   };

   /// A stream over memory whose reads fail from byte failAt on, as a
   /// device that fails partway.
   class FailingStream : public MemStream
   {
   public:
      FailingStream(std::vector<U8>& bytes, U32 failAt) : MemStream(U32(bytes.size()), bytes.data()), mFailAt(failAt) {}
      bool read(U32 size, void* buffer) override
      {
         return getPosition() + size <= mFailAt && MemStream::read(size, buffer);
      }

   private:
      U32 mFailAt;
   };

   /// Loads the file (version word included) through a stream into a new
   /// block; null when refused.
   CodeBlock* loadFromStream(std::vector<U8>& bytes, Stream* stream = nullptr)
   {
      MemStream memory(U32(bytes.size()), bytes.data());
      Stream& from = stream ? *stream : memory;
      CodeBlock* block = new CodeBlock();
      if (!from.setPosition(4) || !block->read(StringTable::insert("damaged.cs"), from))
      {
         delete block;
         return nullptr;
      }
      return block;
   }

   /// Loads the file from memory and through a stream: both ways must agree
   /// on whether it loads and on what they print (recorded by the caller's
   /// ConsoleCapture, which keeps one copy).
   bool loads(const std::vector<U8>& bytes)
   {
      std::vector<ConsoleCapture::Line>& lines = ConsoleCapture::lines();
      std::size_t before = lines.size();
      CodeBlock* block = new CodeBlock();
      bool ok = block->readFromMemory(StringTable::insert("damaged.cs"), bytes.data() + 4, U32(bytes.size() - 4));
      delete block;
      std::size_t afterMemory = lines.size();
      std::vector<U8> copy = bytes;
      block = loadFromStream(copy);
      EXPECT_EQ(block != nullptr, ok);
      delete block;
      std::vector<std::string> fromMemory, fromStream;
      for (std::size_t i = before; i < lines.size(); i++)
         (i < afterMemory ? fromMemory : fromStream).push_back(lines[i].text);
      EXPECT_EQ(fromStream, fromMemory);
      lines.resize(afterMemory);
      return ok;
   }
}

TEST(CompiledFileLoad, EachKindOfDamageIsRefusedWithItsReason)
{
   const char* text = "function f(%a) { if (%a) return \"x\" @ %a * 1.5; return %a; }"
                      "if ($p) $q = f(2);";
   std::vector<U8> good;
   ASSERT_TRUE(CodeBlock::compileToBuffer("damaged.cs", text, good));
   ASSERT_TRUE(loads(good));
   struct Case
   {
      const char* why;
      std::function<void(CompiledFile&)> damage;
   };
   const Case cases[] = {
      { "unknown opcode", [](CompiledFile& f) { f.code[f.find(OP_Return)] = OP_Breakpoint; } },
      { "identifier word without fix-up", [](CompiledFile& f) { f.code[f.find(OP_SelectVariableForWrite) + 1] = 3; } },
      { "identifier word without fix-up", [](CompiledFile& f) { f.code[f.find(OP_DeclareFunction) + 7] = 3; } },
      { "text offset out of range", [](CompiledFile& f) { f.code[f.find(OP_PushText) + 1] = 4000; } },
      { "float index out of range", [](CompiledFile& f) { f.code[f.find(OP_PushFloat) + 1] = 9; } },
      { "unknown call kind", [](CompiledFile& f) { f.code[f.find(OP_CallResolve) + 3] = CallParent + 1; } },
      { "function end out of range", [](CompiledFile& f) { f.code[f.find(OP_DeclareFunction) + 5] = 3; } },
      // A body that ends just before its first Return, not after one.
      { "function end is no statement boundary",
        [](CompiledFile& f) { f.code[f.find(OP_DeclareFunction) + 5] = f.find(OP_Return); } },
      // The top level's jump into the body, and the body's jump out of it.
      { "jump target outside its function",
        [](CompiledFile& f) { f.code[f.find(OP_JumpIfFloatZero, 1) + 1] = f.find(OP_Return); } },
      { "jump target outside its function",
        [](CompiledFile& f) { f.code[f.find(OP_JumpIfFloatZero) + 1] = f.find(OP_JumpIfFloatZero, 1); } },
      { "jump target out of range",
        [](CompiledFile& f) { f.code[f.find(OP_JumpIfFloatZero) + 1] = f.find(OP_PushText) + 1; } },
      { "line map position out of range", [](CompiledFile& f) { f.lines[4] = U8(f.find(OP_PushText) + 1); } },
      { "identifier fix-up at a position that holds no identifier",
        [](CompiledFile& f) { f.names[0].second[0] = f.find(OP_PushText) + 1; } },
      // Every name the interpreter needs is set by some fix-up.
      { "missing identifier",
        [](CompiledFile& f) {
           U32 at = f.find(OP_SelectVariableForWrite) + 1;
           for (auto& entry : f.names)
              entry.second.erase(std::remove(entry.second.begin(), entry.second.end(), at), entry.second.end());
        } },
   };
   for (const Case& c : cases)
   {
      ConsoleCapture capture;
      CompiledFile file(good);
      c.damage(file);
      EXPECT_FALSE(loads(file.bytes())) << c.why;
      EXPECT_TRUE(capture.saw(std::string("CodeBlock::read - bad compiled file damaged.cs: ") + c.why + "."))
         << c.why;
   }
}

TEST(CompiledFileLoad, StreamLoadsAsMemoryAtEveryWindowBoundary)
{
   // A global text pool larger than the stream's window (read straight to
   // its place), then code of one- and five-byte words several windows
   // long.  Padding the function text pool by 0..9 zero bytes moves every
   // window boundary across each byte of the words around it.
   std::string text = "function f(%a) { return %a @ \"tail\"; }";
   for (S32 i = 0; i < 4000; i++)
      text += "if ($c) $g = \"a rather long text that fills the pool " + std::to_string(i) + "\";\n";
   std::vector<U8> good;
   ASSERT_TRUE(CodeBlock::compileToBuffer("damaged.cs", text.c_str(), good));
   U32 functionPoolAt = 4 + 4 + u32At(good, 4);
   ASSERT_GT(functionPoolAt, 64u * 1024u);
   for (U32 pad = 0; pad < 10; pad++)
   {
      std::vector<U8> bytes = good;
      U32 size = u32At(bytes, functionPoolAt);
      bytes.insert(bytes.begin() + std::ptrdiff_t(functionPoolAt + 4 + size), pad, U8(0));
      for (S32 i = 0; i < 4; i++)
         bytes[functionPoolAt + U32(i)] = U8((size + pad) >> (8 * i));
      CodeBlock fromMemory;
      ASSERT_TRUE(fromMemory.readFromMemory(StringTable::insert("damaged.cs"), bytes.data() + 4,
                                            U32(bytes.size() - 4)));
      std::unique_ptr<CodeBlock> fromStream(loadFromStream(bytes));
      ASSERT_TRUE(fromStream) << "pad " << pad;
      EXPECT_EQ(fromStream->disassemble(), fromMemory.disassemble()) << "pad " << pad;
      ASSERT_EQ(fromStream->lineEntryCount, fromMemory.lineEntryCount);
      EXPECT_TRUE(std::equal(fromStream->lineMap, fromStream->lineMap + 2 * fromStream->lineEntryCount,
                             fromMemory.lineMap))
         << "pad " << pad;
   }

   // A stream that fails partway loads nothing and says so.
   for (U32 failAt : { 8u, functionPoolAt + 100, U32(good.size() - 20) })
   {
      ConsoleCapture capture;
      FailingStream failing(good, failAt);
      EXPECT_EQ(loadFromStream(good, &failing), nullptr) << failAt;
      EXPECT_TRUE(capture.saw("CodeBlock::read - could not read the compiled file damaged.cs.")) << failAt;
   }
}

TEST(CompiledFileLoad, EveryTruncationIsRefusedAlikeFromStreamAndMemory)
{
   ConsoleCapture capture;
   std::vector<U8> good;
   ASSERT_TRUE(CodeBlock::compileToBuffer("damaged.cs", "function f(%a) { return %a @ 1.5 @ \"x\"; } $q = f(2);", good));
   for (std::size_t n = 4; n < good.size(); n++)
      EXPECT_FALSE(loads(std::vector<U8>(good.begin(), good.begin() + std::ptrdiff_t(n)))) << "truncated at " << n;
}
