// globalArrayCache.h -- global array elements ($a[i] with i a count) found without writing and interning their names.
//
// `$a[i]` is the global named "$a" followed by the index text, so `$a[1]`
// and `$a1` are one variable.  For an index that is a count (kept as
// KeptByIndex keeps) the interpreter keeps the element it found, by array
// name and index, and
// takes it again while no global variable has been removed since (entries
// never move while they exist).  A missing element is never kept: it is
// looked up (and warned about, or made) by name as before.
#pragma once

#include "console/language/consoleDictionary.h"
#include "console/language/keptByIndex.h"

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

private:
   KeptByIndex<Dictionary::Entry*> mKept;
   std::vector<U32> mRemovals;   // Dictionary::globalRemovals() when each row was last checked
};

/// The interpreter's cache (the runtime's, as the global variables are).
GlobalArrayCache& globalArrayCache();
