// wzArray.cpp -- wzArray and its cursor.
#include "ext/wzArray.h"

#include "console/console.h"

#include <cstdlib>
#include <ctime>

namespace Ferrowyn
{
   // Keeps a fixed number of text slots behind a bounds check and walks them with a cursor. The
   // element methods ask checkIndex first, which warns under the caller's name, so a bad index
   // never reaches mSlots. The cursor copies nothing: it reads the slots as it goes, so a change
   // made during a walk shows in the slots not yet reached.
   IMPLEMENT_CONOBJECT(wzArray);

   wzArray* wzArray::create(S32 size)
   {
      if (size < 0 || size > wzMaxCells)
      {
         Con::warnf("wzArrayCreate - bad size %d (0 to %d).", size, wzMaxCells);
         return nullptr;
      }
      return new wzArray(size);
   }

   bool wzArray::checkIndex(S32 index, const char* method) const
   {
      if (index >= 0 && index < mSlots.size())
         return true;
      Con::warnf("wzArray::%s - index %d out of range (size %d).", method, index, mSlots.size());
      return false;
   }

   void wzArray::setElem(S32 index, const char* text)
   {
      if (checkIndex(index, "setElem"))
         mSlots.set(index, text);
   }

   const char* wzArray::getElem(S32 index) const
   {
      return checkIndex(index, "getElem") ? mSlots.get(index) : "";
   }

   void wzArray::removeElem(S32 index)
   {
      if (checkIndex(index, "removeElem"))
         mSlots.remove(index);
   }

   bool wzArray::isEmpty(S32 index) const
   {
      return !checkIndex(index, "isEmpty") || mSlots.isEmpty(index);
   }

   void wzArray::randomize()
   {
      const S32 size = mSlots.size();
      // With a single slot the draw below could never find a different one and would loop forever.
      if (size < 2)
         return;
      std::srand(unsigned(std::time(nullptr)));
      for (S32 i = 0; i < size; ++i)
      {
         S32 r;
         // For size 3 and i = 1, a draw of 1 is repeated until 0 or 2 comes.
         do
            r = std::rand() % size;
         while (r == i);
         mSlots.swap(i, r);
      }
   }

   bool wzArrayIterator::hasNext()
   {
      return mArray && mPosition < mArray->getSize();
   }

   wzWord wzArrayIterator::next()
   {
      if (!hasNext())
         return 0;
      // The position also moves past an empty slot, whose word is 0, so only hasNext tells the end
      // of the walk.
      return mArray->slots().word(mPosition++);
   }
}
