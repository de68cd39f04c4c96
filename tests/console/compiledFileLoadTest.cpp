// compiledFileLoadTest.cpp -- the loader refuses each kind of damage to a compiled file's code, with its reason.
#include "console/codeBlock.h"
#include "console/scriptOps.h"
#include "consoleCapture.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
   U32 u32At(const std::vector<U8>& b, std::size_t at)
   {
      return U32(b[at]) | (U32(b[at + 1]) << 8) | (U32(b[at + 2]) << 16) | (U32(b[at + 3]) << 24);
   }

   void putU32(std::vector<U8>& out, U32 v)
   {
      for (S32 i = 0; i < 4; i++)
         out.push_back(U8(v >> (8 * i)));
   }

   /// A compiled file cut into the bytes before its code, its code words and
   /// the line map; the identifier table as (offset, positions) entries.
   struct File
   {
      std::vector<U8> head;
      std::vector<U32> code;
      std::vector<U8> lines;
      std::vector<std::pair<U32, std::vector<U32>>> names;

      explicit File(const std::vector<U8>& b)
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

   bool loads(const std::vector<U8>& bytes)
   {
      CodeBlock* block = new CodeBlock();
      bool ok = block->readFromMemory(StringTable::insert("damaged.cs"), bytes.data() + 4, U32(bytes.size() - 4));
      delete block;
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
      std::function<void(File&)> damage;
   };
   const Case cases[] = {
      { "unknown opcode", [](File& f) { f.code[f.find(OP_Return)] = OP_Breakpoint; } },
      { "identifier word without fix-up", [](File& f) { f.code[f.find(OP_SelectVariableForWrite) + 1] = 3; } },
      { "identifier word without fix-up", [](File& f) { f.code[f.find(OP_DeclareFunction) + 7] = 3; } },
      { "text offset out of range", [](File& f) { f.code[f.find(OP_PushText) + 1] = 4000; } },
      { "float index out of range", [](File& f) { f.code[f.find(OP_PushFloat) + 1] = 9; } },
      { "unknown call kind", [](File& f) { f.code[f.find(OP_CallResolve) + 3] = CallParent + 1; } },
      { "function end out of range", [](File& f) { f.code[f.find(OP_DeclareFunction) + 5] = 3; } },
      // A body that ends just before its first Return, not after one.
      { "function end is no statement boundary",
        [](File& f) { f.code[f.find(OP_DeclareFunction) + 5] = f.find(OP_Return); } },
      // The top level's jump into the body, and the body's jump out of it.
      { "jump target outside its function",
        [](File& f) { f.code[f.find(OP_JumpIfFloatZero, 1) + 1] = f.find(OP_Return); } },
      { "jump target outside its function",
        [](File& f) { f.code[f.find(OP_JumpIfFloatZero) + 1] = f.find(OP_JumpIfFloatZero, 1); } },
      { "jump target out of range",
        [](File& f) { f.code[f.find(OP_JumpIfFloatZero) + 1] = f.find(OP_PushText) + 1; } },
      { "line map position out of range", [](File& f) { f.lines[4] = U8(f.find(OP_PushText) + 1); } },
      { "identifier fix-up at a position that holds no identifier",
        [](File& f) { f.names[0].second[0] = f.find(OP_PushText) + 1; } },
      // Every name the interpreter needs is set by some fix-up.
      { "missing identifier",
        [](File& f) {
           U32 at = f.find(OP_SelectVariableForWrite) + 1;
           for (auto& entry : f.names)
              entry.second.erase(std::remove(entry.second.begin(), entry.second.end(), at), entry.second.end());
        } },
   };
   for (const Case& c : cases)
   {
      ConsoleCapture capture;
      File file(good);
      c.damage(file);
      EXPECT_FALSE(loads(file.bytes())) << c.why;
      EXPECT_TRUE(capture.saw(std::string("CodeBlock::read - bad compiled file damaged.cs: ") + c.why + "."))
         << c.why;
   }
}
