// freeListPool.h -- fixed-size elements recycled through a free list over a block allocator.
#pragma once

#include "core/blockAllocator.h"
#include "platform/types.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A freed element is marked unusable until it is handed out again, so the
// address checker reports a use after free of a pooled element too.
#define FREE_LIST_POOL_HIDE(element, size) ASAN_POISON_MEMORY_REGION(element, size)
#define FREE_LIST_POOL_SHOW(element, size) ASAN_UNPOISON_MEMORY_REGION(element, size)
#else
#define FREE_LIST_POOL_HIDE(element, size) ((void)0)
#define FREE_LIST_POOL_SHOW(element, size) ((void)0)
#endif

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
         FREE_LIST_POOL_SHOW(slot, SlotSize);
         mFreeHead = slot->next;
         return slot;
      }
      return mBlocks.alloc(SlotSize);
   }
   /// alloc when it needs no new block; null otherwise (nothing changes).
   void* allocInBlock()
   {
      if (mFreeHead)
         return alloc();
      void* result = mBlocks.allocInBlock(SlotSize);
      if (result)
         mInUse++;
      return result;
   }

   /// Returns an element from alloc to the pool; null is ignored.  Freeing the
   /// last element in use releases all memory of the pool.
   void free(void* element)
   {
      if (!element || mInUse == 0)
         return;
      if (--mInUse == 0)
         return releaseAll();
      FreeSlot* slot = static_cast<FreeSlot*>(element);
      slot->next = mFreeHead;
      mFreeHead = slot;
      FREE_LIST_POOL_HIDE(slot, SlotSize);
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
         return releaseAll();
      mInUse -= count;
      chain(last, mFreeHead);
      mFreeHead = static_cast<FreeSlot*>(first);
#if defined(__SANITIZE_ADDRESS__)
      FreeSlot* slot = mFreeHead;
      for (U32 i = 0; i < count; i++)
      {
         FreeSlot* next = slot->next;
         FREE_LIST_POOL_HIDE(slot, SlotSize);
         slot = next;
      }
#endif
   }

   U32 getInUseCount() const { return mInUse; }
   U32 getBlockCount() const { return mBlocks.getBlockCount(); }

private:
   struct FreeSlot
   {
      FreeSlot* next;
   };
   /// Nothing is in use any more: every block goes.
   void releaseAll()
   {
      mInUse = 0;
      mBlocks.freeBlocks();
      mFreeHead = nullptr;
   }

   static constexpr U32 SlotSize = U32((getMax<dsize_t>(ElementSize, sizeof(FreeSlot)) + 7) & ~dsize_t(7));

   BlockAllocator mBlocks;
   U32            mInUse = 0;
   FreeSlot*      mFreeHead = nullptr;
};
