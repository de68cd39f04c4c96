// globalArrayCache.h -- global array elements ($a[i] with i a count) found without writing and interning their names.
//
// `$a[i]` is the global named "$a" followed by the index text, so `$a[1]`
// and `$a1` are one variable.  For an index that is a count (kept as
// KeptByIndex keeps) the interpreter keeps the element it found, by array
// name and index, and
// takes it again while no global variable has been removed since (entries
// never move while they exist).  A missing element is never kept: it is
// looked up (and warned about, or made) by name as before.
//
// `$a[i, j]` is the global "$a" i "_" j: for two counts, the element j of
// the array "$a" i "_", whose row is found by i from the pair row of "$a".
#pragma once

#include "console/language/compiler.h"
#include "console/language/consoleDictionary.h"
#include "console/language/keptByIndex.h"
#include "core/stringTable.h"

#include <cstring>
#include <vector>

class GlobalArrayCache
{
public:
   /// The row of the array whose name is base ("$a"), made when new.
   U32 rowOf(StringTableEntry base)
   {
      U32 row = mKept.rowOf(base);
      if (row >= mRemovals.size())
         mRemovals.resize(row + 1, 0);
      return row;
   }

   /// The kept element index of row, or null.
   Dictionary::Entry* find(U32 row, S64 index)
   {
      if (mRemovals[row] != Dictionary::globalRemovals())
      {
         mKept.clearRow(row);
         mRemovals[row] = Dictionary::globalRemovals();
      }
      return mKept.find(row, index);
   }

   /// Keeps entry as element index of row (after find on the same row).
   void keep(U32 row, S64 index, Dictionary::Entry* entry) { mKept.keep(row, index, entry); }

   /// The base name of row ("$a", or "$a" i "_" for a row of pairRow).
   StringTableEntry baseOf(U32 row) const { return mKept.baseOf(row); }

   /// The kept element "$a" i "_" j of the pair row pairs of "$a", or null.
   Dictionary::Entry* findPair(U32 pairs, S64 i, S64 j)
   {
      // A map walked by a mover asks for one cell many times running.
      if (i == mLastPair.i && j == mLastPair.j && pairs == mLastPair.pairs &&
          mLastPair.removals == Dictionary::globalRemovals())
         return mLastPair.entry;
      U32 kept = mPairs.find(pairs, i);
      Dictionary::Entry* found = kept ? find(kept - 1, j) : nullptr;
      if (found)
         mLastPair = { i, j, pairs, Dictionary::globalRemovals(), found };
      return found;
   }

   /// The pair row of the array whose name is base ("$a"), made when new.
   U32 pairRowOf(StringTableEntry base) { return mPairs.rowOf(base); }

   /// pairRowOf the global array whose name is the text base (length
   /// bytes, not interned); NoRow when that is no such name (it must begin
   /// with "$", hold no terminator and be below 160 bytes).  The last name
   /// asked for is kept, so that a loop over one array interns nothing.
   U32 pairRowOfText(const char* base, U32 length)
   {
      if (length == mLastPairLength && std::memcmp(base, mLastPairName, length) == 0)
         return mLastPairRow;
      if (!length || length >= sizeof(mLastPairName) || base[0] != '$' || std::memchr(base, 0, length))
         return NoRow;
      mLastPairRow = pairRowOf(StringTable::insertLength(base, length));
      std::memcpy(mLastPairName, base, length);
      mLastPairLength = length;
      return mLastPairRow;
   }

   /// The row of the elements "$a" i "_" j, every j, for the pair row
   /// pairs of "$a" (base: baseLength bytes, below 160); made when new.
   /// NoRow for an i too far to keep (its elements go by name): past
   /// KeptByIndex's limit only while the rows of the i before fill densely.
   static constexpr U32 NoRow = ~0u;
   U32 pairRow(U32 pairs, const char* base, U32 baseLength, S64 i)
   {
      if (U32 kept = mPairs.find(pairs, i))
         return kept - 1;
      if (!mPairs.keeps(pairs, i))
         return NoRow;
      char joined[192];
      std::memcpy(joined, base, baseLength);
      U32 length = baseLength + U32(scriptFormatInt(joined + baseLength, 24, i));
      joined[length++] = '_';
      U32 row = rowOf(StringTable::insertLength(joined, length));
      mPairs.keep(pairs, i, row + 1);
      return row;
   }

private:
   KeptByIndex<Dictionary::Entry*> mKept;
   KeptByIndex<U32> mPairs;   // by i: 1 + the row of "$a" i "_"
   std::vector<U32> mRemovals;   // Dictionary::globalRemovals() when each row was last checked
   // findPair's last element found, while no global has been removed since
   // (kept elements stay where they are until then).
   struct LastPair
   {
      S64 i = -1, j = -1;
      U32 pairs = 0;
      U32 removals = 0;
      Dictionary::Entry* entry = nullptr;
   } mLastPair;
   char mLastPairName[160];   // pairRowOfText's last name, mLastPairLength bytes
   U32 mLastPairLength = ~0u;
   U32 mLastPairRow = 0;
};

/// The interpreter's cache (the runtime's, as the global variables are).
GlobalArrayCache& globalArrayCache();
