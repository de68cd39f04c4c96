// codeBlock.h -- one compiled script: constant pools, code words, line map; compiling, loading and saving ".dso" files.
//
// Compiled script file (".dso" / ".edso"), little-endian:
//
//   field                       type        meaning
//   --------------------------  ----------  ------------------------------------------
//   version                     U32         41
//   global text pool size       U32         N bytes
//   global text pool            N bytes     zero-terminated texts at their offsets; a
//                                           tagged text takes at least 7 bytes
//   function text pool size     U32, bytes  the same for all function bodies
//   global float count          U32         M
//   global floats               M x F64
//   function float count        U32, F64s
//   code size                   U32         W words, the final Return included
//   line-entry count            U32         L
//   code                        W packed    a word below 255 is one byte; any other
//                                           is the byte 0xFF and the U32 word
//   line map                    2L x U32    (line, code position) in code order
//   identifier count            U32         K
//   identifiers                 K entries   U32 global pool offset of the name,
//                                           U32 count P, P x U32 code positions
//
// In memory code words are pointer-sized (CodeWord): identifier operands hold
// interned names, and a resolved call site holds a pointer to its cache.
// The file keeps U32 words; identifiers are written as 0 with a fix-up.
//
// Invariants of a loaded block: every jump target is an opcode position of
// the same region (top level, or one function body), every text offset and
// float index lies inside the pool of its region, every identifier operand
// holds an interned name or null, and the code ends in Return.  In memory
// one more word, a Return, follows the last (code[codeSize]).
#pragma once

#include "console/scriptRuntime.h"
#include "console/language/scriptOps.h"
#include "console/objects/dynamicFieldKey.h"
#include "core/zeroedAllocator.h"
#include "platform/types.h"

#include <memory>
#include <string>
#include <vector>

class Stream;
class CompiledFileReader;
class SimObject;
class Namespace;

/// Version written into and expected of compiled script files.
constexpr U32 DSOVersion = 41;

class CodeBlock
{
public:
   CodeBlock();
   ~CodeBlock();
   CodeBlock(const CodeBlock&) = delete;
   CodeBlock& operator=(const CodeBlock&) = delete;

   StringTableEntry name = nullptr;         ///< relative file name; null for unnamed text
   StringTableEntry fullPath = nullptr;
   StringTableEntry modPath = nullptr;
   StringTableEntry firstFolder = nullptr;  ///< "" when the name has no folder

   char* globalStrings = nullptr;
   char* functionStrings = nullptr;
   U32 globalStringsSize = 0;
   U32 functionStringsSize = 0;
   F64* globalFloats = nullptr;
   F64* functionFloats = nullptr;
   U32 globalFloatCount = 0;
   U32 functionFloatCount = 0;

   U32 codeSize = 0;
   CodeWord* code = nullptr;
   U32 lineEntryCount = 0;
   U32* lineMap = nullptr;                  ///< pairs (line, position); after buildBreakableRuns the
                                            ///< line word is line * 256 + the opcode at the position
   std::vector<S32> breakableRuns;          ///< skip, run, skip, run, ...; empty until buildBreakableRuns

   U32 refCount = 0;
   CodeBlock* nextBlock = nullptr;

   // ---- Compiling and loading ----------------------------------------------

   /// Compiles script text into a compiled file at outputPath.  False on a
   /// syntax error (nothing is written) or when the file cannot be written.
   bool compile(const char* outputPath, const char* fileName, const char* script);

   /// Compiles script text into the bytes of a compiled file (version word
   /// included).  False on a syntax error.
   static bool compileToBuffer(const char* fileName, const char* script, std::vector<U8>& out);

   /// Loads a compiled file from a stream positioned after its version word.
   /// The whole file is checked first; a bad file loads nothing, prints a
   /// warning naming what is wrong and returns false.
   bool read(StringTableEntry fileName, Stream& stream);

   /// Loads from bytes (the file without its version word).
   bool readFromMemory(StringTableEntry fileName, const U8* data, U32 size);

   /// Compiles text in memory and runs it at once; the result text of the run
   /// (valid until the next script call).  Items parsed before a syntax error
   /// still run.  The block deletes itself when nothing holds it afterwards.
   /// frameSelector: < 0 push a new frame; n >= 0 run in the n-th frame from
   /// the innermost.
   const char* compileAndRun(const char* text, const char* fileName, bool noCalls, S32 frameSelector);

   /// Compiles text into this block without running it (items parsed
   /// before a syntax error are kept).  False when nothing was parsed.
   bool compileInMemory(const char* text, const char* fileName);

