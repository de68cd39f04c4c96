// codeBlock.cpp -- compiling script text into code blocks, writing and checking compiled files, the loaded-block list and line map.
#include "console/codeBlock.h"

#include "console/ast.h"
#include "console/compiler.h"
#include "console/consoleOutput.h"
#include "console/scriptScanner.h"
#include "console/telnetDebugger.h"
#include "core/fileStream.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <cstring>
#include <string>

namespace
{
   // Head of a list linked through nextBlock. addToList pushes at the front, so the newest block
   // is found first.
   CodeBlock* gBlockList = nullptr;

   // ---- Writing ----------------------------------------------------------------

   void putU32(std::vector<U8>& out, U32 v)
   {
      // Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01, and
      // Reader::u32 puts it together the same way.
      for (S32 i = 0; i < 4; i++)
         out.push_back(U8(v >> (8 * i)));
   }

   void putF64(std::vector<U8>& out, F64 v)
   {
      U64 bits;
      // The bits are copied because reading an F64 through an integer pointer would break the
      // aliasing rules.
      std::memcpy(&bits, &v, 8);
      for (S32 i = 0; i < 8; i++)
         out.push_back(U8(bits >> (8 * i)));
   }

   void putTextPool(std::vector<U8>& out, const Compiler::TextPool& pool)
   {
      putU32(out, pool.totalLength());
      std::size_t at = out.size();
      out.resize(at + pool.totalLength());
      // The address is taken after the resize, which may have moved the buffer. build writes
      // straight into the new room, so totalLength() has to match what it writes.
      pool.build(reinterpret_cast<char*>(out.data() + at));
   }

   void putFloatPool(std::vector<U8>& out, const Compiler::FloatPool& pool)
   {
      putU32(out, pool.count());
      for (U32 i = 0; i < pool.count(); i++)
         putF64(out, pool.data()[i]);
   }

   // ---- Reading ----------------------------------------------------------------

   class Reader
   {
   public:
      Reader(const U8* data, U32 size) : mData(data), mSize(size) {}
      // mPos stays at or below mSize as long as each taker checks first, so this can't wrap.
      // Comparing remaining() with n also avoids the overflow that mPos + n could have.
      U32 remaining() const { return mSize - mPos; }
      bool u8(U8& v)
      {
         if (remaining() < 1)
            return false;
         v = mData[mPos++];
         return true;
      }
      bool u32(U32& v)
      {
         if (remaining() < 4)
            return false;
         v = U32(mData[mPos]) | (U32(mData[mPos + 1]) << 8) | (U32(mData[mPos + 2]) << 16) | (U32(mData[mPos + 3]) << 24);
         mPos += 4;
         return true;
      }
      bool f64(F64& v)
      {
         if (remaining() < 8)
            return false;
         U64 bits = 0;
         for (S32 i = 0; i < 8; i++)
            bits |= U64(mData[mPos + i]) << (8 * i);
         std::memcpy(&v, &bits, 8);
         mPos += 8;
         return true;
      }
      // Hands out a pointer into the caller's data, not a copy, so p is good only while that
      // buffer lives.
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

   // Sizes a parse: 1 + the top-level items (the final Return).
   U32 sizeParse()
   {
      U32 size = 1;
      for (StmtNode* s : Compiler::parseResults())
         size += s->sizeStatement(0);
      return size;
   }

   // Each statement starts where the one before ended. The result is the position after the last
   // emitted word, which should be sizeParse() - 1, as the last word is kept for the final Return.
   U32 emitParse(CodeWord* code)
   {
      U32 ip = 0;
      for (StmtNode* s : Compiler::parseResults())
         ip = s->emitStatement(code, ip, 0, 0);
      return ip;
   }

