// wzTextCells.h -- a fixed run of cells each holding one text or nothing, shared by wzArray and wzMatrix2D.
#pragma once

#include "ext/wzIterator.h"
#include "platform/types.h"

#include <optional>
#include <string>
#include <vector>

namespace Ferrowyn
{
   /// The cell count is fixed at construction; callers check indexes first.
   class wzTextCells
   {
   public:
      explicit wzTextCells(S32 count = 0) : mCells(size_t(count > 0 ? count : 0)) {}

      S32 size() const { return S32(mCells.size()); }
      void set(S32 index, const char* text) { mCells[size_t(index)] = std::string(text ? text : ""); }
      void remove(S32 index) { mCells[size_t(index)].reset(); }
      bool isEmpty(S32 index) const { return !mCells[size_t(index)].has_value(); }
      /// The cell's text, "" when empty.
      const char* get(S32 index) const
      {
         const std::optional<std::string>& cell = mCells[size_t(index)];
         return cell ? cell->c_str() : "";
      }
      /// The cell as a cursor word: its text, null when empty.
      wzWord word(S32 index) const
      {
         const std::optional<std::string>& cell = mCells[size_t(index)];
         return cell ? reinterpret_cast<wzWord>(cell->c_str()) : 0;
      }
      void swap(S32 a, S32 b) { mCells[size_t(a)].swap(mCells[size_t(b)]); }

   private:
      std::vector<std::optional<std::string>> mCells;
   };

   /// The largest cell count a script may ask for.
   const S32 wzMaxCells = 1 << 24;
}
