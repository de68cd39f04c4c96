// platformMemoryTest.cpp -- the large blocks: zero-page tables and filled arrays, small and large.
#include "platform/platformMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(PlatformMemory, BlocksOfEverySizeHoldWhatIsWrittenToTheirLastByte)
{
   // Below the large-page size, at it, and a size that is no whole number of
   // large pages (the block is mapped whole past its end).
   for (dsize_t size : { dsize_t(1), dsize_t(4096), dsize_t(1) << 20, (dsize_t(5) << 20) + 12345 })
   {
      U8* filled = static_cast<U8*>(Platform::allocateFilledBlock(size));
      ASSERT_NE(filled, nullptr) << size;
      std::memset(filled, 0xA5, size);
      EXPECT_EQ(filled[0], 0xA5);
      EXPECT_EQ(filled[size - 1], 0xA5);
      if (size >= (dsize_t(1) << 20))
      {
         EXPECT_EQ(uintptr_t(filled) % (dsize_t(2) << 20), 0u) << "a large block starts on a large page";
      }
      Platform::freeFilledBlock(filled, size);

      U8* zeroed = static_cast<U8*>(Platform::allocateZeroPages(size));
      ASSERT_NE(zeroed, nullptr) << size;
      EXPECT_EQ(zeroed[0], 0);
      EXPECT_EQ(zeroed[size - 1], 0);
      zeroed[size - 1] = 1;
      Platform::freeZeroPages(zeroed, size);
   }
   Platform::freeFilledBlock(nullptr, 1 << 20);
   Platform::freeZeroPages(nullptr, 1 << 20);
}
