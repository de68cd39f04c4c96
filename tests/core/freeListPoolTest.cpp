// freeListPoolTest.cpp -- recycling and release of fixed-size pool elements.
#include "core/freeListPool.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(FreeListPool, FreedElementIsHandedOutNext)
{
   FreeListPool<24> pool(4);
   void* a = pool.alloc();
   void* b = pool.alloc();
   void* c = pool.alloc();
   EXPECT_EQ(static_cast<U8*>(b) - static_cast<U8*>(a), 24);
   std::memset(c, 0xEE, 24);
   pool.free(b);
   pool.free(a);
   EXPECT_EQ(pool.getInUseCount(), 1u);
   EXPECT_EQ(pool.alloc(), a);   // last freed, first reused
   EXPECT_EQ(pool.alloc(), b);
   EXPECT_EQ(pool.getInUseCount(), 3u);
   pool.free(nullptr);
   EXPECT_EQ(pool.getInUseCount(), 3u);
}

TEST(FreeListPool, FreeingTheLastElementReleasesEverything)
{
   FreeListPool<2> pool(2);   // elements smaller than a link still hold one
   void* elements[7];
   for (void*& e : elements)
   {
      e = pool.alloc();
      std::memset(e, 1, 2);
   }
   EXPECT_EQ(reinterpret_cast<uintptr_t>(elements[1]) % 8, 0u);
   EXPECT_EQ(pool.getBlockCount(), 4u);
   for (void* e : elements)
      pool.free(e);
   EXPECT_EQ(pool.getInUseCount(), 0u);
   EXPECT_EQ(pool.getBlockCount(), 0u);
   pool.free(elements[0]);   // a stray free of an empty pool changes nothing
   EXPECT_EQ(pool.getInUseCount(), 0u);

   void* fresh = pool.alloc();   // no stale free-list entry: a fresh block
   EXPECT_NE(fresh, nullptr);
   EXPECT_EQ(pool.getBlockCount(), 1u);
   EXPECT_EQ(pool.getInUseCount(), 1u);
}

// Elements freed together as a chain are in the pool as if freed one by one
// from the last to the first; a chain holding every element in use
// releases everything.
TEST(FreeListPool, ChainFreesAsOneByOne)
{
   FreeListPool<24> pool(4);
   void* e[5];
   for (void*& element : e)
      element = pool.alloc();
   FreeListPool<24>::chain(e[1], e[3]);
   FreeListPool<24>::chain(e[3], e[2]);
   FreeListPool<24>::chain(e[2], nullptr);
   pool.freeChain(e[1], e[2], 3);
   EXPECT_EQ(pool.getInUseCount(), 2u);
   EXPECT_EQ(pool.alloc(), e[1]);
   EXPECT_EQ(pool.alloc(), e[3]);
   EXPECT_EQ(pool.alloc(), e[2]);
   EXPECT_EQ(pool.getInUseCount(), 5u);

   FreeListPool<24> small(2);
   void* a = small.alloc();
   void* b = small.alloc();
   void* c = small.alloc();
   EXPECT_EQ(small.getBlockCount(), 2u);
   FreeListPool<24>::chain(c, a);
   FreeListPool<24>::chain(a, b);
   FreeListPool<24>::chain(b, nullptr);
   small.freeChain(c, b, 3);
   EXPECT_EQ(small.getInUseCount(), 0u);
   EXPECT_EQ(small.getBlockCount(), 0u);
   small.freeChain(c, b, 3);   // a stray chain on an empty pool changes nothing
   EXPECT_EQ(small.getInUseCount(), 0u);
}

#if defined(__SANITIZE_ADDRESS__)
// A pooled element written after it went back to the pool is caught like a
// heap block's use after free, whether it was freed alone or in a chain.
TEST(FreeListPoolDeathTest, WritingAFreedElementIsReported)
{
   auto writeAfterFree = [](bool asChain) {
      FreeListPool<24> pool(4);
      void* kept = pool.alloc();
      void* freed = pool.alloc();
      if (asChain)
      {
         FreeListPool<24>::chain(freed, nullptr);
         pool.freeChain(freed, freed, 1);
      }
      else
         pool.free(freed);
      static_cast<volatile char*>(freed)[12] = 1;
      pool.free(kept);
   };
   EXPECT_DEATH(writeAfterFree(false), "use-after-poison");
   EXPECT_DEATH(writeAfterFree(true), "use-after-poison");
}
#endif
