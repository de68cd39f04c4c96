// simDictionary.cpp -- name and id dictionaries of registered objects.
#include "console/objects/simDictionary.h"

#include "console/language/consoleDictionary.h"
#include "console/objects/simObject.h"

#include <algorithm>

// ---- ObjectNameDictionary -------------------------------------------------------------------


ObjectNameDictionary::ObjectNameDictionary(Link link, bool makeNow)
   : mLink(link)
{
   if (makeNow)
   {
      mSize = InitialSize;
      mBuckets = new SimObject*[mSize]();
   }
}

ObjectNameDictionary::~ObjectNameDictionary()
{
   // Cached look-ups compare this number, so dropping a whole table has to count as a change too.
   // The objects' links are left as they are.
   Script::runtime()->sim.nameGeneration++;
   delete[] mBuckets;
}

void ObjectNameDictionary::insert(SimObject* object)
{
   StringTableEntry name = object->getName();
   if (!name)
      return;
   std::lock_guard<PlainLock> lock(mLock);
   if (!mBuckets)
   {
      mSize = InitialSize;
      mBuckets = new SimObject*[mSize]();
   }
   SimObject*& head = mBuckets[Con::hashPointer(name) % mSize];
   // The old link value is overwritten, so an object must not be entered twice: inserted again
   // while at the head of its bucket, it would point to itself and the chain would never end.
   object->*mLink = head;
   head = object;
   mCount++;
   Script::runtime()->sim.nameGeneration++;
   // The 30th object in 29 buckets, for example, brings 59.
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
   // Each entry points at the null pointer where the next object of that new bucket belongs.
   tails.setSize(newSize);
   for (U32 i = 0; i < newSize; ++i)
      tails[i] = &newBuckets[i];
   for (U32 i = 0; i < mSize; ++i)
   {
      SimObject* walk = mBuckets[i];
      while (walk)
      {
         // Read before the link is cleared below, or the rest of the old chain would be lost.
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
   std::lock_guard<PlainLock> lock(mLock);
   if (!mBuckets)
      return nullptr;
   // Names are compared as pointers, so only an interned name can match. An object with a pending
   // deletion is stepped over, and an older one of the same name may be found behind it.
   for (SimObject* walk = mBuckets[Con::hashPointer(name) % mSize]; walk; walk = walk->*mLink)
      if (walk->getName() == name && !walk->isDeletePending())
         return walk;
   return nullptr;
}

void ObjectNameDictionary::remove(SimObject* object)
{
   if (!object->getName() || object->*mLink == NotLinked)
      return;
   std::lock_guard<PlainLock> lock(mLock);
   if (!mBuckets)
      return;
   // The bucket comes from the current name, so an object has to be removed before its name
   // changes; otherwise the wrong chain is searched and it stays linked.
   for (SimObject** link = &mBuckets[Con::hashPointer(object->getName()) % mSize]; *link; link = &((*link)->*mLink))
   {
      if (*link == object)
      {
         *link = object->*mLink;
         object->*mLink = NotLinked;
         mCount--;
         Script::runtime()->sim.nameGeneration++;
         return;
      }
   }
}

// ---- ObjectIdDictionary ----------------------------------------------------------------------


ObjectIdDictionary::ObjectIdDictionary() : mTable(new SimObject*[TableSize]()) {}

ObjectIdDictionary::~ObjectIdDictionary()
{
   Script::runtime()->sim.idGeneration++;
   delete[] mTable;
}

void ObjectIdDictionary::insert(SimObject* object)
{
   std::lock_guard<PlainLock> lock(mLock);
   if (mSequence == ~U32(0))
      renumber();
   object->idSequence = ++mSequence;
   Script::runtime()->sim.idGeneration++;
   // The table size is a power of two, so the mask picks the chain as a modulo would.
   SimObject*& head = mTable[object->getId() & mMask];
   object->nextIdObject = head;
   head = object;
   // Starting from 4096 chains, the 4097th object doubles the table.
   if (++mCount > mMask + 1)
      grow();
}

void ObjectIdDictionary::grow()
{
   U32 oldSize = mMask + 1;
   U32 newSize = oldSize * 2;
   SimObject** fresh = new SimObject*[newSize]();
   // Each old chain splits into two; walking it from its head and appending
   // keeps both halves newest first.
   for (U32 i = 0; i < oldSize; ++i)
   {
      // With 4096 chains, ids 904 and 5000 share chain 904. Bit 4096 is clear in 904, which stays,
      // and set in 5000, which goes to chain 904 + 4096 = 5000.
      SimObject** tails[2] = {&fresh[i], &fresh[i + oldSize]};
      for (SimObject* walk = mTable[i]; walk;)
      {
         SimObject* next = walk->nextIdObject;
         // A reference, so that advancing it below updates the entry in tails.
         SimObject**& tail = tails[(walk->getId() & oldSize) ? 1 : 0];
         walk->nextIdObject = nullptr;
         *tail = walk;
         tail = &walk->nextIdObject;
         walk = next;
      }
   }
   delete[] mTable;
   mTable = fresh;
   mMask = newSize - 1;
}

void ObjectIdDictionary::renumber()
{
   Vector<SimObject*> all;
   all.reserve(mCount);
   for (U32 i = 0; i <= mMask; ++i)
      for (SimObject* walk = mTable[i]; walk; walk = walk->nextIdObject)
         all.pushBack(walk);
   // The old numbers still give the insert order across all chains. Were the counter to wrap
   // instead, new objects would look older than the rest.
   std::sort(all.begin(), all.end(), [](const SimObject* a, const SimObject* b) { return a->idSequence < b->idSequence; });
   mSequence = 0;
   for (SimObject* object : all)
      object->idSequence = ++mSequence;
}

SimObject* ObjectIdDictionary::find(U32 id)
{
   std::lock_guard<PlainLock> lock(mLock);
   for (SimObject* walk = mTable[id & mMask]; walk; walk = walk->nextIdObject)
      if (walk->getId() == id && !walk->isDeletePending())
         return walk;
   return nullptr;
}

void ObjectIdDictionary::remove(SimObject* object)
{
   std::lock_guard<PlainLock> lock(mLock);
   // The chain comes from the id, which must therefore stay unchanged while the object is entered.
   // An object that is not in the table is not met, and nothing changes.
   for (SimObject** link = &mTable[object->getId() & mMask]; *link; link = &(*link)->nextIdObject)
   {
      if (*link == object)
      {
         *link = object->nextIdObject;
         object->nextIdObject = nullptr;
         mCount--;
         Script::runtime()->sim.idGeneration++;
         return;
      }
   }
}

SimObject* ObjectIdDictionary::newestInBucket(U32 bucket) const
{
   SimObject* newest = nullptr;
   // The chains of one bucket lie TableSize apart: with 16384 chains, bucket 5 owns 5, 4101, 8197
   // and 12293. Comparing their heads is enough, since each chain is newest first. The callers
   // hold the lock.
   for (U32 chain = bucket; chain <= mMask; chain += TableSize)
      if (SimObject* head = mTable[chain])
         if (!newest || head->idSequence > newest->idSequence)
            newest = head;
   return newest;
}

SimObject* ObjectIdDictionary::findInBucket(U32 bucket)
{
   std::lock_guard<PlainLock> lock(mLock);
   return bucket < TableSize ? newestInBucket(bucket) : nullptr;
}

SimObject* ObjectIdDictionary::findFromBucket(U32& bucket)
{
   std::lock_guard<PlainLock> lock(mLock);
   // The bucket stays at the one found, so a caller has to move it on itself or it gets the same
   // bucket again.
   for (; bucket < TableSize; bucket++)
      if (SimObject* newest = newestInBucket(bucket))
         return newest;
   return nullptr;
}
