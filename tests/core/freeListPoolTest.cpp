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
