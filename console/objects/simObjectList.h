// simObjectList.h -- the member array of a SimSet: list order kept, cheap to append and to remove from either end.
#pragma once

#include "core/vector.h"
#include "platform/types.h"

class SimObject;

/// Members [0, size) sit contiguously in list order inside a buffer that
/// keeps room at both ends.
///
/// Invariants: each object is held at most once (sets refuse duplicates);
/// mStart + mCount <= mCapacity.  Growth doubles the buffer (a set
/// of n members was copied O(n) times in all, not O(n^2 / 16)).  Removing
/// member i moves the members on the shorter side of i by one place, so
/// removing the first or last member moves nothing and the rest keep their
/// order.  Pointers into the list are invalidated by any change to it.
class SimObjectList
{
public:
   typedef SimObject** iterator;
   typedef SimObject* const* const_iterator;

   SimObjectList() {}
   ~SimObjectList() { delete[] mBuffer; }
   SimObjectList(const SimObjectList&) = delete;
   SimObjectList& operator=(const SimObjectList&) = delete;

   U32 size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   /// operator[], first() and last() do not check.
   SimObject*& operator[](U32 index) { return mBuffer[mStart + index]; }
   SimObject* operator[](U32 index) const { return mBuffer[mStart + index]; }
   SimObject*& first() { return mBuffer[mStart]; }
   SimObject* first() const { return mBuffer[mStart]; }
   SimObject*& last() { return mBuffer[mStart + mCount - 1]; }
   SimObject* last() const { return mBuffer[mStart + mCount - 1]; }
   iterator begin() { return mBuffer + mStart; }
   iterator end() { return mBuffer + mStart + mCount; }
   const_iterator begin() const { return mBuffer + mStart; }
   const_iterator end() const { return mBuffer + mStart + mCount; }

   /// The position of object, -1 when absent.  Searches from both ends at
   /// once: finding a member near either end is cheap.
   S32 indexOf(const SimObject* object) const;
   bool contains(const SimObject* object) const { return indexOf(object) >= 0; }

   void pushBack(SimObject* object)
   {
      if (mStart + mCount < mCapacity)
         mBuffer[mStart + mCount++] = object;
      else
         pushBackGrowing(object);
   }
   /// Nothing on an empty list.
   void popBack();
   /// Inserts before position index (0 .. size); past the end appends.
   void insert(U32 index, SimObject* object);
   /// Removes position index, keeping the order of the rest; past the end does nothing.
   void erase(U32 index);
   /// Erases the first occurrence; nothing when absent.  The place of the
   /// last removal is tried first: after removing position i the member
   /// that followed it sits at i, so members removed in list order (a
   /// group emptied front to back) are found at once.
   void remove(const SimObject* object);
   /// Empties the list (the buffer stays).
   void clear();

   /// A copy in list order (for walks that may change the list).
   operator Vector<SimObject*>() const;

private:
   /// Makes room for one more member at the end.
   void reserveBack();
   void pushBackGrowing(SimObject* object);

   SimObject** mBuffer = nullptr;
   /// The position of the last removal (a guess, checked before use).
   U32 mLastRemoved = 0;
   U32 mStart = 0;
   U32 mCount = 0;
   U32 mCapacity = 0;
};
