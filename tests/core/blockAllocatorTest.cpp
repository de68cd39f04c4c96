// blockAllocatorTest.cpp -- carving, block changes, oversized requests and freeing of block allocators.
#include "core/blockAllocator.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(BlockAllocator, PiecesFollowEachOtherAlignedToEight)
{
   BlockAllocator blocks(64);
   EXPECT_EQ(blocks.getBlockCount(), 1u);
   U8* a = static_cast<U8*>(blocks.alloc(1));
   U8* b = static_cast<U8*>(blocks.alloc(12));
   U8* c = static_cast<U8*>(blocks.alloc(8));
   EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
   EXPECT_EQ(b - a, 8);
   EXPECT_EQ(c - b, 16);
}

TEST(BlockAllocator, RequestThatDoesNotFitStartsANewBlock)
{
   BlockAllocator blocks(64);
   U8* first = static_cast<U8*>(blocks.alloc(40));
   EXPECT_EQ(blocks.allocInBlock(32), nullptr);   // 24 bytes left: nothing taken
   EXPECT_EQ(static_cast<U8*>(blocks.allocInBlock(8)), first + 40);
   U8* second = static_cast<U8*>(blocks.alloc(32));   // 16 bytes left: new block
   EXPECT_EQ(blocks.getBlockCount(), 2u);
   EXPECT_FALSE(second > first && second < first + 64);
   std::memset(first, 1, 40);
   std::memset(second, 2, 32);
   EXPECT_EQ(first[39], 1);
   // Pieces fill the new block exactly to its end.
   U8* third = static_cast<U8*>(blocks.alloc(32));
   EXPECT_EQ(third - second, 32);
   EXPECT_EQ(blocks.getBlockCount(), 2u);
}

TEST(BlockAllocator, OversizedRequestGetsItsOwnBlock)
{
   BlockAllocator blocks(64);
   U8* small = static_cast<U8*>(blocks.alloc(8));
   U8* big = static_cast<U8*>(blocks.alloc(1000));
   ASSERT_NE(big, nullptr);
   std::memset(big, 0x5A, 1000);   // the whole piece is ours (ASan checks)
   EXPECT_EQ(blocks.getBlockCount(), 2u);
   // The current block keeps serving small requests.
   U8* next = static_cast<U8*>(blocks.alloc(8));
   EXPECT_EQ(next - small, 8);
   EXPECT_EQ(big[999], 0x5A);
}

TEST(BlockAllocator, FreeBlocksReleasesEverythingAndStaysUsable)
{
   BlockAllocator blocks(32);
   for (int i = 0; i < 10; i++)
      blocks.alloc(24);
   EXPECT_EQ(blocks.getBlockCount(), 10u);
   blocks.freeBlocks();
   EXPECT_EQ(blocks.getBlockCount(), 0u);
   void* again = blocks.alloc(16);
   EXPECT_NE(again, nullptr);
   EXPECT_EQ(blocks.getBlockCount(), 1u);
   blocks.freeBlocks();
   std::memset(blocks.alloc(100), 0, 100);   // oversized as the first request
   EXPECT_EQ(blocks.getBlockCount(), 1u);
   blocks.alloc(8);
   EXPECT_EQ(blocks.getBlockCount(), 2u);
}

TEST(BlockAllocator, PieceAtTheRestOfTheBlockStaysInIt)
{
   // 40 of 64 bytes used: a request whose rounded size is the 24 bytes left
   // ends the block; one that rounds to 32 starts a new one.
   struct Case
   {
      U32 size;
      bool sameBlock;
   };
   for (Case c : {Case{24, true}, Case{17, true}, Case{25, false}, Case{32, false}})
   {
      BlockAllocator blocks(64);
      U8* first = static_cast<U8*>(blocks.alloc(40));
      U8* piece = static_cast<U8*>(blocks.alloc(c.size));
      EXPECT_EQ(piece == first + 40, c.sameBlock) << c.size;
      EXPECT_EQ(blocks.getBlockCount(), c.sameBlock ? 1u : 2u) << c.size;
      std::memset(piece, 0, c.size);   // within its block (ASan checks)
   }
}
