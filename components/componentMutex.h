// componentMutex.h -- the eight-byte recursive lock every component carries.
#pragma once

#include "platform/types.h"

#include <atomic>

/// A recursive lock small enough to sit in every scene object: the owning
/// thread's token and a depth.  Taking it free or again on the owning thread
/// is one atomic operation; a thread that finds it held by another yields
/// until it is released (components are used from the main thread nearly
/// always, so waiting is rare and short).  Usable with std::lock_guard.
///
/// Invariants: the owner is 0 exactly when the depth is 0; only the owning
/// thread writes the depth; a thread's token is never 0 and never reused.
class ComponentMutex
{
public:
   ComponentMutex() {}
   ComponentMutex(const ComponentMutex&) = delete;
   ComponentMutex& operator=(const ComponentMutex&) = delete;

   void lock();
   /// Only the owning thread may unlock, once per lock.
   void unlock();

private:
   std::atomic<U32> mOwner{0};
   U32 mDepth = 0;
};
