// simDictionary.h -- the hash dictionaries that find registered objects by name and by id.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "console/scriptRuntime.h"
#include "platform/mutex.h"
#include "platform/types.h"

class SimObject;

/// Objects by name: one per `SimGroup` (chained through
/// `SimObject::nextNameObject`) and the Sim manager's (through
/// `SimObject::nextManagerNameObject`).
///
/// Invariants: only named objects are entered; the bucket of a name is
/// `Con::hashPointer(name) % bucketCount`; an insert goes to the head of its
/// bucket, so of several objects with one name the one inserted last is
/// found; a rebuild (after an insert makes count > bucket count, to
/// 2 x size + 1 buckets: 29, 59, 119, ...) keeps that order.  An object not
/// entered holds `NotLinked` in its link.  Every operation holds the lock.
class ObjectNameDictionary
{
public:
   enum { InitialSize = 29 };
   typedef SimObject* SimObject::*Link;

   /// With makeNow the buckets exist at once, else at the first insert.
   ObjectNameDictionary(Link link, bool makeNow);
   ~ObjectNameDictionary();
   ObjectNameDictionary(const ObjectNameDictionary&) = delete;
   ObjectNameDictionary& operator=(const ObjectNameDictionary&) = delete;

   void insert(SimObject* object);
   /// The object named by the interned name, null when none.  An object
   /// whose deletion waits for code still running on it is not found.
   SimObject* find(StringTableEntry name);
   void remove(SimObject* object);

   U32 getCount() const { return mCount; }
   U32 getBucketCount() const { return mSize; }

   /// Changes whenever any name dictionary gains, loses or drops its
   /// objects: a name looked up earlier still names the same object while it
   /// stays the same (the interpreter caches look-ups with it).
   static U32 getGeneration() { return Script::runtime()->sim.nameGeneration.load(std::memory_order_relaxed); }

private:
   void grow();

   Link mLink;
   SimObject** mBuckets = nullptr;
   U32 mSize = 0;
   U32 mCount = 0;
   /// Held only inside these calls, which call nothing out: a plain lock.
   PlainLock mLock;
};

/// Objects by id.
///
/// Order: the objects fall into TableSize buckets by `id & TableMask`, each
/// bucket newest insert first; findInBucket and findFromBucket walk that
/// order.  Look-ups go through a chained table indexed by `id & (size - 1)`
/// (chained through `SimObject::nextIdObject`) whose size starts at
/// TableSize and doubles whenever the count passes it, so chains stay short
/// however many objects there are.  Each of its chains holds objects of one
/// bucket, newest first; `SimObject::idSequence` (the insert's number, rising)
/// orders the chains of one bucket against each other.  Locked like the above.
class ObjectIdDictionary
{
public:
   enum { TableSize = 4096, TableMask = TableSize - 1 };

   ObjectIdDictionary();
   ~ObjectIdDictionary();
   ObjectIdDictionary(const ObjectIdDictionary&) = delete;
   ObjectIdDictionary& operator=(const ObjectIdDictionary&) = delete;

   void insert(SimObject* object);
   /// Null when none; an object whose deletion is pending is not found.
   SimObject* find(U32 id);
   void remove(SimObject* object);
   /// The newest object of a bucket (0 .. TableSize - 1), null when empty.
   SimObject* findInBucket(U32 bucket);
   /// The newest object of the first non-empty bucket from `bucket` on, which
   /// is moved there; null (and bucket TableSize) when the rest is empty.
   SimObject* findFromBucket(U32& bucket);

   U32 getCount() const { return mCount; }
   /// The look-up table's size (TableSize, then doubled as it grows).
   U32 getChainCount() const { return mMask + 1; }

   /// Changes whenever an object enters or leaves an id dictionary: an id
   /// looked up earlier still finds the same object while it stays the same
   /// (the interpreter keeps the objects that id texts found with it).
   static U32 getGeneration() { return Script::runtime()->sim.idGeneration.load(std::memory_order_relaxed); }

private:
   SimObject* newestInBucket(U32 bucket) const;
   void grow();
   /// Renumbers the inserts 1 .. count in their order before the number wraps.
   void renumber();

   SimObject** mTable;
   U32 mMask = TableMask;
   U32 mCount = 0;
   U32 mSequence = 0;
   /// Held only inside these calls, which call nothing out: a plain lock.
   PlainLock mLock;
};

/// The value of a dictionary link while the object is in no dictionary.
SimObject* const NotLinked = reinterpret_cast<SimObject*>(~uintptr_t(0));
