// frameAllocator.h -- the per-frame bump allocator for scratch memory and its scoped array.
#pragma once

#include "platform/platformMemory.h"
#include "platform/types.h"

#include <type_traits>

/// One global bump buffer for short-lived scratch space.
///
/// Rule for every user: save the fill level, allocate, and restore the saved
/// level before returning (FrameScratch does this for you).  Nothing is freed
/// one by one; between frames the fill level is 0.
///
/// Lifetime: FrameAllocator::init(3 MB) at library start-up, before the string
/// table; FrameAllocator::destroy() late at shutdown.  Test executables get one
/// from the shared test main.
///
/// Main thread only; no lock.
class FrameAllocator
{
public:
   static constexpr U32 DefaultCapacity = 0x300000;   // 3 MB

   /// Makes the buffer with the given capacity in bytes, fill level 0.  A
   /// second init replaces the buffer (everything handed out is lost).
   static void init(U32 capacity = DefaultCapacity);
   /// Frees the buffer; alloc then returns null until the next init.
   static void destroy();
   static bool isInitialized();

   /// Rounds the fill level up to a multiple of alignment (a power of two, at
   /// least 4 is used), returns the buffer at that level and raises the level
   /// past size bytes.  The memory is uninitialised.
   /// A request that does not fit the remaining capacity (or any request
   /// before init) is refused: it returns null, prints a warning and leaves
   /// the fill level unchanged.  alloc(0) returns a valid, empty position.
   static void* alloc(U32 size, U32 alignment = 4);
   /// alloc without the warning, for callers that have a fallback.
   static void* tryAlloc(U32 size, U32 alignment = 4);

   static U32 getFillLevel();
   /// Restores a level saved earlier with getFillLevel (values past the
   /// capacity are clamped).
   static void setFillLevel(U32 level);
   static U32 getCapacity();
};

/// A scratch array of count elements of T taken from the frame allocator; the
/// fill level saved at construction is restored at destruction, so scratch
/// arrays must be destroyed in reverse order of creation (scoped use).
///
/// The elements are uninitialised (T must be a plain record).  When the frame
/// allocator cannot serve the request (too big for what is left, or no frame
/// allocator) the array comes from the heap instead and is freed at
/// destruction; get() is therefore never null for count > 0, short of heap
/// exhaustion.
template <typename T>
class FrameScratch
{
   static_assert(std::is_trivially_default_constructible<T>::value && std::is_trivially_destructible<T>::value,
                 "FrameScratch holds plain records only");

public:
   explicit FrameScratch(U32 count = 1)
      : mCount(count)
   {
      U64 bytes = U64(count) * sizeof(T);
      mSavedLevel = FrameAllocator::getFillLevel();
      if (bytes <= 0xFFFFFFFFu)
         mArray = static_cast<T*>(FrameAllocator::tryAlloc(U32(bytes), alignof(T)));
      if (!mArray && count)
      {
         mHeap = true;
         mArray = static_cast<T*>(Platform::malloc(dsize_t(bytes)));
      }
   }
   ~FrameScratch()
   {
      if (mHeap)
         Platform::free(mArray);
      else
         FrameAllocator::setFillLevel(mSavedLevel);
   }
   FrameScratch(const FrameScratch&) = delete;
   FrameScratch& operator=(const FrameScratch&) = delete;

   T*       get() { return mArray; }
   const T* get() const { return mArray; }
   operator T*() { return mArray; }
   operator const T*() const { return mArray; }
   T&       operator[](U32 index) { return mArray[index]; }
   const T& operator[](U32 index) const { return mArray[index]; }
   U32      size() const { return mCount; }
   /// True when the array lives in the frame allocator (false: heap fallback).
   bool     isFrameMemory() const { return !mHeap; }

private:
   T*   mArray = nullptr;
   U32  mCount;
   U32  mSavedLevel = 0;
   bool mHeap = false;
};
