// frameAllocatorTest.cpp -- the frame allocator's bump rule, refusals and scoped scratch arrays.
#include "core/frameAllocator.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(FrameAllocator, BumpsInFourByteStepsAndReusesRestoredLevel)
{
   ASSERT_TRUE(FrameAllocator::isInitialized());
   EXPECT_EQ(FrameAllocator::getCapacity(), 3145728u);
   U32 saved = FrameAllocator::getFillLevel();

   U8* a = static_cast<U8*>(FrameAllocator::alloc(1));
   U8* b = static_cast<U8*>(FrameAllocator::alloc(1));
   ASSERT_NE(a, nullptr);
   // A request of one byte takes four, so the level stays a multiple of four for the next caller.
   EXPECT_EQ(b - a, 4);
   U8* c = static_cast<U8*>(FrameAllocator::alloc(16, 16));
   EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 16, 0u);

   FrameAllocator::setFillLevel(saved);
   // Restoring the level gives back everything allocated after it at once: the same address comes
   // out again, so b and c must not be used any more.
   EXPECT_EQ(FrameAllocator::alloc(1), a);
   FrameAllocator::setFillLevel(saved);
}

TEST(FrameAllocator, RequestBeyondCapacityIsRefusedWithoutMovingTheLevel)
{
   U32 saved = FrameAllocator::getFillLevel();
   U32 rest = FrameAllocator::getCapacity() - saved;

   EXPECT_EQ(FrameAllocator::alloc(rest + 1), nullptr);
   // Rounded up to a multiple of four, 0xFFFFFFFF wraps to 0 in 32 bits and would look like a
   // request that fits.
   EXPECT_EQ(FrameAllocator::alloc(0xFFFFFFFFu), nullptr);
   EXPECT_EQ(FrameAllocator::getFillLevel(), saved);

   // The exact remainder fits and is all writable; then nothing more does.
   U8* all = static_cast<U8*>(FrameAllocator::alloc(rest));
   ASSERT_NE(all, nullptr);
   std::memset(all, 0xAB, rest);
   EXPECT_EQ(FrameAllocator::getFillLevel(), FrameAllocator::getCapacity());
   EXPECT_EQ(FrameAllocator::alloc(1), nullptr);
   // A request for zero bytes succeeds even in a full frame, so null still means refusal.
   EXPECT_NE(FrameAllocator::alloc(0), nullptr);

   FrameAllocator::setFillLevel(saved);
}

TEST(FrameAllocator, ScratchRestoresLevelInScopeOrder)
{
   U32 saved = FrameAllocator::getFillLevel();
   {
      FrameScratch<char> text(10);
      ASSERT_TRUE(text.isFrameMemory());
      U32 afterText = FrameAllocator::getFillLevel();
      // At least, not exactly: ten characters are rounded up to twelve bytes.
      EXPECT_GE(afterText, saved + 10);
      {
         FrameScratch<F64> numbers(3);
         EXPECT_EQ(reinterpret_cast<uintptr_t>(numbers.get()) % alignof(F64), 0u);
         numbers[2] = 1.5;
         EXPECT_EQ(numbers.size(), 3u);
      }
      // The inner scratch returns the level to where it found it, not to saved, because text is
      // still in use.
      EXPECT_EQ(FrameAllocator::getFillLevel(), afterText);
   }
   EXPECT_EQ(FrameAllocator::getFillLevel(), saved);
}

TEST(FrameAllocator, ScratchTooBigForTheFrameComesFromTheHeap)
{
   U32 saved = FrameAllocator::getFillLevel();
   {
      // The argument counts elements: 3145728 of four bytes each need 12582912 bytes.
      FrameScratch<U32> huge(FrameAllocator::getCapacity());   // 4x the frame buffer
      ASSERT_NE(huge.get(), nullptr);
      EXPECT_FALSE(huge.isFrameMemory());
      huge[huge.size() - 1] = 7;
      EXPECT_EQ(FrameAllocator::getFillLevel(), saved);
      FrameScratch<U8> small(4);   // the frame is still free for others
      EXPECT_TRUE(small.isFrameMemory());
   }
   EXPECT_EQ(FrameAllocator::getFillLevel(), saved);
}
