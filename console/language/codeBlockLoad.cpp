// codeBlockLoad.cpp -- reading a compiled script file into a code block: decoding and checking every word in one walk.
#include "console/language/codeBlock.h"

#include "console/consoleOutput.h"
#include "console/remote/telnetDebugger.h"
#include "core/stream.h"
#include "core/stringTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
   U32 le32(const U8* p) { return U32(p[0]) | (U32(p[1]) << 8) | (U32(p[2]) << 16) | (U32(p[3]) << 24); }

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
      /// Clears the bit at; true when it was set.
      bool take(U32 at)
      {
         U64 bit = U64(1) << (at % 64);
         bool set = (mWords[at / 64] & bit) != 0;
         mWords[at / 64] &= ~bit;
         return set;
      }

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

      /// The body a jump lies in is found again from bodies (both lists
      /// are in code order), which keeps this list small.
      struct Jump
      {
         U32 at;                  ///< the jump's opcode
         U32 target;
      };
      struct Body
      {
         U32 declarationAt, start, end;
      };

      CodeWord* const code;
      const U32 words;
      WordBits starts;        ///< an opcode starts here
      WordBits names;         ///< an identifier operand
      WordBits neededNames;   ///< an identifier operand that no fix-up has set yet and must
      U32 namesToSet = 0;
      U32 bodyEnd = 0;           ///< the end of the body being walked; 0 at top level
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
               jumps.push_back({ ip, v });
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
         bodyEnd = end;
         bodies.push_back({ ip, ip + 1 + operands, end });
      }
      return true;
   }
}

/// The bytes of a compiled file after its version word, from memory or
/// from a stream.  A stream's bytes pass through one small buffer (the
/// window), refilled as the loader goes, so that loading writes no fresh
/// pages for a copy of the whole file; large runs of bytes (the pools, the
/// line map) are read straight to where they are kept.
class CompiledFileReader
{
public:
   /// Over size bytes in memory.
   CompiledFileReader(const U8* data, U32 size) : mPos(data), mEnd(data + size) {}
   /// Over the next size bytes of stream, through buffer (capacity bytes,
   /// at least 8).
   CompiledFileReader(Stream& stream, U32 size, U8* buffer, U32 capacity)
      : mPos(buffer), mEnd(buffer), mStream(&stream), mStreamLeft(size), mBuffer(buffer), mCapacity(capacity)
   {
   }

   /// The bytes not read yet, in the window and after it.
   U32 remaining() const { return U32(mEnd - mPos) + mStreamLeft; }
   /// True when the stream failed to give bytes it has.
   bool failed() const { return mFailed; }

   [[gnu::always_inline]] bool u32(U32& v)
   {
      if (__builtin_expect(mEnd - mPos < 4, 0) && !refill(4))
         return false;
      v = le32(mPos);
      mPos += 4;
      return true;
   }
   /// Copies the next n bytes to to; false when fewer remain.
   bool copy(U32 n, void* to)
   {
      if (n > remaining())
         return false;
      U8* out = static_cast<U8*>(to);
      U32 inWindow = std::min(n, U32(mEnd - mPos));
      std::memcpy(out, mPos, inWindow);
      mPos += inWindow;
      n -= inWindow;
      if (n)
      {
         // The window is used up: the rest goes straight to its place.
         U32 before = mStream->getPosition();
         if (!mStream->read(n, out + inWindow) || mStream->getPosition() - before != n)
            return fail();
         mStreamLeft -= n;
      }
      return true;
   }

   /// The window: the bytes from cursor() to windowEnd() are at hand.
   const U8* cursor() const { return mPos; }
   const U8* windowEnd() const { return mEnd; }
   /// Moves the cursor to at (inside the window).
   void seek(const U8* at) { mPos = at; }
   /// Keeps the window's bytes left and adds the stream's next ones (up to
   /// the buffer's size) after them; false when none came.
   [[gnu::noinline]] bool refill(U32 needed = 1)
   {
      if (!mStreamLeft)
         return false;
      U32 kept = U32(mEnd - mPos);
      std::memmove(mBuffer, mPos, kept);
      U32 n = std::min(mCapacity - kept, mStreamLeft);
      U32 before = mStream->getPosition();
      if (!mStream->read(n, mBuffer + kept) || mStream->getPosition() - before != n)
         return fail();
      mStreamLeft -= n;
      mPos = mBuffer;
      mEnd = mBuffer + kept + n;
      return kept + n >= needed;
   }

private:
   bool fail()
   {
      mFailed = true;
      mStreamLeft = 0;
      mPos = mEnd;
      return false;
   }

   const U8* mPos;
   const U8* mEnd;
   Stream* mStream = nullptr;
   U32 mStreamLeft = 0;
   U8* mBuffer = nullptr;
   U32 mCapacity = 0;
   bool mFailed = false;
};

bool CodeBlock::read(StringTableEntry fileName, Stream& stream)
{
   U32 position = stream.getPosition();
   U32 total = stream.getStreamSize();
   // A window of a few pages, used again and again: the file's bytes never
   // need fresh pages of their own.
   constexpr U32 WindowSize = 32 * 1024;
   std::unique_ptr<U8[]> window(new U8[WindowSize]);
   CompiledFileReader reader(stream, total > position ? total - position : 0, window.get(), WindowSize);
   return load(fileName, reader);
}

bool CodeBlock::readFromMemory(StringTableEntry fileName, const U8* data, U32 size)
{
   CompiledFileReader reader(data, size);
   return load(fileName, reader);
}

