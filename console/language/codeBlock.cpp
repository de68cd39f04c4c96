// codeBlock.cpp -- compiling script text into code blocks, writing and checking compiled files, the loaded-block list and line map.
#include "console/language/codeBlock.h"
#include "console/scriptRuntime.h"

#include "console/language/ast.h"
#include "console/language/compiler.h"
#include "console/language/fusedOps.h"
#include "console/consoleOutput.h"
#include "console/language/scriptScanner.h"
#include "console/remote/telnetDebugger.h"
#include "core/fileStream.h"
#include "core/outOfMemory.h"
#include "core/stringTable.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
   // ---- Writing ----------------------------------------------------------------

   void putU32(std::vector<U8>& out, U32 v)
   {
      // Low byte first on any host: 0x01020304 goes out as 04 03 02 01.
      for (S32 i = 0; i < 4; i++)
         out.push_back(U8(v >> (8 * i)));
   }

   void putF64(std::vector<U8>& out, F64 v)
   {
      U64 bits;
      // The bits are copied, not converted, so the exact value survives, and the shifts below fix
      // the byte order.
      std::memcpy(&bits, &v, 8);
      for (S32 i = 0; i < 8; i++)
         out.push_back(U8(bits >> (8 * i)));
   }

   void putTextPool(std::vector<U8>& out, const Compiler::TextPool& pool)
   {
      putU32(out, pool.totalLength());
      // The old size is kept as an index rather than a pointer, because resize may move the
      // buffer; data() is taken only afterwards.
      std::size_t at = out.size();
      out.resize(at + pool.totalLength());
      pool.build(reinterpret_cast<char*>(out.data() + at));
   }

   void putFloatPool(std::vector<U8>& out, const Compiler::FloatPool& pool)
   {
      putU32(out, pool.count());
      for (U32 i = 0; i < pool.count(); i++)
         putF64(out, pool.data()[i]);
   }

   // The code of a parse: its top-level items and a final Return.
   void emitParse(Compiler::CodeStream& out)
   {
      for (StmtNode* s : Compiler::parseResults())
         s->emitStatement(out, nullptr);
      out.emit(OP_Return);
   }

   // Begins a compile and parses text with the scanner and parser into
   // Compiler::parseResults().
   void parseText(const char* text, StringTableEntry fileName, bool recordFixups)
   {
      // The results and pools stay in Compiler after this returns, so a caller copies what it
      // needs and then calls Compiler::reset(), on failure too.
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
   // The debugger is told first, while the block's code and line map still exist, and the block
   // leaves the list before its memory goes.
   if (TelDebugger)
      TelDebugger->forgetCodeBlock(this);
   removeFromList();
   freeContents();
}

// Allocates one word more than asked and puts a Return in it, so running off the end stops there.
// codeSize leaves that guard word out, which is why freeContents() adds it back. On failure
// codeSize is unchanged. Any earlier code is not freed here.
bool CodeBlock::allocateCode(U32 words)
{
   code = static_cast<CodeWord*>(Platform::allocateFilledBlock((dsize_t(words) + 1) * sizeof(CodeWord)));
   if (!code)
      return false;
   codeSize = words;
   code[words] = OP_Return;
   return true;
}

void CodeBlock::freeContents()
{
   delete[] globalStrings;
   delete[] functionStrings;
   delete[] globalFloats;
   delete[] functionFloats;
   // The size has to match the one allocateCode() asked for, so codeSize may be zeroed only after
   // this call.
   Platform::freeFilledBlock(code, (dsize_t(codeSize) + 1) * sizeof(CodeWord));
   delete[] lineMap;
   globalStrings = functionStrings = nullptr;
   globalFloats = functionFloats = nullptr;
   code = nullptr;
   lineMap = nullptr;
   codeSize = lineEntryCount = 0;
   globalStringsSize = functionStringsSize = globalFloatCount = functionFloatCount = 0;
   mCallSiteBlocks.clear();
   mCallSitesLeft = 0;
   slotInfo.clear();
   fieldSites.clear();
   fieldSiteHints.clear();
   objectSites.clear();
   slotNames.clear();
   mWordMarks.clear();
   topLevelSlots = false;
   mLoaded = false;
   mBreakable = false;
   mLoopingBodies.clear();
   mMethodSites.clear();
   breakableRuns.clear();
}

