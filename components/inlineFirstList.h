// inlineFirstList.h -- a short ordered list whose first element lives inside its holder.
#pragma once

#include "platform/types.h"

#include <vector>

/// Nearly every interface sits in one cache and nearly every cache holds one
/// interface: the first element lives in the list itself and only the others
/// take a heap block (made at the second, freed when they are gone).
///
/// Invariants: elements [0, size) are live; element 0 is the inline one and
/// element i > 0 is rest[i - 1]; the rest block exists only while size > 1.
template <class T>
class InlineFirstList
{
public:
   InlineFirstList() {}
   ~InlineFirstList() { delete mRest; }
   InlineFirstList(const InlineFirstList&) = delete;
   InlineFirstList& operator=(const InlineFirstList&) = delete;

   U32 size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   /// Index below size().
   T& operator[](U32 index) { return index == 0 ? mFirst : (*mRest)[index - 1]; }
   const T& operator[](U32 index) const { return index == 0 ? mFirst : (*mRest)[index - 1]; }
   T& back() { return (*this)[mCount - 1]; }

   void pushBack(const T& value)
   {
      if (mCount == 0)
         mFirst = value;
      else
      {
         if (!mRest)
            mRest = new std::vector<T>;
         mRest->push_back(value);
      }
      mCount++;
   }
   /// Keeps the order of the others; an index past the end is ignored.
   void erase(U32 index)
   {
      if (index >= mCount)
         return;
      if (index == 0 && mCount > 1)
      {
         mFirst = mRest->front();
         mRest->erase(mRest->begin());
      }
      else if (index > 0)
         mRest->erase(mRest->begin() + std::ptrdiff_t(index - 1));
      mCount--;
      if (mCount <= 1)
      {
         delete mRest;
         mRest = nullptr;
      }
   }
   void clear()
   {
      delete mRest;
      mRest = nullptr;
      mCount = 0;
   }

private:
   T mFirst{};
   U32 mCount = 0;
   std::vector<T>* mRest = nullptr;
};