   // Begins a compile and parses text with the scanner and parser into
   // Compiler::parseResults().
   void parseText(const char* text, StringTableEntry fileName, bool recordFixups)
   {
      // The error flag is cleared before parsing, so that scriptHadSyntaxError() afterwards speaks
      // of this text and not of an earlier one.
      scriptClearSyntaxError();
      Compiler::beginCompile(recordFixups);
      scriptSetScanBuffer(text, fileName);
      scriptLexRestart();
      scriptParse();
   }
}

CodeBlock::CodeBlock() = default;

CodeBlock::~CodeBlock()
{
   if (TelDebugger)
      TelDebugger->forgetCodeBlock(this);
   // The block leaves the list before its contents go, so that no walk of the list meets a
   // half-freed block.
   removeFromList();
   freeContents();
}

// Leaves all pointers null and all counts 0, so it can run again: a failed load calls it and the
// destructor calls it once more. The names and the list link are not touched.
void CodeBlock::freeContents()
{
   delete[] globalStrings;
   delete[] functionStrings;
   delete[] globalFloats;
   delete[] functionFloats;
   delete[] code;
   delete[] lineMap;
   globalStrings = functionStrings = nullptr;
   globalFloats = functionFloats = nullptr;
   code = nullptr;
   lineMap = nullptr;
   codeSize = lineEntryCount = 0;
   globalStringsSize = functionStringsSize = globalFloatCount = functionFloatCount = 0;
   // These sites are owned through plain pointers and need a delete each. The method sites are
   // held by unique_ptr, so clearing their vector is enough.
   for (CallSite* site : mCallSites)
      delete site;
   mCallSites.clear();
   slotInfo.clear();
   slotNames.clear();
   linePositions.clear();
   topLevelSlots = false;
   mLoaded = false;
   mLoopingBodies.clear();
   mMethodSites.clear();
   breakableRuns.clear();
}

// Frees the top-level pools only. The function pools stay, because text offsets and float indices
// inside function bodies refer to those. Top-level code that uses its pools must not run after
// this.
void CodeBlock::releaseGlobalPools()
{
   delete[] globalStrings;
   delete[] globalFloats;
   globalStrings = nullptr;
   globalFloats = nullptr;
   globalStringsSize = 0;
   globalFloatCount = 0;
}

CodeBlock::MethodSite* CodeBlock::newMethodSiteAt(U32 at)
{
   mMethodSites.push_back(std::make_unique<MethodSite>());
   // Stores the site's index plus one: the first site gives 1, which keeps 0 apart from every real
   // site. slotInfo must already reach at + 2.
   slotInfo[at + 2] = U32(mMethodSites.size());
   // The pointer outlives growth of the vector, because only the unique_ptrs move and not the
   // sites. It ends with freeContents().
   return mMethodSites.back().get();
}

CodeBlock::CallSite* CodeBlock::newCallSite(StringTableEntry nameSpace)
{
   CallSite* site = new CallSite{ nameSpace, nullptr, 0 };
   // mCallSites owns the site from here on; the caller gets a borrowed pointer that freeContents()
   // ends.
   mCallSites.push_back(site);
   return site;
}

// ---- The loaded list ---------------------------------------------------------------------

CodeBlock* CodeBlock::find(StringTableEntry blockName)
{
   // Names are compared as pointers, so blockName must come from the string table. Equal text in
   // another buffer finds nothing.
   for (CodeBlock* b = gBlockList; b; b = b->nextBlock)
      if (b->name == blockName)
         return b;
   return nullptr;
}

void CodeBlock::addToList()
{
   // A block without a name, such as one compiled from text with no file name, is not listed and
   // so can't be found.
   if (!name)
      return;
   // A newer block of the same name takes the older one's place in the list.
   for (CodeBlock** walk = &gBlockList; *walk; walk = &(*walk)->nextBlock)
   {
      // walk points at the link and not at the block, so taking out the head works like taking out
      // a block in the middle.
      if ((*walk)->name == name && *walk != this)
      {
         CodeBlock* old = *walk;
         *walk = old->nextBlock;
         // The older block is only unlinked, not deleted; code that still holds it can go on using
         // it.
         old->nextBlock = nullptr;
         break;
      }
   }
   nextBlock = gBlockList;
   gBlockList = this;
}

// May be called for a block that is not listed: the walk then finds nothing. The destructor relies
// on this for nameless blocks and for those replaced by a newer one.
void CodeBlock::removeFromList()
{
   for (CodeBlock** walk = &gBlockList; *walk; walk = &(*walk)->nextBlock)
   {
      if (*walk == this)
      {
         *walk = nextBlock;
         break;
      }
   }
   nextBlock = nullptr;
}

CodeBlock* CodeBlock::getCodeBlockList() { return gBlockList; }
CodeBlock* CodeBlock::smCurrentBlock = nullptr;

StringTableEntry CodeBlock::getCurrentBlockName() { return smCurrentBlock ? smCurrentBlock->name : nullptr; }

void CodeBlock::setNames(const char* fileName, bool setFirstFolder)
{
   if (!fileName)
   {
      name = fullPath = modPath = nullptr;
      firstFolder = nullptr;
      return;
   }
   name = StringTable::insert(fileName);
   fullPath = name;
   const char* slash = std::strchr(name, '/');
   // The part before the first slash: "base/ui/main" gives "base", and a name without a slash
   // gives the empty string, not null.
   modPath = slash ? StringTable::insertN(name, U32(slash - name)) : StringTable::insert("");
   if (setFirstFolder)
      firstFolder = modPath;
}

// ---- Compiling ---------------------------------------------------------------------------------

bool CodeBlock::compileToBuffer(const char* fileName, const char* script, std::vector<U8>& out)
{
   StringTableEntry file = fileName ? StringTable::insert(fileName) : nullptr;
   // Fix-ups are recorded because a name's pointer means nothing in a file. Identifier words are
   // written as 0, and the table at the end says which name belongs at which positions.
   parseText(script, file, true);
   if (scriptHadSyntaxError())
   {
      Compiler::reset();
      return false;
   }

   // The sizing pass comes before the line entries are counted and the buffers made, and both must
   // be big enough before emitParse writes into them.
   U32 size = sizeParse();
   U32 lines = Compiler::lineEntryCount();
   std::vector<CodeWord> words(size, 0);
   std::vector<U32> lineWords(lines * 2, 0);
   Compiler::setLineMapTarget(lineWords.data());
   U32 end = emitParse(words.data());
   // Statements of 4 and 6 words give size 11. Emission then ends at 10, and word 10 becomes the
   // final Return.
   if (end + 1 != size)
      Con::errorf("CodeBlock::compile - precompile size mismatch, a precompile/compile function pair is probably mismatched.");
   if (end < size)
      words[end] = OP_Return;
   Compiler::setLineMapTarget(nullptr);

   out.clear();
   // The sections follow in the order loadChecked reads them, so the two must change together.
   // loadChecked starts at the global text pool: the version word has to be taken from the stream
   // before read() is called.
   putU32(out, DSOVersion);
   putTextPool(out, Compiler::globalTextPool());
   putTextPool(out, Compiler::functionTextPool());
   putFloatPool(out, Compiler::globalFloatPool());
   putFloatPool(out, Compiler::functionFloatPool());
   putU32(out, size);
   putU32(out, lines);
   for (CodeWord w : words)
   {
      U32 v = U32(w);
      // Small words take one byte: 254 is written as FE. 0xFF marks the long form, so 255 itself
      // must use it and becomes FF FF 00 00 00.
      if (v < 0xFF)
         out.push_back(U8(v));
      else
      {
         out.push_back(0xFF);
         putU32(out, v);
      }
   }
   for (U32 v : lineWords)
      putU32(out, v);
   // Each entry is a text offset in the global pool, a count, and that many code positions to be
   // given the name.
   const auto& fixups = Compiler::identFixups().entries();
   putU32(out, U32(fixups.size()));
   for (const auto& e : fixups)
   {
      putU32(out, e.offset);
      putU32(out, U32(e.positions.size()));
      for (U32 p : e.positions)
         putU32(out, p);
   }
   Compiler::reset();
   return true;
}

bool CodeBlock::compile(const char* outputPath, const char* fileName, const char* script)
{
   std::vector<U8> bytes;
   if (!compileToBuffer(fileName, script, bytes))
      return false;
   // The file is opened only once compiling has succeeded, so a syntax error leaves an existing
   // output file as it was.
   FileStream stream;
   if (!stream.open(outputPath, FileStream::Write))
      return false;
   bool ok = stream.write(U32(bytes.size()), bytes.data());
   stream.close();
   return ok;
}

const char* CodeBlock::compileAndRun(const char* text, const char* fileName, bool noCalls, S32 frameSelector)
{
   if (!compileInMemory(text, fileName))
   {
      // A failed compile deletes the block itself. It must therefore have been made with new, and
      // the caller must not touch it after the call.
      delete this;
      return "";
   }
   return exec(0, fileName ? name : nullptr, nullptr, 0, nullptr, noCalls, nullptr, frameSelector);
}

bool CodeBlock::compileInMemory(const char* text, const char* fileName)
{
   setNames(fileName, false);
   parseText(text, name, false);
   // This tests for an empty parse and not for the error flag used by compileToBuffer, so text
   // without any statement fails as well.
   if (Compiler::parseResults().empty())
   {
      Compiler::reset();
      return false;
   }

   U32 size = sizeParse();
   lineEntryCount = Compiler::lineEntryCount();

   globalStringsSize = Compiler::globalTextPool().totalLength();
   // At least one element is allocated, so the pointer is not null even when the pool is empty.
   // The other pools do the same.
   globalStrings = new char[globalStringsSize ? globalStringsSize : 1];
   Compiler::globalTextPool().build(globalStrings);
   functionStringsSize = Compiler::functionTextPool().totalLength();
   functionStrings = new char[functionStringsSize ? functionStringsSize : 1];
   Compiler::functionTextPool().build(functionStrings);
   globalFloatCount = Compiler::globalFloatPool().count();
   globalFloats = new F64[globalFloatCount ? globalFloatCount : 1];
   if (globalFloatCount)
      std::memcpy(globalFloats, Compiler::globalFloatPool().data(), sizeof(F64) * globalFloatCount);
   functionFloatCount = Compiler::functionFloatPool().count();
   functionFloats = new F64[functionFloatCount ? functionFloatCount : 1];
   if (functionFloatCount)
      std::memcpy(functionFloats, Compiler::functionFloatPool().data(), sizeof(F64) * functionFloatCount);

   codeSize = size;
   code = new CodeWord[codeSize + 1]();
   code[codeSize] = OP_Return;   // the interpreter's stop past the last word
   lineMap = new U32[lineEntryCount * 2 + 1]();
   // Emission fills lineMap through this target. It is taken back right after, so that a later
   // compile can't write into this block's map.
   Compiler::setLineMapTarget(lineMap);
   U32 end = emitParse(code);
   Compiler::setLineMapTarget(nullptr);
   if (end < codeSize)
      code[end] = OP_Return;
   // Everything needed from the compiler's pools has been copied by now; the reset must not move
   // above those copies.
   Compiler::reset();
   if (end + 1 != codeSize)
      Con::warnf("precompile size mismatch");
   prepareForRun();
   // Nameless blocks get no runs. Their line map keeps plain line numbers, and the breakpoint
   // methods turn them away.
   if (name && lineEntryCount)
      buildBreakableRuns();
   addToList();
   return true;
}

// ---- Loading -------------------------------------------------------------------------------------

bool CodeBlock::read(StringTableEntry fileName, Stream& stream)
{
   U32 position = stream.getPosition();
   U32 total = stream.getStreamSize();
   // Only what lies after the current position is read: position 4 in a stream of 1000 bytes
   // leaves 996. With nothing left, the size is 0 and loadChecked reports the missing pool.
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
   // The names come first because loadChecked puts the name in its warnings.
   setNames(fileName, true);
   if (!loadChecked(data, size))
   {
      // A failed load may have filled some of the fields. They are emptied here, and the block
      // stays out of the list.
      freeContents();
      return false;
   }
   // buildBreakableRuns saves the opcodes as they stand, so it has to follow prepareForRun. Were
   // code words rewritten later, clearing a breakpoint would bring back an outdated opcode.
   prepareForRun();
   if (lineEntryCount)
      buildBreakableRuns();
   addToList();
   return true;
}

// Expects an empty block, as the array pointers are overwritten without a delete. Each array goes
// into its field as soon as it is made, so every early return can leave the clean-up to
// freeContents().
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
   // With a zero as last byte, a text starting at any offset below n ends inside the pool. The
   // later offset checks depend on this.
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
      // Dividing avoids the wrap of n * 8 in 32 bits, where 0x20000000 floats would seem to need 0
      // bytes. It also means the f64 calls below can't run short.
      if (!r.u32(n) || n > r.remaining() / 8)
         return bad("float pool runs past the end");
      F64* floats = new F64[n ? n : 1];
      (which ? functionFloats : globalFloats) = floats;
      (which ? functionFloatCount : globalFloatCount) = n;
      for (U32 i = 0; i < n; i++)
         r.f64(floats[i]);
   }

   // Code and line map.
   U32 words, lines;
   if (!r.u32(words) || !r.u32(lines))
      return bad("code header runs past the end");
   // A packed word takes at least one byte, so more words than bytes can't be right. This bounds
   // the allocation before it is made.
   if (words == 0 || words > r.remaining())
      return bad("code size does not fit the file");
   codeSize = words;
   // Every word is read from the file below; one more Return past the end
   // stops the interpreter should it ever step beyond the last word.
   code = new CodeWord[words + 1];
   code[words] = OP_Return;
   {
      const U8* src = r.cursor();
      const U8* srcEnd = src + r.remaining();
      for (U32 i = 0; i < words; i++)
      {
         if (src == srcEnd)
            return bad("code runs past the end");
         U8 b = *src++;
         if (b != 0xFF)
         {
            code[i] = b;
            continue;
         }
         if (srcEnd - src < 4)
            return bad("code runs past the end");
         code[i] = U32(src[0]) | (U32(src[1]) << 8) | (U32(src[2]) << 16) | (U32(src[3]) << 24);
         src += 4;
      }
      // The loop moved src and not the reader, which catches up here. src never passes srcEnd, so
      // skip's condition holds.
      r.skip(U32(src - r.cursor()));
   }
   if (lines > r.remaining() / 8)
      return bad("line map runs past the end");
   lineEntryCount = lines;
   lineMap = new U32[lines * 2 + 1]();
   for (U32 i = 0; i < lines * 2; i++)
      r.u32(lineMap[i]);

   // One walk by operand counts marks each word in one byte: an opcode
   // start or an operand of a given kind (bodies never nest, so a body is
   // one range of words), and checks every operand that needs no other
   // word; jump targets and function ends, which need the marks of words
   // further on, and the names, which need the fix-ups, are listed for
   // after it.
   enum : U8
   {
      // Bits 0 and 1 hold the role, bit 2 says whether the word is in a body, and the kind starts
      // at bit 3. An operand of kind 2 in a body is 2 + 4 + 16 = 22: role gives 22 & 3 = 2 and
      // kindOf gives 22 >> 3 = 2.
      OpStart = 1,
      Operand = 2,
      RoleMask = 3,
      InBody = 4,
      KindShift = 3,
   };
   std::vector<U8> mark(words, 0);
   auto role = [&mark](U32 at) { return U8(mark[at] & RoleMask); };
   auto kindOf = [&mark](U32 at) { return ScriptOperandKind(mark[at] >> KindShift); };
   auto inBody = [&mark](U32 at) { return (mark[at] & InBody) != 0; };
   struct Jump
   {
      U32 at;                  // the jump's opcode
      U32 target;
      U32 bodyStart, bodyEnd;  // the body it lies in; bodyEnd 0 at top level
      U32 declarationAt;
   };
   std::vector<Jump> jumps;
   std::vector<U32> declarations;     // positions of DeclareFunction
   std::vector<U32> neededNames;      // identifier operands that must be set
   U32 bodyStart = 0, bodyEnd = 0, declarationAt = 0;
   U32 ip = 0;
   U32 lastOp = 0;
   while (ip < words)
   {
      // A body closes only when the walk lands exactly on its end. If an instruction straddles the
      // end, bodyEnd stays set and the check after the loop refuses the file.
      if (bodyEnd && ip == bodyEnd)
         bodyEnd = 0;
      U32 op = U32(code[ip]);
      // OP_Breakpoint is refused too: breakpoints are put into code in memory and don't belong in
      // a file.
      if (op >= OP_Breakpoint)
         return bad("unknown opcode");
      U32 operands = U32(scriptOpOperandCount(op));
      if (op == OP_DeclareFunction)
      {
         if (bodyEnd)
            return bad("function declared inside a function");
         // The parameter count is at ip + 6, so that word must exist before it is read.
         if (ip + 6 >= words)
            return bad("function declaration runs past the code");
         U32 params = U32(code[ip + 6]);
         // This bound keeps the addition to operands below from wrapping.
         if (params > words)
            return bad("function declaration runs past the code");
         operands += params;
      }
      // The last operand is at ip + operands. With 10 words and ip 7, two operands end at 9 and
      // pass, while three would reach 10 and fail.
      if (U64(ip) + operands >= words)
         return bad("operands run past the code");
      U8 body = bodyEnd ? U8(InBody) : U8(0);
      mark[ip] = OpStart | body;
      lastOp = ip;
      for (U32 index = 0; index < operands; index++)
      {
         U32 i = ip + 1 + index;
         ScriptOperandKind kind = scriptOpOperandKind(op, index);
         mark[i] = U8(Operand | body | (kind << KindShift));
         U32 v = U32(code[i]);
         switch (kind)
         {
            case OperandTarget:
               // A declaration's end is checked through declarations instead. A jump keeps the
               // body it lies in, because the walk will have moved on by the time its target is
               // checked.
               if (op != OP_DeclareFunction)
                  jumps.push_back({ ip, v, bodyStart, bodyEnd, declarationAt });
               break;
            case OperandTextOffset:
            {
               // Code in a body uses the function pools, code outside the global ones, so the same
               // offset may be fine in one place and out of range in the other.
               U32 poolSize = bodyEnd ? functionStringsSize : globalStringsSize;
               U32 need = op == OP_PushTaggedText ? 7 : 1;
               if (U64(v) + need > poolSize)
                  return bad("text offset out of range");
               break;
            }
            case OperandFloatIndex:
               if (v >= (bodyEnd ? functionFloatCount : globalFloatCount))
                  return bad("float index out of range");
               break;
            case OperandIdent:
               // Identifiers are written as 0 with a fix-up.
               if (v != 0)
                  return bad("identifier word without fix-up");
               if (!scriptOpIdentOptional(op, index))
                  neededNames.push_back(i);
               break;
            case OperandWord:
               if ((op == OP_Call || op == OP_CallResolve) && index == 2 && v > CallParent)
                  return bad("unknown call kind");
               // Function calls are stored unresolved; only the interpreter
               // marks them resolved (in memory).
               if (op == OP_Call && index == 2 && v == CallFunction)
                  return bad("resolved call in a file");
               break;
         }
      }
      if (op == OP_DeclareFunction)
      {
         U32 end = U32(code[ip + 5]);
         // The body needs at least one word for its Return, and one word must follow it. If the
         // body starts at 9, the smallest end accepted is 10.
         if (end <= ip + 1 + operands || end >= words)
            return bad("function end out of range");
         declarations.push_back(ip);
         declarationAt = ip;
         bodyStart = ip + 1 + operands;
         bodyEnd = end;
      }
      ip += 1 + operands;
   }
   if (bodyEnd || lastOp != words - 1 || code[lastOp] != OP_Return)
      return bad("code does not end in Return");

   // Function bodies end in Return at their end target.
   for (U32 at : declarations)
   {
      U32 end = U32(code[at + 5]);
      // The word at end must start an opcode outside any body, and the one before it must be a
      // Return opcode and not an operand that happens to have the same value.
      if (role(end) != OpStart || inBody(end) || role(end - 1) != OpStart || code[end - 1] != OP_Return)
         return bad("function end is no statement boundary");
   }
   mLoaded = true;
   mLoopingBodies.clear();
   // Jumps are in code order and bodies don't nest, so the jumps of one body are neighbours.
   // Comparing with the last entry is enough to list a looping body once.
   for (const Jump& jump : jumps)
   {
      U32 v = jump.target;
      if (v >= words || role(v) != OpStart)
         return bad("jump target out of range");
      // A jump in a body must stay within that body, and a top-level jump must not land in any.
      if (jump.bodyEnd ? v < jump.bodyStart || v >= jump.bodyEnd : inBody(v))
         return bad("jump target outside its function");
      // A backward jump: the body loops (see prepareForRun).
      if (jump.bodyEnd && v <= jump.at &&
          (mLoopingBodies.empty() || mLoopingBodies.back() != jump.declarationAt))
         mLoopingBodies.push_back(jump.declarationAt);
   }
   // The position must start an opcode because a breakpoint overwrites the word there; on an
   // operand it would spoil the instruction.
   for (U32 i = 0; i < lines; i++)
      if (lineMap[i * 2 + 1] >= words || role(lineMap[i * 2 + 1]) != OpStart)
         return bad("line map position out of range");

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
      // An offset beyond the pool gives the empty name and does not fail the load.
      StringTableEntry ident = offset < globalStringsSize ? StringTable::insert(globalStrings + offset) : empty;
      for (U32 k = 0; k < positions; k++)
      {
         U32 at;
         r.u32(at);
         if (at >= words || role(at) != Operand || kindOf(at) != OperandIdent)
            return bad("identifier fix-up at a position that holds no identifier");
         // The word now holds a pointer to the interned name, so a CodeWord has to be wide enough
         // for one although the file stores 32 bits.
         code[at] = reinterpret_cast<CodeWord>(ident);
      }
   }

   // Names that the interpreter needs.
   for (U32 at : neededNames)
      if (!code[at])
         return bad("missing identifier");
   return true;
}

