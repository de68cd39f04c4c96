// wzArray.h -- wzArray: a fixed number of slots, each holding one text or nothing.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "ext/wzTextCells.h"

namespace Ferrowyn
{
   /// Slots 0..size-1; every access outside them is refused with a warning.
   /// One made by `new` from script has size 0.
   class wzArray : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(wzArray);

      explicit wzArray(S32 size = 0) : mSlots(size) {}

      /// Refuses sizes below 0 or above wzMaxCells with a warning: null.
      static wzArray* create(S32 size);

      void setElem(S32 index, const char* text);
      /// "" for an empty slot or a bad index.
      const char* getElem(S32 index) const;
      void removeElem(S32 index);
      /// True for an empty slot (and for a bad index).
      bool isEmpty(S32 index) const;
      S32 getSize() const { return mSlots.size(); }
      /// Every slot is swapped with a different one at least once, from the
      /// C runtime generator reseeded with the clock.
      void randomize();

      const wzTextCells& slots() const { return mSlots; }

   private:
      bool checkIndex(S32 index, const char* method) const;

      wzTextCells mSlots;
   };

   /// Visits every slot in order, empty ones too (as null); cannot remove.
   class wzArrayIterator : public wzIteratorInterface
   {
   public:
      explicit wzArrayIterator(wzArray* array) : mArray(array) {}
      bool hasNext() override;
      wzWord next() override;
      void remove() override {}

   private:
      SimObjectPtr<wzArray> mArray;
      S32 mPosition = 0;
   };
}