// Drops the global strings and floats while the code and the function pools stay. Clearing the
// pointers and counts keeps a later freeContents() from deleting the arrays a second time.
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
   // The index is stored counting from one: the first site writes 1, so a stored site is never 0.
   // The caller must have sized slotInfo to cover at + 2.
   slotInfo[at + 2] = U32(mMethodSites.size());
   // The site is allocated on its own, so this pointer stays good when mMethodSites grows.
   return mMethodSites.back().get();
}

// Hands out sites from fixed-size arrays instead of one growing vector, so addresses already given
// out do not move. They stay valid until freeContents().
CodeBlock::CallSite* CodeBlock::newCallSite(StringTableEntry nameSpace)
{
   if (!mCallSitesLeft)
   {
      mCallSiteBlocks.emplace_back(new CallSite[CallSitesPerBlock]);
      mCallSitesLeft = CallSitesPerBlock;
   }
   // Slots are taken from the front: with the full count left the index is 0, with one left it is
   // the last slot, and the next call starts a new array.
   CallSite* site = &mCallSiteBlocks.back()[CallSitesPerBlock - mCallSitesLeft--];
   *site = CallSite{ nameSpace, nullptr, 0 };
   return site;
}

// ---- The loaded list ---------------------------------------------------------------------

CodeBlock* CodeBlock::find(StringTableEntry blockName)
{
   // Names are compared as pointers, so blockName must come from the string table; equal text held
   // elsewhere does not match.
   for (CodeBlock* b = Script::runtime()->blocks.first; b; b = b->nextBlock)
      if (b->name == blockName)
         return b;
   return nullptr;
}

// Puts the block at the head of the list. Blocks without a name are never listed. The block must
// not be linked already, since its nextBlock is overwritten.
void CodeBlock::addToList()
{
   if (!name)
      return;
   // A newer block of the same name takes the older one's place in the list.
   for (CodeBlock** walk = &Script::runtime()->blocks.first; *walk; walk = &(*walk)->nextBlock)
   {
      if ((*walk)->name == name && *walk != this)
      {
         CodeBlock* old = *walk;
         *walk = old->nextBlock;
         // The older block is unlinked but not deleted. With its link cleared it no longer points
         // into the list, and its own removeFromList() later finds nothing to do.
         old->nextBlock = nullptr;
         break;
      }
   }
   nextBlock = Script::runtime()->blocks.first;
   Script::runtime()->blocks.first = this;
}

// Walks the links themselves rather than the blocks, so the head needs no special case. A block
// that is not listed is left as it was, apart from its cleared link.
void CodeBlock::removeFromList()
{
   for (CodeBlock** walk = &Script::runtime()->blocks.first; *walk; walk = &(*walk)->nextBlock)
   {
      if (*walk == this)
      {
         *walk = nextBlock;
         break;
      }
   }
   nextBlock = nullptr;
}

CodeBlock* CodeBlock::getCodeBlockList() { return Script::runtime()->blocks.first; }

StringTableEntry CodeBlock::getCurrentBlockName() { return Script::runtime()->blocks.current ? Script::runtime()->blocks.current->name : nullptr; }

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
   // The part before the first slash: "scripts/ui/main.cs" gives "scripts", and "main.cs" gives an
   // empty string.
   modPath = slash ? StringTable::insertN(name, U32(slash - name)) : StringTable::insert("");
   // Without the flag firstFolder keeps its earlier value, but a null file name clears it either
   // way.
   if (setFirstFolder)
      firstFolder = modPath;
}

// ---- Compiling ---------------------------------------------------------------------------------

bool CodeBlock::compileToBuffer(const char* fileName, const char* script, std::vector<U8>& out)
{
   StringTableEntry file = fileName ? StringTable::insert(fileName) : nullptr;
   parseText(script, file, true);
   if (scriptHadSyntaxError())
   {
      // out has not been cleared yet, so after a syntax error the caller's buffer is unchanged.
      Compiler::reset();
      return false;
   }

   Compiler::CodeStream code;
   emitParse(code);
   const std::vector<CodeWord>& words = code.words();
   const U32 size = code.tell();
   const U32 lines = code.lineCount();

   out.clear();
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
      // Small words take one byte and 0xFF marks a full word to follow. So 7 becomes 07, 300
      // becomes FF 2C 01 00 00, and 255 itself must take the long form: FF FF 00 00 00.
      if (v < 0xFF)
         out.push_back(U8(v));
      else
      {
         out.push_back(0xFF);
         putU32(out, v);
      }
   }
   for (U32 v : code.lines())
      putU32(out, v);
   const auto& fixups = Compiler::identFixups().entries();
   putU32(out, U32(fixups.size()));
   for (const auto& e : fixups)
   {
      putU32(out, e.offset);
      putU32(out, U32(e.positions.size()));
      for (U32 p : e.positions)
         putU32(out, p);
   }
   // The pools and fixups belong to Compiler, so the reset waits until they have been written out.
   Compiler::reset();
   return true;
}

