// keptByIndex.h -- values an interpreter cache keeps by a base name and a whole index (global array elements).
#pragma once

#include "platform/types.h"

#include <unordered_map>
#include <vector>

/// One row per base name (rowOf, found once when code is prepared), each a
/// vector indexed by the whole index.  An index below Limit is kept, and so
/// is a larger one while the row fills densely (up to twice what it holds),
/// so that a long array walked in order stays kept without a far index
/// making a row large.
template <class T>
class KeptByIndex
{
public:
   static constexpr S64 Limit = 1 << 16;

   /// The row of base, made when new.
   U32 rowOf(StringTableEntry base)
   {
      // A two-index array makes a row per first index: found by a map, not a walk.
      const auto found = mRowOfBase.emplace(base, U32(mRows.size()));
      if (found.second)
         mRows.push_back({ base, {} });
      return found.first->second;
   }

   /// The base name of row.
   StringTableEntry baseOf(U32 row) const { return mRows[row].base; }

   /// The value kept for index in row, or a null one.
   T find(U32 row, S64 index) const
   {
      const std::vector<T>& values = mRows[row].values;
      return index >= 0 && U64(index) < values.size() ? values[std::size_t(index)] : T();
   }

   /// Whether keep would keep a value for index in row.
   bool keeps(U32 row, S64 index) const
   {
      return index >= 0 && (index < Limit || U64(index) <= 2 * U64(mRows[row].values.size()));
   }

   /// Keeps value for index in row (nothing for a negative index, nor for
   /// one past Limit and past twice the row's size).
   void keep(U32 row, S64 index, T value)
   {
      std::vector<T>& values = mRows[row].values;
      if (!keeps(row, index))
         return;
      if (U64(index) < values.size())
         values[std::size_t(index)] = value;
      else if (U64(index) == values.size())
         values.push_back(value);   // an array filled in order: amortised growth, no fill
      else
      {
         values.resize(std::size_t(index) + 1, T());
         values[std::size_t(index)] = value;
      }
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
   std::unordered_map<StringTableEntry, U32> mRowOfBase;
};