// ---- Positions and the debugger -------------------------------------------------------------------

void CodeBlock::lineOfPosition(U32 ip, U32& line, U32& instruction) const
{
   line = 0;
   instruction = OP_NoConversion;
   if (!lineEntryCount)
      return;
   // Positions past the last entry belong to the last statement (its
   // expression words follow its entry).
   U32 first = lineMap[1];
   if (ip < first || ip >= codeSize)
      return;
   U32 lo = 0, hi = lineEntryCount - 1;
   while (lo < hi)
   {
      // Rounding up is needed for the loop to end: with lo 3 and hi 4, rounding down would give 3
      // again and lo = mid would change nothing. For positions 0, 5, 9 and ip 7, mid 1 sets lo to
      // 1, mid 2 sets hi to 1, and entry 1 is the answer. Positions must ascend.
      U32 mid = (lo + hi + 1) / 2;
      if (lineMap[mid * 2 + 1] <= ip)
         lo = mid;
      else
         hi = mid - 1;
   }
   U32 word = lineMap[lo * 2];
   if (breakableRuns.empty())
   {
      line = word;
      instruction = ip < codeSize ? U32(code[ip]) : U32(OP_NoConversion);
   }
   else
   {
      // buildBreakableRuns has packed the map: line number above, original opcode in the low byte.
      // That opcode is right even while a breakpoint covers it in code.
      line = word >> 8;
      instruction = word & 0xFF;
   }
}