bool CodeBlock::compile(const char* outputPath, const char* fileName, const char* script)
{
   std::vector<U8> bytes;
   // The whole result is built before the output is opened, so a script with a syntax error leaves
   // an existing file alone.
   if (!compileToBuffer(fileName, script, bytes))
      return false;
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
      // On failure the block deletes itself, so it must have been made with new and the caller
      // must not touch it afterwards. The returned text is a literal, not memory of the block.
      delete this;
      return "";
   }
   return exec(0, fileName ? name : nullptr, nullptr, 0, nullptr, noCalls, nullptr, frameSelector);
}

bool CodeBlock::compileInMemory(const char* text, const char* fileName)
{
   // The names come first because the parse below is given the interned name.
   setNames(fileName, false);
   parseText(text, name, false);
   // Text that yields no statements also counts as failure, and nothing has been allocated at this
   // point.
   if (Compiler::parseResults().empty())
   {
      Compiler::reset();
      return false;
   }

   Compiler::CodeStream stream;
   emitParse(stream);
   const U32 size = stream.tell();
   lineEntryCount = stream.lineCount();

   globalStringsSize = Compiler::globalTextPool().totalLength();
   // An empty pool still gets an array of one element, so the block owns real storage whatever the
   // script holds.
   globalStrings = new char[globalStringsSize ? globalStringsSize : 1];
   Compiler::globalTextPool().build(globalStrings);
   functionStringsSize = Compiler::functionTextPool().totalLength();
   functionStrings = new char[functionStringsSize ? functionStringsSize : 1];
   Compiler::functionTextPool().build(functionStrings);
   globalFloatCount = Compiler::globalFloatPool().count();
   globalFloats = new F64[globalFloatCount ? globalFloatCount : 1];
   // An empty pool may have a null data pointer, which memcpy must not be given even for zero
   // bytes.
   if (globalFloatCount)
      std::memcpy(globalFloats, Compiler::globalFloatPool().data(), sizeof(F64) * globalFloatCount);
   functionFloatCount = Compiler::functionFloatPool().count();
   functionFloats = new F64[functionFloatCount ? functionFloatCount : 1];
   if (functionFloatCount)
      std::memcpy(functionFloats, Compiler::functionFloatPool().data(), sizeof(F64) * functionFloatCount);

   if (!allocateCode(size))
      outOfMemory("CodeBlock", (dsize_t(size) + 1) * sizeof(CodeWord));
   std::copy(stream.words().begin(), stream.words().end(), code);
   // Each entry is a pair, the line number and then the code position where its statement starts.
   lineMap = new U32[lineEntryCount * 2 + 1]();
   std::copy(stream.lines().begin(), stream.lines().end(), lineMap);
   Compiler::reset();
   prepareForRun();
   // Only blocks with a name take breakpoints. This is set before the debugger call because
   // buildBreakableRuns() refuses until then, and after prepareForRun() because the opcodes saved
   // there are the ones standing in code at that moment.
   mBreakable = name != nullptr;
   if (TelDebugger && mBreakable && lineEntryCount)
      TelDebugger->resolvePendingBreakpoints(this);
   addToList();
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
      // Rounding up keeps the search moving when lo and hi are neighbours. With entries at 0, 5
      // and 9 and ip 7, mid is 1 and lo becomes 1; then mid is 2, 9 is too far, and hi drops to 1.
      U32 mid = (lo + hi + 1) / 2;
      if (lineMap[mid * 2 + 1] <= ip)
         lo = mid;
      else
         hi = mid - 1;
   }
   U32 word = lineMap[lo * 2];
   // Until the runs are built the word is a plain line number; afterwards it is the line times 256
   // plus the saved opcode.
   if (breakableRuns.empty())
   {
      line = word;
      instruction = ip < codeSize ? U32(code[ip]) : U32(OP_NoConversion);
   }
   else
   {
      line = word >> 8;
      // This is the saved opcode of the statement's first word, not the word at ip, so a
      // breakpoint set there does not show up here.
      instruction = word & 0xFF;
   }
}

