// keptByIndex.h -- values an interpreter cache keeps by a base name and a whole index (array elements, indexed field names).
#pragma once

#include "platform/types.h"

#include <vector>

/// One row per base name (rowOf, found once when code is prepared), each a
/// vector indexed by the whole index; indices from 0 to Limit - 1 are kept.
template <class T>
class KeptByIndex
{
public:
   static constexpr S64 Limit = 1 << 16;

   /// The row of base, made when new.
   U32 rowOf(StringTableEntry base)
   {
      for (U32 i = 0; i < mRows.size(); i++)
         if (mRows[i].base == base)
            return i;
      mRows.push_back({ base, {} });
      return U32(mRows.size() - 1);
   }

   /// The value kept for index in row, or a null one.
   T find(U32 row, S64 index) const
   {
      const std::vector<T>& values = mRows[row].values;
      return index >= 0 && U64(index) < values.size() ? values[std::size_t(index)] : T();
   }

   /// Keeps value for index in row (nothing for an index outside 0 .. Limit - 1).
   void keep(U32 row, S64 index, T value)
   {
      if (index < 0 || index >= Limit)
         return;
      std::vector<T>& values = mRows[row].values;
      if (U64(index) >= values.size())
         values.resize(std::size_t(index) + 1, T());
      values[std::size_t(index)] = value;
   }

   /// Forgets every value of row.
   void clearRow(U32 row) { mRows[row].values.clear(); }

private:
   struct Row
   {
      StringTableEntry base;
      std::vector<T> values;
   };
   std::vector<Row> mRows;
};