const char* CodeBlock::positionText(U32 ip) const
{
   // One buffer serves all calls, so the text must be used or copied before the next call.
   static char buffer[1100];
   U32 line, instruction;
   lineOfPosition(ip, line, instruction);
   Platform::sprintf(buffer, sizeof(buffer), "%s (%d)", name ? name : "<input>", S32(line));
   return buffer;
}

void CodeBlock::buildBreakableRuns()
{
   breakableRuns.clear();
   // Line numbers come from the file: work in 64 bits so that a damaged
   // map gives odd runs, never an overflow.
   S64 prev = -1;
   S32 run = 0;
   for (U32 i = 0; i < lineEntryCount; i++)
   {
      S64 line = S32(lineMap[i * 2]);
      if (line == prev + 1)
         run++;
      else
      {
         if (run)
            breakableRuns.push_back(run);
         S64 skip = line - getMax(prev, S64(0)) - 1;
         breakableRuns.push_back(S32(getMax(getMin(skip, S64(INT32_MAX)), S64(INT32_MIN))));
         run = 1;
      }
      prev = line;
   }
   if (run)
      breakableRuns.push_back(run);
   for (U32 i = 0; i < lineEntryCount; i++)
   {
      U32 pos = lineMap[i * 2 + 1];
      lineMap[i * 2] = (lineMap[i * 2] << 8) | (pos < codeSize ? U32(code[pos]) & 0xFF : U32(OP_NoConversion));
   }
   // This waits until the map is packed, because setBreakpointAtLine compares packed lines.
   if (TelDebugger)
      TelDebugger->resolvePendingBreakpoints(this);
}

