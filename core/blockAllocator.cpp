// blockAllocator.cpp -- fixed-size heap blocks carved by bumping and freed all together.
#include "core/blockAllocator.h"

#include "core/outOfMemory.h"
#include "platform/platformMemory.h"


// Keeps a singly linked chain of heap blocks whose head serves requests by advancing its used
// count. The inline path in the header tries that first; allocSlow takes what does not fit, and
// freeBlocks walks the chain to release it. Data starts right behind the block header, hence the
// size check here.
static_assert(sizeof(BlockAllocator::Block) % 8 == 0, "block data must start 8-byte aligned");

BlockAllocator::BlockAllocator(U32 blockSize)
   : mBlockSize(U32(roundUp(blockSize < kAlign ? kAlign : blockSize)))
{
   mHead = newBlock(mBlockSize);
}

BlockAllocator::~BlockAllocator()
{
   freeBlocks();
}

BlockAllocator::Block* BlockAllocator::newBlock(U32 size)
{
   U64 bytes = sizeof(Block) + U64(size);
   Block* block = static_cast<Block*>(Platform::malloc(dsize_t(bytes)));
   if (!block)
      outOfMemory("BlockAllocator", bytes);
   block->next = nullptr;
   block->size = size;
   block->used = 0;
   return block;
}

void* BlockAllocator::allocSlow(U32 size)
{
   U64 rounded = roundUp(size);
   // 0xFFFFFFF8 is the largest multiple of 8 a U32 holds; beyond it the casts to U32 below would
   // wrap to a tiny size.
   if (rounded > 0xFFFFFFF8u)
      outOfMemory("BlockAllocator", size);
   if (rounded > mBlockSize)
   {
      // A block of its own, kept behind the head so the head keeps serving
      // small requests.
      Block* own = newBlock(U32(rounded));
      // Marked full so that no later piece is carved from it, even when it becomes the head.
      own->used = own->size;
      if (mHead)
      {
         own->next = mHead->next;
         mHead->next = own;
      }
      else
         mHead = own;
      return own->data();
   }
   if (!mHead || mHead->used + rounded > mHead->size)
   {
      Block* block = newBlock(mBlockSize);
      block->next = mHead;
      mHead = block;
   }
   void* result = mHead->data() + mHead->used;
   mHead->used += U32(rounded);
   return result;
}

void BlockAllocator::freeBlocks()
{
   while (mHead)
   {
      Block* next = mHead->next;
      Platform::free(mHead);
      mHead = next;
   }
}

U32 BlockAllocator::getBlockCount() const
{
   U32 count = 0;
   for (Block* b = mHead; b; b = b->next)
      count++;
   return count;
}
