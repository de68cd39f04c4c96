// simObjectList.cpp -- the member array of a SimSet.
#include "console/objects/simObjectList.h"

#include <cstring>

// Keeps an ordered pointer array as a window of mCount slots starting at mStart in a larger
// buffer. Removals near the front advance mStart, and appends use the slots behind the window.
// When those run out, reserveBack either slides the window down to slot 0 or moves it to a bigger
// buffer. The list never deletes the objects it points to.
S32 SimObjectList::indexOf(const SimObject* object) const
{
   const_iterator front = begin();
   const_iterator back = end();
   while (front < back)
   {
      if (*front == object)
         return S32(front - begin());
      --back;
      if (*back == object)
         return S32(back - begin());
      ++front;
   }
   return -1;
}

void SimObjectList::reserveBack()
{
   if (mStart + mCount < mCapacity)
      return;
   // With capacity 16, 8 members starting at slot 8 give wanted = 16 and slide down; 9 starting at
   // slot 7 give 18 and get a new buffer.
   U32 wanted = mCount < 8 ? 16 : mCount * 2;
   if (wanted <= mCapacity)
   {
      // At least half the buffer is free in front: slide down instead of growing.
      std::memmove(mBuffer, mBuffer + mStart, mCount * sizeof(SimObject*));
      mStart = 0;
      return;
   }
   SimObject** fresh = new SimObject*[wanted];
   if (mCount)
      std::memcpy(fresh, mBuffer + mStart, mCount * sizeof(SimObject*));
   delete[] mBuffer;
   mBuffer = fresh;
   mStart = 0;
   mCapacity = wanted;
}

void SimObjectList::pushBackGrowing(SimObject* object)
{
   reserveBack();
   mBuffer[mStart + mCount++] = object;
}

void SimObjectList::popBack()
{
   if (mCount)
      mCount--;
   // An emptied list restarts at slot 0, so the whole buffer is free for appends again.
   if (!mCount)
      mStart = 0;
}

void SimObjectList::insert(U32 index, SimObject* object)
{
   if (index >= mCount)
   {
      pushBack(object);
      return;
   }
   reserveBack();
   // Computed only after reserveBack, which may replace the buffer or reset mStart.
   SimObject** at = mBuffer + mStart + index;
   std::memmove(at + 1, at, (mCount - index) * sizeof(SimObject*));
   *at = object;
   mCount++;
}

void SimObjectList::erase(U32 index)
{
   if (index >= mCount)
      return;
   SimObject** base = mBuffer + mStart;
   // Of 10 members, erasing index 2 shifts the 2 before it up; erasing index 7 shifts the 2 after
   // it down.
   if (index < mCount - 1 - index)
   {
      std::memmove(base + 1, base, index * sizeof(SimObject*));
      mStart++;
   }
   else
      std::memmove(base + index, base + index + 1, (mCount - 1 - index) * sizeof(SimObject*));
   mCount--;
   if (!mCount)
      mStart = 0;
}

void SimObjectList::remove(const SimObject* object)
{
   // The range test comes first because the list may have shrunk since the last removal; a wrong
   // guess falls back to the search.
   S32 index = mLastRemoved < mCount && (*this)[mLastRemoved] == object ? S32(mLastRemoved) : indexOf(object);
   if (index < 0)
      return;
   erase(U32(index));
   mLastRemoved = U32(index);
}

void SimObjectList::clear()
{
   mStart = 0;
   mCount = 0;
}

// Copies only the pointers, so a caller whose walk may delete members must pin them.
SimObjectList::operator Vector<SimObject*>() const
{
   Vector<SimObject*> copy;
   copy.reserve(mCount);
   for (SimObject* object : *this)
      copy.pushBack(object);
   return copy;
}
