// frameAllocator.cpp -- the per-frame bump allocator.
#include "core/frameAllocator.h"
#include "platform/log.h"

#include "core/outOfMemory.h"
#include "platform/platformMemory.h"


namespace
{
   // Null means not initialised. The fill level counts bytes from this address and stays at or
   // below sCapacity.
   U8* sBuffer = nullptr;
   U32 sFillLevel = 0;
   U32 sCapacity = 0;
}

void FrameAllocator::init(U32 capacity)
{
   destroy();
   // A capacity of 0 still asks for one byte, so isInitialized holds after init(0).
   sBuffer = static_cast<U8*>(Platform::malloc(capacity ? capacity : 1));
   if (!sBuffer)
      outOfMemory("FrameAllocator", capacity);
   sCapacity = capacity;
   sFillLevel = 0;
}

void FrameAllocator::destroy()
{
   Platform::free(sBuffer);
   sBuffer = nullptr;
   sCapacity = 0;
   sFillLevel = 0;
}

bool FrameAllocator::isInitialized()
{
   return sBuffer != nullptr;
}

void* FrameAllocator::tryAlloc(U32 size, U32 alignment)
{
   if (alignment < 4)
      alignment = 4;
   // Rounds up by adding alignment - 1 and clearing the low bits: level 5 with alignment 8 gives
   // (5 + 7) & ~7 = 8. The 64-bit type keeps this sum and start + size from wrapping past the
   // capacity check.
   U64 start = (U64(sFillLevel) + alignment - 1) & ~U64(alignment - 1);
   if (!sBuffer || start + size > sCapacity)
      return nullptr;
   sFillLevel = U32(start + size);
   return sBuffer + start;
}

void* FrameAllocator::alloc(U32 size, U32 alignment)
{
   void* result = tryAlloc(size, alignment);
   if (!result)
      Log::warnf("FrameAllocator::alloc() - request of %u bytes refused (%u of %u bytes in use).",
                 size, sFillLevel, sCapacity);
   return result;
}

U32 FrameAllocator::getFillLevel()
{
   return sFillLevel;
}

void FrameAllocator::setFillLevel(U32 level)
{
   sFillLevel = level < sCapacity ? level : sCapacity;
}

U32 FrameAllocator::getCapacity()
{
   return sCapacity;
}
