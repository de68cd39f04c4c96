// compiler.h -- compile-time tables of the script compiler: node arena, text and float pools, identifier fix-ups.
#pragma once

#include "core/blockAllocator.h"
#include "platform/types.h"
#include "console/language/scriptOps.h"
#include "console/language/numberText.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>


class CodeBlock;
struct StmtNode;

namespace Compiler
{
   // ---- One compile -----------------------------------------------------------
   // The compiler's state (compiler.cpp: CompileState) lives from
   // beginCompile to reset: the arena, the pools, the fix-ups, the line map
   // and the parse results.  Compiles never nest.

   /// Empties everything and starts a compile whose identifiers are recorded
   /// as fix-ups (compiling to a file) or become interned names (in memory).
   void beginCompile(bool recordFixups);
   /// Empties everything; what was allocated in the arena is gone.
   void reset();

   // ---- Node arena ---------------------------------------------------------
   // Holds the syntax tree, the texts the scanner copies and the pools'
   // texts; nothing is freed one by one.

   void* arenaAlloc(dsize_t size);
   char* arenaCopy(const char* text);
   char* arenaCopyN(const char* text, dsize_t length);

   /// Interns a name ignoring case (the first spelling met is kept).
   StringTableEntry intern(const char* name);

   // ---- Constant pools -------------------------------------------------------

   /// A pool of zero-terminated texts addressed by byte offset.
   class TextPool
   {
   public:
      /// Offset of an equal text with the same tagged flag, else of the text
      /// appended (length + 1 bytes, at least 7 for a tagged text).
      U32 add(const char* text, bool caseSensitive = true, bool tagged = false);
      /// Finds a text ignoring case (identifiers); -1 when absent.
      S32 find(const char* text) const;
      void reset();
      U32 totalLength() const { return mTotal; }
      /// Writes the texts at their offsets into out (totalLength bytes, padding zeroed).
      void build(char* out) const;

   private:
      struct Entry { char* text; U32 offset; U32 length; bool tagged; };
      std::vector<Entry> mEntries;
      U32 mTotal = 0;
      // Offsets by key (tagged flag, then the text: as written, or with
      // ASCII letters lowered); each key keeps the first entry that had it,
      // so look-ups give what a search in order would.
      std::unordered_map<std::string, U32> mExact, mNoCase;
   };

   /// A pool of F64 constants addressed by index.
   class FloatPool
   {
   public:
      U32 add(F64 value);
      void reset()
      {
         mValues.clear();
         mIndexByBits.clear();
      }
      U32 count() const { return U32(mValues.size()); }
      const F64* data() const { return mValues.data(); }

   private:
      std::vector<F64> mValues;
      std::unordered_map<U64, U32> mIndexByBits;   ///< NaNs are never found again
   };

   /// Identifier fix-ups of a compiled file: per name (its global pool
   /// offset) the code positions that must receive the interned name.
   class IdentFixupTable
   {
   public:
      void add(U32 poolOffset, U32 codePosition);
      void reset()
      {
         mEntries.clear();
         mIndexByOffset.clear();
      }

      struct Entry { U32 offset; std::vector<U32> positions; };
      const std::vector<Entry>& entries() const { return mEntries; }

   private:
      std::vector<Entry> mEntries;
      std::unordered_map<U32, U32> mIndexByOffset;
   };

   TextPool& globalTextPool();
   TextPool& functionTextPool();
   FloatPool& globalFloatPool();
   FloatPool& functionFloatPool();
   IdentFixupTable& identFixups();

   /// The pools that constants go to now: the global ones at top level, the
   /// function ones while a function body is written.
   TextPool& currentTextPool();
   FloatPool& currentFloatPool();
   void setFunctionPoolsCurrent(bool functionPools);

   /// Code word for an identifier at a code position: the interned name, or
   /// 0 with a fix-up recorded (see beginCompile); 0 for a null name.
   CodeWord identToCodeWord(StringTableEntry name, U32 codePosition);
   /// Enters an identifier in the global text pool (ignoring case).
   void addIdentifier(StringTableEntry name);

   /// Parse results: the completed top-level items, in order.
   std::vector<StmtNode*>& parseResults();

   // ---- Code being written -------------------------------------------------

   /// The words of one compile, written in one pass over the tree: a forward
   /// jump leaves a hole that is filled once its target is known, and each
   /// statement records its line and first word.
   class CodeStream
   {
   public:
      U32 tell() const { return U32(mWords.size()); }
      void emit(CodeWord word) { mWords.push_back(word); }
      /// A word whose value comes later (a forward jump's target): its position.
      U32 hole()
      {
         mWords.push_back(0);
         return U32(mWords.size() - 1);
      }
      void fill(U32 position, CodeWord word) { mWords[position] = word; }
      /// An identifier: entered in the global pool, then its code word.
      void emitIdent(StringTableEntry name)
      {
         addIdentifier(name);
         emit(identToCodeWord(name, tell()));
      }
      /// A statement whose code starts here.
      void recordLine(U32 line)
      {
         mLines.push_back(line);
         mLines.push_back(tell());
      }

      const std::vector<CodeWord>& words() const { return mWords; }
      /// Pairs (line, code position), one per statement, in code order.
      const std::vector<U32>& lines() const { return mLines; }
      U32 lineCount() const { return U32(mLines.size() / 2); }

   private:
      std::vector<CodeWord> mWords;
      std::vector<U32> mLines;
   };

   /// What one compile keeps: the node arena, the pools, the fix-ups and
   /// the parsed statements (the runtime holds the one compile under way).
   struct State
   {
      BlockAllocator arena{ 16384 };
      TextPool globalText, functionText;
      FloatPool globalFloat, functionFloat;
      IdentFixupTable fixups;
      std::vector<StmtNode*> parseResults;
      bool functionPools = false;
      bool recordFixups = false;

      void reset()
      {
         globalText.reset();
         functionText.reset();
         globalFloat.reset();
         functionFloat.reset();
         fixups.reset();
         parseResults.clear();
         functionPools = false;
         recordFixups = false;
         arena.freeBlocks();   // last: the pools' texts live in it
      }
   };
}

