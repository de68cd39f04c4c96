// globalArrayCache.h -- global array elements ($a[i] with i a count) found without writing and interning their names.
//
// `$a[i]` is the global named "$a" followed by the index text, so `$a[1]`
// and `$a1` are one variable.  For an index that is a count below Limit the
// interpreter keeps the element it found, by array name and index, and
// takes it again while no global variable has been removed since (entries
// never move while they exist).  A missing element is never kept: it is
// looked up (and warned about, or made) by name as before.
#pragma once

#include "console/consoleDictionary.h"

#include <vector>

class GlobalArrayCache
{
public:
   static constexpr S64 Limit = 1 << 16;

   /// The row of the array whose name is base ("$a"), made when new.
   U32 rowOf(StringTableEntry base)
   {
      for (U32 i = 0; i < mRows.size(); i++)
         if (mRows[i].base == base)
            return i;
      mRows.push_back({ base, 0, {} });
      return U32(mRows.size() - 1);
   }

   /// The kept element index of row, or null.
   Dictionary::Entry* find(U32 row, S64 index)
   {
      Row& r = mRows[row];
      if (r.removals != Dictionary::globalRemovals())
      {
         r.entries.clear();
         r.removals = Dictionary::globalRemovals();
      }
      return index >= 0 && U64(index) < r.entries.size() ? r.entries[std::size_t(index)] : nullptr;
   }

   /// Keeps entry as element index of row (after find on the same row).
   void keep(U32 row, S64 index, Dictionary::Entry* entry)
   {
      if (index < 0 || index >= Limit)
         return;
      std::vector<Dictionary::Entry*>& entries = mRows[row].entries;
      if (U64(index) >= entries.size())
         entries.resize(std::size_t(index) + 1, nullptr);
      entries[std::size_t(index)] = entry;
   }

private:
   struct Row
   {
      StringTableEntry base;
      U32 removals;
      std::vector<Dictionary::Entry*> entries;
   };
   std::vector<Row> mRows;
};

/// The interpreter's cache (one per process, as the global variables).
GlobalArrayCache& globalArrayCache();
