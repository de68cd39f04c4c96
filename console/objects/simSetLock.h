// simSetLock.h -- a set's recursive lock, taken and given back inline when nobody else holds it.
#pragma once

#include "platform/mutex.h"
#include "platform/types.h"

#include <atomic>

/// Recursive: the thread that holds it may take it again, and it is free
/// once every lock() has been matched by an unlock() of the same thread.
/// Taking it when free, again by its holder, and giving it back are a few
/// inline steps (one atomic exchange each way when first taken and last
/// given back); a thread that finds it held by another sleeps until it is
/// free.  unlock() by a thread that does not hold it does nothing.
/// Meets BasicLockable, for std::lock_guard.
class SimSetLock
{
public:
   void lock()
   {
      const void* me = caller();
      if (mHolder.load(std::memory_order_relaxed) == me)
      {
         ++mDepth;
         return;
      }
      mExclusion.lock();
      mHolder.store(me, std::memory_order_relaxed);
      mDepth = 1;
   }
   void unlock()
   {
      if (mHolder.load(std::memory_order_relaxed) != caller() || --mDepth != 0)
         return;
      mHolder.store(nullptr, std::memory_order_relaxed);
      mExclusion.unlock();
   }

private:
   /// A mark of the calling thread no other running thread shares: the
   /// address of a thread-local byte.  Only the holder ever stores its own
   /// mark in mHolder, so another thread never reads its own mark there.
   static const void* caller()
   {
      static thread_local char mark;
      return &mark;
   }

   PlainLock mExclusion;
   std::atomic<const void*> mHolder{nullptr};   ///< the holder's mark, null while free
   U32 mDepth = 0;                              ///< touched only by the holder
};