   /// Runs code from ip (see compiledEval.cpp).  With argv the start is a
   /// function's entry point.  Returns the current text when the code returns.
   /// argNumbers (optional, parallel to argv): the number marks of the
   /// arguments (StringStack), so that they bind without parsing.
   const char* exec(U32 ip, StringTableEntry functionName, Namespace* thisNamespace, U32 argc,
                    const char** argv, bool noCalls, StringTableEntry packageName, S32 frameSelector,
                    const S64* argNumbers = nullptr);

   // ---- Life ------------------------------------------------------------------

   void retain() { refCount++; }
   /// Drops one reference; the block deletes itself at zero.
   void release()
   {
      if (refCount > 0)
         refCount--;
      if (refCount == 0)
         delete this;
   }

   static CodeBlock* find(StringTableEntry name);
   void addToList();
   void removeFromList();
   static CodeBlock* getCodeBlockList();
   static StringTableEntry getCurrentBlockName();
   static CodeBlock* getCurrentBlock() { return Script::runtime()->blocks.current; }
   static void setCurrentBlock(CodeBlock* block) { Script::runtime()->blocks.current = block; }

   // ---- Positions and the debugger ------------------------------------------

   /// "%s (%d)": the name (or "<input>") and the line of a code position.
   /// The text lives in a shared buffer until the next call.
   const char* positionText(U32 ip) const;
   /// Line and replaced opcode of a code position; line 0 and OP_NoConversion
   /// outside the line map.
   void lineOfPosition(U32 ip, U32& line, U32& instruction) const;
   U32 firstBreakableLine(U32 line) const;
   /// The four below build the breakable runs first (a block without them,
   /// text compiled without a name, has no breakpoints).
   bool setBreakpointAtLine(U32 line);
   bool clearBreakpointAtLine(U32 line);
   void setAllBreakpoints();
   void clearAllBreakpoints();
   /// Makes breakableRuns and keeps in each line word the opcode the code
   /// holds at its position then (what a cleared breakpoint puts back).
   /// Only the debugger needs them, so they are made on its first need; once
   /// made, nothing.  False when the block has none.
   bool buildBreakableRuns();

   /// Writes "var a, var b" for a function whose entry point is ip.
   void describeParameters(U32 ip, char* buffer, U32 size) const;

   /// The code as text, one opcode a line: "position Name operand ...".
   /// Identifier operands print as their names, others as numbers; a fused
   /// opcode is followed by the rest of its run as it stands.  Stops at a
   /// word it cannot walk.
   std::string disassemble() const;

   /// Drops the global pools once the top-level code has run.
   void releaseGlobalPools();

   /// Cache of a resolved function call site (the namespace operand of a Call
   /// points at one).  Re-resolved when the namespace generation changes.
   struct CallSite
   {
      StringTableEntry nameSpace;
      void* entry;          ///< Namespace::Entry*, null when not found
      U32 generation;
   };
   CallSite* newCallSite(StringTableEntry nameSpace);

   /// Cache of a method call site: the entry found for objects of one
   /// namespace and class (valid while the namespace generation stays), and
   /// the object that a plain name written at the call site named, or with
   /// no name the object an id last found there (valid while
   /// ScriptEval::keptObjectValid says so).
   struct MethodSite
   {
      const void* nameSpace = nullptr;   ///< Namespace* of the object
      const void* classRep = nullptr;    ///< AbstractClassRep* of the object (null: any, see lookupMethodEntry)
      void* entry = nullptr;             ///< Namespace::Entry*, null when not found
      U32 generation = 0;
      StringTableEntry objectName = nullptr;
      SimObject* object = nullptr;
      U32 objectGeneration = 0;
      U32 objectId = 0;   ///< the id that found object (0: found by its name)
   };
   /// The cache of the method call whose opcode is at position at (kept in
   /// slotInfo at its namespace operand); null when the block has no side
   /// table.  The site stays at its address while other sites are added
   /// (a call may run script that reaches new sites of this block).
   MethodSite* methodSiteAt(U32 at)
   {
      if (slotInfo.size() != codeSize || at + 2 >= codeSize)
         return nullptr;
      return methodSiteOf(slotInfo.data(), at);
   }
   /// methodSiteAt of code run through its side table (slotWords:
   /// slotInfo's words, whole), with no check.
   MethodSite* methodSiteOf(const U32* slotWords, U32 at)
   {
      U32 index = slotWords[at + 2];
      return index ? mMethodSites[index - 1].get() : newMethodSiteAt(at);
   }

