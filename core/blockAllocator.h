// blockAllocator.h -- fixed-size heap blocks carved by bumping and freed all together.
#pragma once

#include "platform/types.h"

/// Hands out small pieces of memory from a chain of heap blocks of one size;
/// pieces are never freed one by one, only the whole chain at once
/// (freeBlocks or destruction).  Pointers handed out stay valid until then.
///
/// Every piece is aligned to 8 bytes (so records holding pointers or 64-bit
/// numbers may live in it); pieces follow each other within a block, each
/// taking its size rounded up to a multiple of 8.
///
/// A request larger than the block size gets a heap block of its own, linked
/// behind the current block so that small requests keep filling the current
/// one; nothing is ever written past a block.
///
/// Not locked: an allocator belongs to one thread.
class BlockAllocator
{
public:
   /// The first block (blockSize bytes, at least 8) is allocated at once.
   explicit BlockAllocator(U32 blockSize);
   ~BlockAllocator();
   BlockAllocator(const BlockAllocator&) = delete;
   BlockAllocator& operator=(const BlockAllocator&) = delete;

   /// size bytes, uninitialised, 8-byte aligned; never null (heap exhaustion
   /// ends the process).  A request that does not fit the rest of the current
   /// block starts a new block and leaves that rest unused.
   void* alloc(U32 size)
   {
      // A piece that fits the current block is a bump; everything else
      // (a new block, an oversized piece) goes out of line.
      if (void* result = allocInBlock(size))
         return result;
      return allocSlow(size);
   }
   /// alloc while the piece fits the current block; null when it would
   /// take a new one (a caller's path with no calls in it).
   void* allocInBlock(U32 size)
   {
      U64 rounded = roundUp(size);
      if (!mHead || mHead->size - mHead->used < rounded)
         return nullptr;
      void* result = mHead->data() + mHead->used;
      mHead->used += U32(rounded);
      return result;
   }

   /// Frees every block; pointers handed out become invalid.  The allocator
   /// stays usable (the next alloc starts a new block).
   void freeBlocks();

   U32 getBlockSize() const { return mBlockSize; }
   /// Number of heap blocks held (oversized pieces included).
   U32 getBlockCount() const;

   /// One heap block: this header followed by its data.
   struct Block
   {
      Block* next;   ///< older block
      U32    size;   ///< bytes of data
      U32    used;   ///< bytes handed out
      U8* data() { return reinterpret_cast<U8*>(this + 1); }
   };

private:
   static constexpr U32 kAlign = 8;
   static U64 roundUp(U64 size) { return (size + kAlign - 1) & ~U64(kAlign - 1); }

   Block* newBlock(U32 size);
   void* allocSlow(U32 size);

   Block* mHead = nullptr;
   U32    mBlockSize;
};