bool CodeBlock::load(StringTableEntry fileName, CompiledFileReader& reader)
{
   setNames(fileName, true);
   if (!loadChecked(reader))
   {
      freeContents();
      return false;
   }
   prepareForRun();
   mBreakable = true;
   if (TelDebugger && lineEntryCount)
      TelDebugger->resolvePendingBreakpoints(this);
   addToList();
   return true;
}

bool CodeBlock::loadChecked(CompiledFileReader& r)
{
   const char* file = name ? name : "";
   auto bad = [file, &r](const char* why) {
      if (r.failed())
         Con::warnf("CodeBlock::read - could not read the compiled file %s.", file);
      else
         Con::warnf("CodeBlock::read - bad compiled file %s: %s.", file, why);
      return false;
   };

   // Pools.
   U32 n;
   if (!r.u32(n) || n > r.remaining())
      return bad("global text pool runs past the end");
   globalStringsSize = n;
   globalStrings = new char[n ? n : 1];
   if (!r.copy(n, globalStrings))
      return bad("global text pool runs past the end");
   if (n && globalStrings[n - 1])
      return bad("global text pool is not terminated");
   if (!r.u32(n) || n > r.remaining())
      return bad("function text pool runs past the end");
   functionStringsSize = n;
   functionStrings = new char[n ? n : 1];
   if (!r.copy(n, functionStrings))
      return bad("function text pool runs past the end");
   if (n && functionStrings[n - 1])
      return bad("function text pool is not terminated");
   for (S32 which = 0; which < 2; which++)
   {
      if (!r.u32(n) || n > r.remaining() / 8)
         return bad("float pool runs past the end");
      F64* floats = new F64[n ? n : 1];
      (which ? functionFloats : globalFloats) = floats;
      (which ? functionFloatCount : globalFloatCount) = n;
      if (!r.copy(n * 8, floats))
         return bad("float pool runs past the end");
      // Little-endian in the file: each value is turned in place.
      const U8* p = reinterpret_cast<const U8*>(floats);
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
   // Every word is decoded below.
   if (!allocateCode(words))
      return bad("not enough memory for its code");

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
   {
      // Words decode without a look at the end for each while 5 bytes
      // remain in the window; then the window moves on, and the last few
      // words are decoded with a look each.
      CodeWord* const out = code;
      U32 i = 0;
      for (;;)
      {
         const U8* src = r.cursor();
         const U8* const srcEnd = r.windowEnd();
         for (; i < words && srcEnd - src >= 5; i++)
            out[i] = decodeWord(src);
         r.seek(src);
         if (i == words)
            break;
         if (!r.refill(5))
         {
            src = r.cursor();
            bool decoded = decodeWords(src, r.windowEnd(), out + i, words - i);
            r.seek(src);
            if (!decoded)
               return bad("code runs past the end");
            break;
         }
      }
   }
   if (!walk.walk())
      return bad(walk.error);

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
   std::size_t next = 0;   // the first body that does not end at or before the jump
   for (const CodeWalk::Jump& jump : walk.jumps)
   {
      while (next < bodies.size() && bodies[next].end <= jump.at)
         next++;
      const CodeWalk::Body* body = next < bodies.size() && bodies[next].start <= jump.at ? &bodies[next] : nullptr;
      U32 v = jump.target;
      if (v >= words || !walk.starts[v])
         return bad("jump target out of range");
      if (body ? v < body->start || v >= body->end : inBody(v))
         return bad("jump target outside its function");
      // A backward jump: the body loops (see prepareForRun).
      if (body && v <= jump.at && (mLoopingBodies.empty() || mLoopingBodies.back() != body->declarationAt))
         mLoopingBodies.push_back(body->declarationAt);
   }

   // Line map.
   if (lines > r.remaining() / 8)
      return bad("line map runs past the end");
   lineEntryCount = lines;
   lineMap = new U32[lines * 2 + 1];
   lineMap[lines * 2] = 0;
   if (!r.copy(lines * 8, lineMap))
      return bad("line map runs past the end");
   // Little-endian in the file: each word is turned in place.
   for (U32 i = 0; i < lines * 2; i++)
      lineMap[i] = le32(reinterpret_cast<const U8*>(lineMap + i));
   // Each line position is marked for prepareForRun as it is checked.
   mWordMarks.assign(words / 64 + 1, 0);
   for (U32 i = 0; i < lines; i++)
   {
      U32 at = lineMap[i * 2 + 1];
      if (at >= words || !walk.starts[at])
         return bad("line map position out of range");
      setWordMark(at);
   }

   // Identifier fix-ups.
   U32 count;
   if (!r.u32(count))
      return bad("identifier table runs past the end");
   StringTableEntry empty = StringTable::insert("");
   for (U32 e = 0; e < count; e++)
   {
      U32 offset, positions;
      if (!r.u32(offset) || !r.u32(positions) || positions > r.remaining() / 4)
         return bad("identifier table runs past the end");
      StringTableEntry ident = offset < globalStringsSize ? StringTable::insert(globalStrings + offset) : empty;
      for (U32 k = 0; k < positions; k++)
      {
         U32 at;
         if (!r.u32(at))
            return bad("identifier table runs past the end");
         if (at >= words || !walk.names[at])
            return bad("identifier fix-up at a position that holds no identifier");
         // The first fix-up of a needed name counts; the code word is
         // only written (a read would wait for its cache line).
         if (walk.neededNames.take(at))
            walk.namesToSet--;
         code[at] = reinterpret_cast<CodeWord>(ident);
      }
   }

   // Names that the interpreter needs.
   if (walk.namesToSet)
      return bad("missing identifier");
   return true;
}