U32 CodeBlock::firstBreakableLine(U32 line) const
{
   for (U32 i = 0; i < lineEntryCount; i++)
   {
      U32 l = breakableRuns.empty() ? lineMap[i * 2] : lineMap[i * 2] >> 8;
      // Entries are taken in map order, so this is the first entry at or after the line. 0 means
      // there is none.
      if (l >= line)
         return l;
   }
   return 0;
}

bool CodeBlock::setBreakpointAtLine(U32 line)
{
   // Without runs the map is not packed, so there is no saved opcode to restore later and no
   // breakpoint may be set.
   if (breakableRuns.empty())
      return false;
   for (U32 i = 0; i < lineEntryCount; i++)
   {
      if ((lineMap[i * 2] >> 8) == line)
      {
         // Only the first entry of the line gets the breakpoint. clearBreakpointAtLine searches
         // the same way and so restores the same word.
         code[lineMap[i * 2 + 1]] = OP_Breakpoint;
         return true;
      }
   }
   return false;
}

bool CodeBlock::clearBreakpointAtLine(U32 line)
{
   if (breakableRuns.empty())
      return false;
   for (U32 i = 0; i < lineEntryCount; i++)
   {
      if ((lineMap[i * 2] >> 8) == line)
      {
         code[lineMap[i * 2 + 1]] = lineMap[i * 2] & 0xFF;
         return true;
      }
   }
   return false;
}

