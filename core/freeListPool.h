// freeListPool.h -- fixed-size elements recycled through a free list over a block allocator.
#pragma once

#include "core/blockAllocator.h"
#include "platform/types.h"

/// Hands out raw elements of ElementSize bytes (8-byte aligned, uninitialised;
/// construct in place if needed).  A freed element goes to the head of the
/// free list (its first word holds the link) and is the next one handed out.
/// When the last element in use is freed, every block is released and the
/// free list emptied; the next alloc starts a fresh block.
///
/// Not locked: a pool belongs to one thread.
template <U32 ElementSize>
class FreeListPool
{
public:
   /// Each block holds elementsPerBlock elements (at least 1).
   explicit FreeListPool(U32 elementsPerBlock = 64)
      : mBlocks((elementsPerBlock ? elementsPerBlock : 1) * SlotSize)
   {
   }
   FreeListPool(const FreeListPool&) = delete;
   FreeListPool& operator=(const FreeListPool&) = delete;

   void* alloc()
   {
      mInUse++;
      if (mFreeHead)
      {
         FreeSlot* slot = mFreeHead;
         mFreeHead = slot->next;
         return slot;
      }
      return mBlocks.alloc(SlotSize);
   }

   /// Returns an element from alloc to the pool; null is ignored.  Freeing the
   /// last element in use releases all memory of the pool.
   void free(void* element)
   {
      if (!element || mInUse == 0)
         return;
      if (--mInUse == 0)
      {
         mBlocks.freeBlocks();
         mFreeHead = nullptr;
         return;
      }
      FreeSlot* slot = static_cast<FreeSlot*>(element);
      slot->next = mFreeHead;
      mFreeHead = slot;
   }

   /// Links element to next for freeChain (writes over element's first word).
   static void chain(void* element, void* next)
   {
      static_cast<FreeSlot*>(element)->next = static_cast<FreeSlot*>(next);
   }
   /// Frees count elements at once, linked by chain from first to last (a
   /// container's nodes as it goes): the same as freeing each from last to
   /// first, without a step per element.
   void freeChain(void* first, void* last, U32 count)
   {
      if (!first || count == 0 || mInUse == 0)
         return;
      if (count >= mInUse)
      {
         mInUse = 0;
         mBlocks.freeBlocks();
         mFreeHead = nullptr;
         return;
      }
      mInUse -= count;
      chain(last, mFreeHead);
      mFreeHead = static_cast<FreeSlot*>(first);
   }

   U32 getInUseCount() const { return mInUse; }
   U32 getBlockCount() const { return mBlocks.getBlockCount(); }

private:
   struct FreeSlot
   {
      FreeSlot* next;
   };
   static constexpr U32 SlotSize = U32((getMax<dsize_t>(ElementSize, sizeof(FreeSlot)) + 7) & ~dsize_t(7));

   BlockAllocator mBlocks;
   U32            mInUse = 0;
   FreeSlot*      mFreeHead = nullptr;
};
