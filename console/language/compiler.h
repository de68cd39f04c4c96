// compiler.h -- compile-time tables of the script compiler: node arena, text and float pools, identifier fix-ups.
#pragma once

#include "core/blockAllocator.h"
#include "platform/types.h"
#include "console/language/scriptOps.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

/// Fixed-point print of constants in pools and conversions ("%d", "%g").
/// scriptFormatInt returns the length written.
dsize_t scriptFormatInt(char* buffer, dsize_t size, S64 value);
void scriptFormatFloat(char* buffer, dsize_t size, F64 value);
/// The int and float that reading scriptFormatFloat's text of value gives
/// (Platform::atoiAndAtof), worked out from its digits without writing or
/// reading the text; false when only reading the text tells (zero, -0,
/// non-finite values, magnitudes past 1e-15 .. 1e20, halfway digits).
bool scriptFloatTextNumbers(F64 value, S32& intValue, F32& floatValue);
/// scriptFloatTextNumbers of a value that does not print as a whole number
/// (scriptPrintsAsWhole false).  Both numbers are left untouched when it
/// returns false.
bool scriptFractionTextNumbers(F64 value, S32& intValue, F32& floatValue);
/// Platform::atof of scriptFormatFloat's text of value: the float an engine
/// function reading its argument as a float gets from a number passed to it.
F32 scriptFloatArgument(F64 value);
/// What reading scriptFormatFloat's text of value gives (Platform::atod, to
/// the last bit), worked out without the text; false leaves it to reading.
bool scriptFloatTextValue(F64 value, F64& read);
/// True when "%g" of value prints exactly what "%d" of whole does: a whole
/// number of magnitude below 1e6 (and not -0).
inline bool scriptPrintsAsWhole(F64 value, S32& whole)
{
#if defined(__SSE2__)
   // The truncation of a value out of the int range (or NaN) is INT_MIN,
   // which is out of the whole range; -0 comes back as 0, whose bits differ.
   const S32 truncated = _mm_cvttsd_si32(_mm_set_sd(value));
#else
   if (!(value > -1e6 && value < 1e6))
      return false;
   const S32 truncated = S32(value);
#endif
   const F64 back = F64(truncated);
   std::uint64_t valueBits, backBits;
   std::memcpy(&valueBits, &value, sizeof(value));
   std::memcpy(&backBits, &back, sizeof(back));
   whole = truncated;
   return valueBits == backBits && U32(truncated) + 999999u <= 1999998u;
}
/// True when value is a fraction of one to eight binary places (halves,
/// quarters, sixteenths: what games step positions by) with at most six
/// significant decimal digits: "%g" prints it in full, so its text reads
/// back as value itself (scriptFloatTextValue gives value).  Zero, whole,
/// non-finite and subnormal values are not such fractions.
inline bool scriptFractionReadsAsItself(F64 value)
{
   // 10^6 / 5^places rounded up: n / 2^places (n odd) has places decimal
   // places, n * 5^places its digits, below 10^6 when n is below this.
   static constexpr U32 kNumeratorLimits[9] = { 0, 200000, 40000, 8000, 1600, 320, 64, 13, 3 };
   std::uint64_t bits;
   std::memcpy(&bits, &value, sizeof(bits));
   // Every such numerator is below 2^18: the mantissa's low 35 bits are
   // clear (most other values, floats widened included, fail here).
   if (bits & ((1ull << 35) - 1))
      return false;
   const std::uint64_t mantissa = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
   const S32 trailing = __builtin_ctzll(mantissa);
   // value = (mantissa >> trailing) / 2^places.
   const S32 places = 1075 - S32((bits >> 52) & 0x7FF) - trailing;
   return U32(places - 1) < 8u && (mantissa >> trailing) < kNumeratorLimits[places];
}
/// True when text is exactly what "%d" prints for some S32 (no sign but a
/// leading "-", no leading zero, no "-0"): such a text and its number stand
/// for each other (they read, print and convert alike).
inline bool scriptReadsAsWhole(const char* text, S32& whole)
{
   const char* p = text;
   bool negative = *p == '-';
   if (negative)
      p++;
   if (*p < '0' || *p > '9' || (*p == '0' && (p[1] || negative)))
      return false;
   S64 magnitude = 0;
   for (; *p; p++)
   {
      if (*p < '0' || *p > '9' || p - text > 11)
         return false;
      magnitude = magnitude * 10 + (*p - '0');
   }
   S64 signedValue = negative ? -magnitude : magnitude;
   if (signedValue < S64(INT32_MIN) || signedValue > S64(INT32_MAX))
      return false;
   whole = S32(signedValue);
   return true;
}