   /// Cache of a dynamic field access of the interpreter (slotInfo at the
   /// field name operand, or at an index's SelectFieldIndex, holds its
   /// index + 1): the field entry an access reached on an object, valid
   /// while the object shows the same field stamp (an access indexed by a
   /// text keeps it with each text, in IndexKey).
   struct FieldSite
   {
      SimObject* object = nullptr;
      void* entry = nullptr;   ///< DynamicFieldTable::Entry*, null: the access goes the long way
      U32 stamp = 0;
      /// Where the field sat in the table order of the object before: the
      /// next object, of the same shape, is first asked there.
      U32 position = 0;
      /// An index text (length bytes, 0: none) and the key of the field's
      /// name joined with it.
      struct IndexKey
      {
         U32 length = 0;
         char text[24];
         /// Where the field sat in the table order of the object before
         /// (objects with the same fields hold them in the same order).
         U32 position = 0;
         DynamicFieldKey key{ nullptr, 0 };
         /// The field this text found last at the site (entry null: none)
         /// and the object it is of, valid while the object shows the same
         /// field stamp: a site whose texts take turns on one object finds
         /// each one's field again without a look-up.
         SimObject* object = nullptr;
         void* entry = nullptr;
         U32 stamp = 0;
      };
      /// An access indexed by a text (`%o.f[%name]`, `%o.f[getWord(...)]`):
      /// the texts met (made when a text is first met), so that a site
      /// whose texts take turns joins and interns no name, and the last of
      /// them (null: none yet).
      struct IndexKeys
      {
         StringTableEntry stem = nullptr;   ///< the name the keys are of
         U32 next = 0;   ///< which place of a pair a new text takes (the other than last time)
         /// In pairs of places by the text's shortTextHash.
         static constexpr U32 Count = 32;
         IndexKey keys[Count];
      };
      std::unique_ptr<IndexKeys> indexKeys;
      IndexKey* index = nullptr;
   };
   std::vector<FieldSite> fieldSites;
   /// The index + 1 of the field site whose field name operand is at
   /// position at, made on first use.
   U32 fieldSiteIndex(U32 at)
   {
      U32& index = slotInfo[at];
      if (__builtin_expect(!index, 0))
      {
         fieldSites.emplace_back();
         fieldSiteHints.emplace_back();
         index = U32(fieldSites.size());
      }
      return index;
   }
   /// Beside each field site (out of its way: only another object reads
   /// it), the name as the objects' class takes it.
   std::vector<DynamicFieldNameHint> fieldSiteHints;

   /// Cache of an object found by its name or id text (SelectObjectByText;
   /// slotInfo at its opcode word holds its index + 1): the last text
   /// (length bytes, 0: none) and the object it named, valid while
   /// ScriptEval::keptObjectValid says so.  `%o.data.atk` finds the object
   /// its field names here, and `("R_" @ %w).f` the object its text names.
   struct ObjectSite
   {
      SimObject* object = nullptr;
      U32 generation = 0;
      U32 length = 0;
      U32 misses = 0;   ///< texts that found another object here
      char text[24];
      /// The S32 whose "%d" text is, else StringStack::NoNumber: an id
      /// kept as a number finds the object without its digits written.
      S64 number = StringStack::NoNumber;
   };
   std::vector<ObjectSite> objectSites;
   /// The index + 1 of the object site whose opcode is at position at,
   /// made on first use.
   U32 objectSiteIndex(U32 at)
   {
      U32& index = slotInfo[at];
      if (__builtin_expect(!index, 0))
      {
         objectSites.emplace_back();
         index = U32(objectSites.size());
      }
      return index;
   }

   /// Numbers the locals of the top-level code and fuses its common opcode
   /// runs (fusedOps.h); run once after compiling or loading.  Function
   /// bodies are prepared on their first call.
   void prepareForRun();
   /// True once the body whose entry point is entry is prepared: it then
   /// runs through its slots.  Reading it touches no slotInfo page (see
   /// mWordMarks), so a body run as it is touches none of that table.
   bool bodyPrepared(U32 entry) const { return wordMark(entry + 1); }
   /// A line position: breakpoints and stepping stop there, on its file opcode.
   bool isLinePosition(U32 at) const { return wordMark(at); }
   /// Called as a function whose entry point is entry starts: numbers its
   /// locals and fuses its runs the first time that pays.  A body without
   /// loops of a loaded file runs each opcode at most once a call, so its
   /// first call runs it unprepared (most such functions of a large file
   /// run once, at set-up) and its second call prepares it.
   void prepareFunctionOnce(U32 entry)
   {
      if (slotInfo.size() != codeSize || bodyPrepared(entry))
         return;
      if (!takeWordMark(entry))
         prepareFunction(entry);
   }
   /// Per code position: slot + 1 at each local variable operand and
   /// parameter name of a prepared function body or of the top-level code;
   /// at a function's entry point its slot count, and just after it the
   /// index of its first name in slotNames; 0 elsewhere (see fusedOps.h).
   /// The interpreter marks calls whose arguments are all numbers at their
   /// ArgumentFramePush, argument and Call opcodes (compiledEval.cpp), which
   /// are 0 until then, and keeps its field sites at field name operands.
   /// Zero pages until written: a large file's table costs only its used
   /// pages.
   std::vector<U32, ZeroedAllocator<U32>> slotInfo;
   /// The names of every prepared function's slots (and the top level's),
   /// one after another; never reallocated once prepareForRun reserved it.
   std::vector<StringTableEntry> slotNames;
   /// The top-level code's slots: valid when topLevelSlots is set (its whole
   /// top level could be walked).  A run with a frame of its own uses them.
   U32 topLevelSlotCount = 0;
   U32 topLevelSlotNames = 0;
   bool topLevelSlots = false;

private:
   /// The start and the end of every run of exec (compiledEval.cpp).
   bool enterRun(Interp::RunEntry& entry, U32& ip, StringTableEntry functionName, Namespace* thisNamespace,
                 U32 argc, const char** argv, StringTableEntry packageName, S32 frameSelector,
                 const S64* argNumbers);
   const char* leaveRun(const Interp::RunEntry& entry, const Interp::RunState& run);

