// mutex.h -- the engine's lock: recursive, so the holder may take it again.
#pragma once

#include "platform/types.h"

/// A recursive lock.  The thread that holds it may acquire it again; it is
/// free once every acquire that returned true has been matched by a release.
/// Users rely on the recursion (the thread registry takes its own lock twice).
class Mutex
{
public:
   /// The factory every user calls; never null.
   static Mutex* create();

   virtual ~Mutex();

   /// With block, waits without limit; without, takes the lock only when it is
   /// free at once (or already held by this thread).  True only when the lock
   /// was taken.  When the previous holder ended without releasing it, the lock
   /// is freed again and false is returned: the data it guards may be half
   /// changed, and the next acquire succeeds as usual.
   virtual bool acquire(bool block = true);

   /// Releases one acquire of the calling thread.  Releasing a lock this
   /// thread does not hold does nothing.
   virtual void release();

   Mutex(const Mutex&) = delete;
   Mutex& operator=(const Mutex&) = delete;

protected:
   Mutex();

private:
   struct Record;
   Record* mRecord;   ///< owned; null when the system lock could not be made
};

/// Holds a Mutex for the life of a scope: acquired (blocking) at construction,
/// released at destruction when the acquire succeeded.
class MutexLock
{
public:
   explicit MutexLock(Mutex* mutex) : mMutex(mutex), mLocked(mutex && mutex->acquire(true)) {}
   ~MutexLock()
   {
      if (mLocked)
         mMutex->release();
   }
   bool locked() const { return mLocked; }

   MutexLock(const MutexLock&) = delete;
   MutexLock& operator=(const MutexLock&) = delete;

private:
   Mutex* mMutex;
   bool mLocked;
};