void CodeBlock::setAllBreakpoints()
{
   if (breakableRuns.empty())
      return;
   // Unlike setBreakpointAtLine, this marks every entry, including several on one line;
   // clearAllBreakpoints is its counterpart.
   for (U32 i = 0; i < lineEntryCount; i++)
      code[lineMap[i * 2 + 1]] = OP_Breakpoint;
}

void CodeBlock::clearAllBreakpoints()
{
   if (breakableRuns.empty())
      return;
   for (U32 i = 0; i < lineEntryCount; i++)
      code[lineMap[i * 2 + 1]] = lineMap[i * 2] & 0xFF;
}

void CodeBlock::describeParameters(U32 ip, char* buffer, U32 size) const
{
   if (!size)
      return;
   buffer[0] = 0;
   if (ip + 5 >= codeSize)
      return;
   // ip is the word after the declaration's opcode, so the count the loader reads at opcode + 6 is
   // at ip + 5 here, and the parameter names follow it.
   U32 params = U32(code[ip + 5]);
   std::string text;
   for (U32 i = 0; i < params && ip + 6 + i < codeSize; i++)
   {
      const char* var = reinterpret_cast<const char*>(code[ip + 6 + i]);
      if (i)
         text += ", ";
      text += "var ";
      // The name's first character is dropped: "%a" and "%b" give "var a, var b". A null name or
      // one shorter than two characters shows as JUNK.
      text += (var && var[0] && var[1]) ? var + 1 : "JUNK";
   }
   Platform::sprintf(buffer, size, "%s", text.c_str());
}