   void setNames(const char* fileName, bool setFirstFolder);
   void freeContents();
   /// Makes the code array for words words and the Return past them (the
   /// interpreter's stop should it step beyond the last word); the words
   /// themselves are left for the caller to fill.  A large array lies on
   /// large pages where the system has them (Platform::allocateFilledBlock).
   /// False, with no array, when the memory cannot be had.
   bool allocateCode(U32 words);
   /// read and readFromMemory: the one way a compiled file loads.
   bool load(StringTableEntry fileName, CompiledFileReader& reader);
   bool loadChecked(CompiledFileReader& reader);

   MethodSite* newMethodSiteAt(U32 at);
   void prepareFunction(U32 entry);
   /// Fuses the runs of [start, end), one walkable stretch of code whose
   /// text constants are in strings.
   void fuseRuns(U32 start, U32 end, const char* strings, U32 stringsSize);
   /// For `v = v @ ...;` whose v is selected at `at` (SelectVariable v,
   /// LoadVariableText, TextAdvance or TextAdvanceWithChar), the position
   /// of the SelectVariableForWrite v, StoreVariableText, TextToNothing that
   /// ends it when the code between works only numbers and the texts above
   /// v's, never changes a variable and never leaves [at, end); else 0
   /// (codeBlockTextAppend.cpp).
   U32 textAppendEnd(U32 at, U32 end) const;
   /// True when the code from `at` writes a new current text before
   /// anything reads the one there (looked for within [start, end)).
   bool currentTextUnread(U32 at, U32 start, U32 end) const;
   /// Scratch lists of prepareFunction, kept for the next body.
   std::vector<U32> mSiteScratch, mSlotScratch;
   std::vector<StringTableEntry> mNameScratch;
   /// Set by loadChecked: the declaration positions of the functions whose
   /// bodies jump backwards (prepareForRun marks the others loop-free).
   std::vector<U32> mLoopingBodies;
   bool mLoaded = false;
   /// The block can take breakpoints (a loaded file, or text with a name).
   bool mBreakable = false;
   /// One bit per code word (set up by prepareForRun; a loaded file's line
   /// positions by its loader), three kinds of marks
   /// at positions that never meet:
   ///   - each line position, an opcode start (runs are never fused across one);
   ///   - a function's entry point (its declaration's first operand): the
   ///     body is loop-free, of a loaded file, and not called yet;
   ///   - the word after the entry point: the body is prepared.
   /// Dense and written whole when made, so that a call reads no page of
   /// slotInfo to learn its body's state.
   std::vector<U64> mWordMarks;
   bool wordMark(U32 at) const
   {
      return at / 64 < mWordMarks.size() && ((mWordMarks[at / 64] >> (at % 64)) & 1);
   }
   void setWordMark(U32 at) { mWordMarks[at / 64] |= U64(1) << (at % 64); }
   /// Clears the mark at; true when it was set.
   bool takeWordMark(U32 at)
   {
      if (!wordMark(at))
         return false;
      mWordMarks[at / 64] &= ~(U64(1) << (at % 64));
      return true;
   }
   /// Call sites, handed out from blocks that never move (a site stays put
   /// while nested runs add others); the last block has mCallSitesLeft free.
   static constexpr U32 CallSitesPerBlock = 256;
   std::vector<std::unique_ptr<CallSite[]>> mCallSiteBlocks;
   U32 mCallSitesLeft = 0;
   /// Each site on its own: a site handed out stays put while nested runs
   /// add others.
   std::vector<std::unique_ptr<MethodSite>> mMethodSites;
};
