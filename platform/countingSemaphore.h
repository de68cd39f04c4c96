// countingSemaphore.h -- the engine's counting semaphore.
#pragma once

#include "platform/types.h"

/// A count of free units.  wait takes one, signal returns one; counts never
/// exceed MaxCount (a signal beyond it is dropped).
class CountingSemaphore
{
public:
   static constexpr S32 MaxCount = 0x7fffffff;

   /// initialCount is clamped to 0..MaxCount.
   explicit CountingSemaphore(S32 initialCount = 0);
   ~CountingSemaphore();

   /// With block, waits without limit for a free unit, takes it and returns
   /// true; without, takes one only when one is free at once and returns
   /// whether it did.
   bool wait(bool block = true);

   /// Returns one unit, waking one waiter.
   void signal();

   CountingSemaphore(const CountingSemaphore&) = delete;
   CountingSemaphore& operator=(const CountingSemaphore&) = delete;

private:
   struct Record;
   Record* mRecord;   ///< owned
};
