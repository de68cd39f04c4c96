// wzIterator.h -- cursors over the extension containers and their script objects.
#pragma once

#include "console/objects/simObject.h"

#include <cstdint>

namespace Ferrowyn
{
   /// One value handed out by a cursor: a text pointer (null for an empty
   /// slot) or a node index, as the cursor's kind says.
   typedef intptr_t wzWord;

   /// An abstract cursor.  A cursor refers to its container and never owns
   /// it; every implementation watches the container, so a cursor whose
   /// container was deleted reports no further element instead of reading
   /// freed memory.
   class wzIteratorInterface
   {
   public:
      virtual ~wzIteratorInterface() = default;
      virtual bool hasNext() = 0;
      /// The current element, then advance; 0 past the end.
      virtual wzWord next() = 0;
      /// Acts on the element last returned; nothing when there is none.
      virtual void remove() = 0;
   };

   /// A script object owning one cursor whose words are texts.  One made
   /// with `new` from script has no cursor and iterates nothing.
   class wzIterator : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(wzIterator);

      explicit wzIterator(wzIteratorInterface* cursor = nullptr) : mCursor(cursor) {}
      ~wzIterator() override;

      bool hasNext();
      wzWord getNext();
      void remove();

      /// Registers a new wzIterator (or wzIdIterator when ids) over cursor and
      /// returns its id; the object owns the cursor.
      static SimObjectId create(wzIteratorInterface* cursor, bool ids);

   private:
      wzIteratorInterface* mCursor;
   };

   /// A wzIterator whose words are node indexes.
   class wzIdIterator : public wzIterator
   {
      typedef wzIterator Parent;

   public:
      DECLARE_CONOBJECT(wzIdIterator);

      explicit wzIdIterator(wzIteratorInterface* cursor = nullptr) : wzIterator(cursor) {}
      S32 getNextId() { return S32(getNext()); }
   };
}
