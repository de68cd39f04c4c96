// mutex.h -- the engine's lock: recursive, so the holder may take it again.
#pragma once

#include "platform/types.h"

#include <atomic>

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

/// A plain (not recursive) lock for data held only inside calls that call
/// nothing out; it meets BasicLockable, for std::lock_guard.  Taking it when
/// free and giving it back unwatched are one atomic step each; a thread that
/// finds it held sleeps until it is given back.
class PlainLock
{
public:
   void lock()
   {
      U32 expected = 0;
      if (!mState.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
         lockContended();
   }
   void unlock()
   {
      if (mState.exchange(0, std::memory_order_release) != 1)
         wakeWaiter();
   }

private:
   void lockContended();
   void wakeWaiter();

   /// 0 free, 1 held, 2 held and someone may be waiting.
   std::atomic<U32> mState{0};
};
