// wzIterator.cpp -- the iterator script objects.
#include "ext/wzIterator.h"

#include "ext/wzRegister.h"

namespace Ferrowyn
{
   // Wraps a container cursor in a script object that owns it and deletes it at the end. Calls are
   // forwarded to the cursor, or do nothing without one, and create picks the class by the kind of
   // word.
   IMPLEMENT_CONOBJECT(wzIterator);
   IMPLEMENT_CONOBJECT(wzIdIterator);

   wzIterator::~wzIterator()
   {
      delete mCursor;
   }

   bool wzIterator::hasNext()
   {
      return mCursor && mCursor->hasNext();
   }

   wzWord wzIterator::getNext()
   {
      return mCursor ? mCursor->next() : 0;
   }

   void wzIterator::remove()
   {
      if (mCursor)
         mCursor->remove();
   }

   SimObjectId wzIterator::create(wzIteratorInterface* cursor, bool ids)
   {
      return wzRegister(ids ? new wzIdIterator(cursor) : new wzIterator(cursor));
   }
}