// Gives text such as "main.cs (12)". The buffer is shared by all blocks, so a call for another
// name or line overwrites text returned earlier; copy it to keep it.
const char* CodeBlock::positionText(U32 ip) const
{
   // Object creation asks for its position on every object: the file name
   // is interned, so the last text is still right for the same name and line.
   static char buffer[1100];
   static StringTableEntry lastName = nullptr;
   // The wider type lets -1 differ from every U32 line, so the first call has to format.
   static S64 lastLine = -1;
   U32 line, instruction;
   lineOfPosition(ip, line, instruction);
   if (lastLine != S64(line) || lastName != name)
   {
      Platform::sprintf(buffer, sizeof(buffer), "%s (%d)", name ? name : "<input>", S32(line));
      lastName = name;
      lastLine = line;
   }
   return buffer;
}

// Builds the runs once and packs the line map in the same pass. Having runs is the sign that the
// map is packed, so the two must change together. A later call returns at once, which also keeps a
// breakpoint from being saved as an original opcode.
bool CodeBlock::buildBreakableRuns()
{
   if (!breakableRuns.empty())
      return true;
   if (!mBreakable || !lineEntryCount)
      return false;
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
   return true;
}

U32 CodeBlock::firstBreakableLine(U32 line) const
{
   for (U32 i = 0; i < lineEntryCount; i++)
   {
      U32 l = breakableRuns.empty() ? lineMap[i * 2] : lineMap[i * 2] >> 8;
      if (l >= line)
         return l;
   }
   return 0;
}

bool CodeBlock::setBreakpointAtLine(U32 line)
{
   // The runs must exist before any opcode is replaced, since building them is what saves the
   // originals.
   if (!buildBreakableRuns())
      return false;
   for (U32 i = 0; i < lineEntryCount; i++)
   {
      // Only the first entry of the line is changed, so further statements on it do not stop.
      // clearBreakpointAtLine() searches the same way and so finds the same word.
      if ((lineMap[i * 2] >> 8) == line)
      {
         rewriteOpcode(code[lineMap[i * 2 + 1]], OP_Breakpoint);
         return true;
      }
   }
   return false;
}

bool CodeBlock::clearBreakpointAtLine(U32 line)
{
   if (!buildBreakableRuns())
      return false;
   for (U32 i = 0; i < lineEntryCount; i++)
   {
      if ((lineMap[i * 2] >> 8) == line)
      {
         // The low byte of the map word is the opcode saved when the runs were built. Clearing a
         // line that has no breakpoint just writes its own opcode again.
         rewriteOpcode(code[lineMap[i * 2 + 1]], lineMap[i * 2] & 0xFF);
         return true;
      }
   }
   return false;
}

void CodeBlock::setAllBreakpoints()
{
   if (!buildBreakableRuns())
      return;
   // Unlike setBreakpointAtLine(), this marks every entry, including several on one line.
   for (U32 i = 0; i < lineEntryCount; i++)
      rewriteOpcode(code[lineMap[i * 2 + 1]], OP_Breakpoint);
}

void CodeBlock::clearAllBreakpoints()
{
   if (!buildBreakableRuns())
      return;
   for (U32 i = 0; i < lineEntryCount; i++)
      rewriteOpcode(code[lineMap[i * 2 + 1]], lineMap[i * 2] & 0xFF);
}

// Writes the parameters of the function declared at ip: the count is at ip + 5 and the names
// follow from ip + 6. Too short a block gives an empty string.
void CodeBlock::describeParameters(U32 ip, char* buffer, U32 size) const
{
   if (!size)
      return;
   buffer[0] = 0;
   if (ip + 5 >= codeSize)
      return;
   U32 params = U32(code[ip + 5]);
   std::string text;
   // The second test stops at the end of the code, however large the count is.
   for (U32 i = 0; i < params && ip + 6 + i < codeSize; i++)
   {
      const char* var = reinterpret_cast<const char*>(code[ip + 6 + i]);
      if (i)
         text += ", ";
      text += "var ";
      // The first character of the name is dropped, so "%obj" and "%x" read "var obj, var x". A
      // null name, or one with nothing after that character, shows as JUNK.
      text += (var && var[0] && var[1]) ? var + 1 : "JUNK";
   }
   // The text goes through "%s" so that a percent sign in it is not taken as a format.
   Platform::sprintf(buffer, size, "%s", text.c_str());
}
