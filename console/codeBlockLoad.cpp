// codeBlockLoad.cpp -- reading a compiled script file into a code block: decoding and checking every word in one walk.
#include "console/codeBlock.h"

#include "console/consoleOutput.h"
#include "core/stream.h"
#include "core/stringTable.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
   U32 le32(const U8* p) { return U32(p[0]) | (U32(p[1]) << 8) | (U32(p[2]) << 16) | (U32(p[3]) << 24); }

   class Reader
   {
   public:
      Reader(const U8* data, U32 size) : mData(data), mSize(size) {}
      U32 remaining() const { return mSize - mPos; }
      bool u32(U32& v)
      {
         if (remaining() < 4)
            return false;
         v = le32(mData + mPos);
         mPos += 4;
         return true;
      }
      bool bytes(U32 n, const U8*& p)
      {
         if (remaining() < n)
            return false;
         p = mData + mPos;
         mPos += n;
         return true;
      }

      /// The bytes not read yet; skip(n) takes n of them (n <= remaining()).
      const U8* cursor() const { return mData + mPos; }
      void skip(U32 n) { mPos += n; }

   private:
      const U8* mData;
      U32 mSize;
      U32 mPos = 0;
   };

   /// What the loader checks of a file opcode's fixed operands, read once from
   /// the operand letters: the operands of plain words need no look except
   /// the call kind.
   enum OperandCheck : U8
   {
      CheckName,           ///< identifier written as 0 with a fix-up that must come
      CheckOptionalName,   ///< the same, the fix-up may be missing
      CheckTarget,         ///< a jump target (checked once every opcode start is known)
      CheckText,           ///< offset of a text in the region's pool
      CheckTaggedText,     ///< the same, for a tagged text of at least 7 bytes
      CheckFloat,          ///< index in the region's float pool
      CheckCallKind,       ///< the call kind of CallResolve and Call
   };

   enum : U8
   {
      WalkPlain,
      WalkLoneName,    ///< WalkLoneName + the check of the lone operand
      WalkLoneText = WalkLoneName + CheckText,
      WalkLoneFloat = WalkLoneName + CheckFloat,
      WalkApart = 0xFF,
   };
   static_assert(CheckName == 0, "a lone operand's walk is WalkLoneName + its check");

   struct OpShape
   {
      U8 count = 0;    ///< fixed operands
      U8 checks = 0;   ///< entries of index/check in use
      /// How the walk looks at the operands: WalkPlain (no look), the check
      /// of a lone first operand done in the walk's loop, or WalkApart.
      U8 walk = 0;
      U8 index[ScriptOpTables::Operands::Fixed] = {};
      OperandCheck check[ScriptOpTables::Operands::Fixed] = {};
   };

   struct OpShapes
   {
      OpShape shapes[OP_Breakpoint];
      constexpr OpShapes() : shapes()
      {
         for (U32 op = 0; op < OP_Breakpoint; op++)
         {
            OpShape& shape = shapes[op];
            shape.count = U8(ScriptOpTables::kOperandTable.counts[op]);
            for (U32 i = 0; i < shape.count; i++)
            {
               char letter = ScriptOpTables::kOperandTable.letters[op][i];
               OperandCheck check = CheckName;
               switch (letter)
               {
                  case 'I': check = CheckName; break;
                  case 'i': check = CheckOptionalName; break;
                  case 'T':
                     // A declaration's end is checked with the declaration.
                     if (op == OP_DeclareFunction)
                        continue;
                     check = CheckTarget;
                     break;
                  case 'S': check = op == OP_PushTaggedText ? CheckTaggedText : CheckText; break;
                  case 'F': check = CheckFloat; break;
                  default:
                     if ((op == OP_Call || op == OP_CallResolve) && i == 2)
                     {
                        check = CheckCallKind;
                        break;
                     }
                     continue;
               }
               shape.index[shape.checks] = U8(i);
               shape.check[shape.checks] = check;
               shape.checks++;
            }
            bool lone = shape.checks == 1 && shape.index[0] == 0 &&
                        (shape.check[0] == CheckName || shape.check[0] == CheckText || shape.check[0] == CheckFloat);
            shape.walk = shape.checks == 0 && op != OP_DeclareFunction ? U8(WalkPlain)
                         : lone                                          ? U8(WalkLoneName + shape.check[0])
                                                                         : U8(WalkApart);
         }
      }
   };
   constexpr OpShapes kShapes{};

   /// One bit per code word.
   class WordBits
   {
   public:
      explicit WordBits(U32 words) : mBits(words / 64 + 1, 0), mWords(mBits.data()) {}
      void set(U32 at) { mWords[at / 64] |= U64(1) << (at % 64); }
      bool operator[](U32 at) const { return (mWords[at / 64] >> (at % 64)) & 1; }

   private:
      std::vector<U64> mBits;
      U64* mWords;
   };

   /// Decodes one packed word (see codeBlock.h) at src; the caller knows
   /// that 5 bytes are there.
   inline CodeWord decodeWord(const U8*& src)
   {
      U8 b = *src++;
      if (b != 0xFF)
         return b;
      U32 v = le32(src);
      src += 4;
      return v;
   }

   /// Decodes n packed words from src into to; false when the bytes end first.
   inline bool decodeWords(const U8*& src, const U8* srcEnd, CodeWord* to, U32 n)
   {
      for (U32 i = 0; i < n; i++)
      {
         if (srcEnd - src >= 5)
            to[i] = decodeWord(src);
         else if (src < srcEnd && *src != 0xFF)
            to[i] = *src++;
         else
            return false;
      }
      return true;
   }

   /// The state of the loader's walk over the code (see loadChecked).
   struct CodeWalk
   {
      CodeWalk(CodeWord* code, U32 words)
         : code(code), words(words), starts(words), names(words), neededNames(words)
      {
      }

      struct Jump
      {
         U32 at;                  ///< the jump's opcode
         U32 target;
         U32 bodyStart, bodyEnd;  ///< the body it lies in; bodyEnd 0 at top level
         U32 declarationAt;
      };
      struct Body
      {
         U32 declarationAt, start, end;
      };

      CodeWord* const code;
      const U32 words;
      WordBits starts;        ///< an opcode starts here
      WordBits names;         ///< an identifier operand
      WordBits neededNames;   ///< an identifier operand that the fix-ups must set
      U32 namesToSet = 0;
      U32 bodyStart = 0, bodyEnd = 0, declarationAt = 0;
      U32 stringsSize[2] = {};   ///< the text pools: top level, bodies
      U32 floatCount[2] = {};
      std::vector<Jump> jumps;
      std::vector<Body> bodies;
      const char* error = nullptr;

      bool fail(const char* why)
      {
         error = why;
         return false;
      }

      /// Walks the decoded code opcode by opcode; false with error set when
      /// something is wrong.
      bool walk();

      /// Checks the operands of the opcode op at ip; operands grows by a
      /// declaration's parameters.  False with error set when something is
      /// wrong.
      bool checkOperands(U32 op, U32 ip, U32& operands);
   };

   bool CodeWalk::walk()
   {
      // The loop keeps what it needs in locals; the rarer opcodes (jumps,
      // calls, declarations) are checked apart.
      const CodeWord* const loaded = code;
      const U32 count = words;
      U32 end = bodyEnd;
      U32 lastOp = 0;
      U32 lonesNamed = 0;
      for (U32 ip = 0; ip < count;)
      {
         if (ip == end)
            end = 0;
         U32 op = U32(loaded[ip]);
         if (op >= OP_Breakpoint)
            return fail("unknown opcode");
         const OpShape& shape = kShapes.shapes[op];
         U32 operands = shape.count;
         if (U64(ip) + operands >= count)
            return fail(op == OP_DeclareFunction ? "function declaration runs past the code"
                                                 : "operands run past the code");
         starts.set(ip);
         lastOp = ip;
         CodeWord first = loaded[ip + 1];
         switch (shape.walk)
         {
            case WalkPlain:
               break;
            case WalkLoneName:
               // Identifiers are written as 0 with a fix-up.
               if (first)
                  return fail("identifier word without fix-up");
               names.set(ip + 1);
               neededNames.set(ip + 1);
               lonesNamed++;
               break;
            case WalkLoneText:
               if (first >= stringsSize[end ? 1 : 0])
                  return fail("text offset out of range");
               break;
            case WalkLoneFloat:
               if (first >= floatCount[end ? 1 : 0])
                  return fail("float index out of range");
               break;
            default:
               bodyEnd = end;
               if (!checkOperands(op, ip, operands))
                  return false;
               end = bodyEnd;
               break;
         }
         ip += 1 + operands;
      }
      namesToSet += lonesNamed;
      if (end || lastOp != count - 1 || loaded[lastOp] != OP_Return)
         return fail("code does not end in Return");
      return true;
   }

   [[gnu::noinline]] bool CodeWalk::checkOperands(U32 op, U32 ip, U32& operands)
   {
      if (op == OP_DeclareFunction)
      {
         if (bodyEnd)
            return fail("function declared inside a function");
         U32 params = U32(code[ip + 6]);
         if (U64(ip) + operands + params >= words)
            return fail("function declaration runs past the code");
         for (U32 i = ip + 1 + operands; i < ip + 1 + operands + params; i++)
         {
            if (code[i])
               return fail("identifier word without fix-up");
            names.set(i);
            neededNames.set(i);
         }
         namesToSet += params;
         operands += params;
      }
      const OpShape& shape = kShapes.shapes[op];
      const U32 region = bodyEnd ? 1 : 0;
      for (U32 c = 0; c < shape.checks; c++)
      {
         U32 i = ip + 1 + shape.index[c];
         U32 v = U32(code[i]);
         switch (shape.check[c])
         {
            case CheckName:
            case CheckOptionalName:
               // Identifiers are written as 0 with a fix-up.
               if (v != 0)
                  return fail("identifier word without fix-up");
               names.set(i);
               if (shape.check[c] == CheckName)
               {
                  neededNames.set(i);
                  namesToSet++;
               }
               break;
            case CheckTarget:
               jumps.push_back({ ip, v, bodyStart, bodyEnd, declarationAt });
               break;
            case CheckText:
            case CheckTaggedText:
               if (U64(v) + (shape.check[c] == CheckTaggedText ? 7 : 1) > stringsSize[region])
                  return fail("text offset out of range");
               break;
            case CheckFloat:
               if (v >= floatCount[region])
                  return fail("float index out of range");
               break;
            case CheckCallKind:
               if (v > CallParent)
                  return fail("unknown call kind");
               // Function calls are stored unresolved; only the interpreter
               // marks them resolved (in memory).
               if (op == OP_Call && v == CallFunction)
                  return fail("resolved call in a file");
               break;
         }
      }
      if (op == OP_DeclareFunction)
      {
         U32 end = U32(code[ip + 5]);
         if (end <= ip + 1 + operands || end >= words)
            return fail("function end out of range");
         declarationAt = ip;
         bodyStart = ip + 1 + operands;
         bodyEnd = end;
         bodies.push_back({ ip, bodyStart, end });
      }
      return true;
   }
}

