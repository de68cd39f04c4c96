// zeroedAllocatorTest.cpp -- tables from ZeroedAllocator start all zero and are writable, small or large.
#include "core/zeroedAllocator.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ZeroedAllocator, TablesStartZeroAndTakeWrites)
{
   // Below and above the size that maps pages apart from the heap.
   for (std::size_t count : { std::size_t(0), std::size_t(1000), std::size_t(1) << 20 })
   {
      for (int round = 0; round < 2; round++)   // the second round may reuse what the first freed
      {
         std::vector<U32, ZeroedAllocator<U32>> table(count);
         ASSERT_EQ(table.size(), count);
         for (std::size_t i = 0; i < count; i += 997)
         {
            EXPECT_EQ(table[i], 0u) << count << " at " << i;
            table[i] = U32(i + 1);
         }
         if (count)
         {
            EXPECT_EQ(table[count - 1], 0u);
         }
      }
   }
}
