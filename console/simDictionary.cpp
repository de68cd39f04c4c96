// simDictionary.cpp -- name and id dictionaries of registered objects.
#include "console/simDictionary.h"

#include "console/consoleDictionary.h"
#include "console/simObject.h"
#include "platform/mutex.h"

// ---- ObjectNameDictionary -------------------------------------------------------------------

std::atomic<U32> ObjectNameDictionary::sGeneration{ 0 };

ObjectNameDictionary::ObjectNameDictionary(Link link, bool makeNow)
   : mLink(link), mMutex(Mutex::create())
{
   // Without makeNow no table exists until the first named insert, so find and remove test
   // mBuckets before taking a remainder by mSize.
   if (makeNow)
   {
      mSize = InitialSize;
      mBuckets = new SimObject*[mSize]();
   }
}

ObjectNameDictionary::~ObjectNameDictionary()
{
   // The generation moves on insert, remove and destruction, which can change what a name finds;
   // grow leaves it alone, since it keeps the order of objects that share a name.
   sGeneration++;
   delete[] mBuckets;
   delete mMutex;
}

void ObjectNameDictionary::insert(SimObject* object)
{
   StringTableEntry name = object->getName();
   if (!name)
      return;
   MutexLock lock(mMutex);
   if (!mBuckets)
   {
      mSize = InitialSize;
      mBuckets = new SimObject*[mSize]();
   }
   SimObject*& head = mBuckets[Con::hashPointer(name) % mSize];
   // New objects go to the head, so of several with one name the last inserted is found first.
   object->*mLink = head;
   head = object;
   mCount++;
   sGeneration++;
   // Growth starts once objects outnumber buckets, and runs under the lock taken above.
   if (mCount > mSize)
      grow();
}

void ObjectNameDictionary::grow()
{
   U32 newSize = mSize * 2 + 1;
   SimObject** newBuckets = new SimObject*[newSize]();
   // Walking each old chain from its head and appending keeps the relative
   // order of objects that share a name (they share a chain in both tables).
   Vector<SimObject**> tails;
   // tails[b] points at the link where bucket b's next object goes, at first the bucket head
   // itself.
   tails.setSize(newSize);
   for (U32 i = 0; i < newSize; ++i)
      tails[i] = &newBuckets[i];
   for (U32 i = 0; i < mSize; ++i)
   {
      SimObject* walk = mBuckets[i];
      while (walk)
      {
         // The next object is read first, because the link is about to be cleared for the new
         // chain.
         SimObject* next = walk->*mLink;
         U32 bucket = Con::hashPointer(walk->getName()) % newSize;
         walk->*mLink = nullptr;
         *tails[bucket] = walk;
         tails[bucket] = &(walk->*mLink);
         walk = next;
      }
   }
   delete[] mBuckets;
   mBuckets = newBuckets;
   mSize = newSize;
}

SimObject* ObjectNameDictionary::find(StringTableEntry name)
{
   if (!name)
      return nullptr;
   MutexLock lock(mMutex);
   if (!mBuckets)
      return nullptr;
   // Names are interned, so comparing pointers is enough. An object pending deletion is passed
   // over, and an older one of the same name can be found instead.
   for (SimObject* walk = mBuckets[Con::hashPointer(name) % mSize]; walk; walk = walk->*mLink)
      if (walk->getName() == name && !walk->isDeletePending())
         return walk;
   return nullptr;
}

void ObjectNameDictionary::remove(SimObject* object)
{
   if (!object->getName() || object->*mLink == NotLinked)
      return;
   MutexLock lock(mMutex);
   if (!mBuckets)
      return;
   // The bucket comes from the current name, so an object must be removed before its name changes.
   for (SimObject** link = &mBuckets[Con::hashPointer(object->getName()) % mSize]; *link; link = &((*link)->*mLink))
   {
      if (*link == object)
      {
         *link = object->*mLink;
         // NotLinked differs from null, which is the link of the last object in a chain; a second
         // remove therefore returns early.
         object->*mLink = NotLinked;
         mCount--;
         sGeneration++;
         return;
      }
   }
}

// ---- ObjectIdDictionary ----------------------------------------------------------------------

ObjectIdDictionary::ObjectIdDictionary() : mMutex(Mutex::create()) {}

ObjectIdDictionary::~ObjectIdDictionary()
{
   delete mMutex;
}

void ObjectIdDictionary::insert(SimObject* object)
{
   MutexLock lock(mMutex);
   SimObject*& head = mTable[object->getId() & TableMask];
   object->nextIdObject = head;
   head = object;
}

SimObject* ObjectIdDictionary::find(U32 id)
{
   MutexLock lock(mMutex);
   for (SimObject* walk = mTable[id & TableMask]; walk; walk = walk->nextIdObject)
      if (walk->getId() == id && !walk->isDeletePending())
         return walk;
   return nullptr;
}

void ObjectIdDictionary::remove(SimObject* object)
{
   MutexLock lock(mMutex);
   for (SimObject** link = &mTable[object->getId() & TableMask]; *link; link = &(*link)->nextIdObject)
   {
      if (*link == object)
      {
         *link = object->nextIdObject;
         object->nextIdObject = nullptr;
         return;
      }
   }
}

SimObject* ObjectIdDictionary::findInBucket(U32 bucket)
{
   MutexLock lock(mMutex);
   return bucket < TableSize ? mTable[bucket] : nullptr;
}

SimObject* ObjectIdDictionary::findFromBucket(U32& bucket)
{
   MutexLock lock(mMutex);
   // bucket is left at the one found, so a caller that empties it can go on with the same
   // variable. Null means no bucket from there on holds an object.
   for (; bucket < TableSize; bucket++)
      if (mTable[bucket])
         return mTable[bucket];
   return nullptr;
}