bool CodeBlock::read(StringTableEntry fileName, Stream& stream)
{
   U32 position = stream.getPosition();
   U32 total = stream.getStreamSize();
   U32 size = total > position ? total - position : 0;
   std::unique_ptr<U8[]> bytes(new U8[size ? size : 1]);   // every byte is read over
   if (size && !stream.read(size, bytes.get()))
   {
      Con::warnf("CodeBlock::read - could not read the compiled file %s.", fileName ? fileName : "");
      return false;
   }
   return readFromMemory(fileName, bytes.get(), size);
}

bool CodeBlock::readFromMemory(StringTableEntry fileName, const U8* data, U32 size)
{
   setNames(fileName, true);
   if (!loadChecked(data, size))
   {
      freeContents();
      return false;
   }
   prepareForRun();
   if (lineEntryCount)
      buildBreakableRuns();
   addToList();
   return true;
}

bool CodeBlock::loadChecked(const U8* data, U32 size)
{
   const char* file = name ? name : "";
   auto bad = [file](const char* why) {
      Con::warnf("CodeBlock::read - bad compiled file %s: %s.", file, why);
      return false;
   };
   Reader r(data, size);
   const U8* p;

   // Pools.
   U32 n;
   if (!r.u32(n) || !r.bytes(n, p))
      return bad("global text pool runs past the end");
   if (n && p[n - 1])
      return bad("global text pool is not terminated");
   globalStringsSize = n;
   globalStrings = new char[n ? n : 1];
   std::memcpy(globalStrings, p, n);
   if (!r.u32(n) || !r.bytes(n, p))
      return bad("function text pool runs past the end");
   if (n && p[n - 1])
      return bad("function text pool is not terminated");
   functionStringsSize = n;
   functionStrings = new char[n ? n : 1];
   std::memcpy(functionStrings, p, n);
   for (S32 which = 0; which < 2; which++)
   {
      if (!r.u32(n) || n > r.remaining() / 8 || !r.bytes(n * 8, p))
         return bad("float pool runs past the end");
      F64* floats = new F64[n ? n : 1];
      (which ? functionFloats : globalFloats) = floats;
      (which ? functionFloatCount : globalFloatCount) = n;
      for (U32 i = 0; i < n; i++)
      {
         U64 bits = U64(le32(p + 8 * i)) | (U64(le32(p + 8 * i + 4)) << 32);
         std::memcpy(&floats[i], &bits, 8);
      }
   }

   // Code.
   U32 words, lines;
   if (!r.u32(words) || !r.u32(lines))
      return bad("code header runs past the end");
   if (words == 0 || words > r.remaining())
      return bad("code size does not fit the file");
   codeSize = words;
   // Every word is decoded below; one more Return past the end stops the
   // interpreter should it ever step beyond the last word.
   code = new CodeWord[words + 1];
   code[words] = OP_Return;

   // The words are decoded first; then one walk by operand counts checks
   // every operand that needs no other word.  Jump targets, which need to
   // know where the opcodes further on start, and the names, which need the
   // fix-ups, are checked after it from bits kept per word (bodies never
   // nest, so a body is one range of words).
   CodeWalk walk(code, words);
   walk.stringsSize[0] = globalStringsSize;
   walk.stringsSize[1] = functionStringsSize;
   walk.floatCount[0] = globalFloatCount;
   walk.floatCount[1] = functionFloatCount;
   const U8* src = r.cursor();
   const U8* const srcEnd = src + r.remaining();
   {
      // Words decode without a look at the end for each while 5 bytes remain.
      CodeWord* const out = code;
      U32 i = 0;
      for (; i < words && srcEnd - src >= 5; i++)
         out[i] = decodeWord(src);
      if (!decodeWords(src, srcEnd, out + i, words - i))
         return bad("code runs past the end");
   }
   if (!walk.walk())
      return bad(walk.error);
   r.skip(U32(src - r.cursor()));

   // Function bodies end in Return at their end target.  The walk left each
   // body at its end (or failed), so an end that starts an opcode lies
   // outside every body.
   const std::vector<CodeWalk::Body>& bodies = walk.bodies;
   for (const CodeWalk::Body& body : bodies)
      if (!walk.starts[body.end] || !walk.starts[body.end - 1] || code[body.end - 1] != OP_Return)
         return bad("function end is no statement boundary");
   auto inBody = [&bodies](U32 at) {
      // The last body starting at or before at.
      std::size_t lo = 0, hi = bodies.size();
      while (lo < hi)
      {
         std::size_t mid = (lo + hi) / 2;
         if (bodies[mid].start <= at)
            lo = mid + 1;
         else
            hi = mid;
      }
      return lo > 0 && at < bodies[lo - 1].end;
   };
   mLoaded = true;
   mLoopingBodies.clear();
   for (const CodeWalk::Jump& jump : walk.jumps)
   {
      U32 v = jump.target;
      if (v >= words || !walk.starts[v])
         return bad("jump target out of range");
      if (jump.bodyEnd ? v < jump.bodyStart || v >= jump.bodyEnd : inBody(v))
         return bad("jump target outside its function");
      // A backward jump: the body loops (see prepareForRun).
      if (jump.bodyEnd && v <= jump.at &&
          (mLoopingBodies.empty() || mLoopingBodies.back() != jump.declarationAt))
         mLoopingBodies.push_back(jump.declarationAt);
   }

   // Line map.
   if (lines > r.remaining() / 8 || !r.bytes(lines * 8, p))
      return bad("line map runs past the end");
   lineEntryCount = lines;
   lineMap = new U32[lines * 2 + 1]();
   for (U32 i = 0; i < lines * 2; i++)
      lineMap[i] = le32(p + 4 * i);
   for (U32 i = 0; i < lines; i++)
      if (lineMap[i * 2 + 1] >= words || !walk.starts[lineMap[i * 2 + 1]])
         return bad("line map position out of range");

   // Identifier fix-ups.
   U32 count;
   if (!r.u32(count))
      return bad("identifier table runs past the end");
   StringTableEntry empty = StringTable::insert("");
   for (U32 e = 0; e < count; e++)
   {
      U32 offset, positions;
      if (!r.u32(offset) || !r.u32(positions) || positions > r.remaining() / 4 || !r.bytes(positions * 4, p))
         return bad("identifier table runs past the end");
      StringTableEntry ident = offset < globalStringsSize ? StringTable::insert(globalStrings + offset) : empty;
      for (U32 k = 0; k < positions; k++)
      {
         U32 at = le32(p + 4 * k);
         if (at >= words || !walk.names[at])
            return bad("identifier fix-up at a position that holds no identifier");
         if (walk.neededNames[at] && !code[at])
            walk.namesToSet--;
         code[at] = reinterpret_cast<CodeWord>(ident);
      }
   }

   // Names that the interpreter needs.
   if (walk.namesToSet)
      return bad("missing identifier");
   return true;
}
