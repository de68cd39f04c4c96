// audioTimeQueueTest.cpp -- the movie's sound clock: consuming played buffers, recycled names, and two threads at once.
#include "video/audioTimeQueue.h"

#include <gtest/gtest.h>

#include <thread>

TEST(AudioTimeQueue, ConsumingABufferCountsItAndEveryOlderOne)
{
   AudioTimeQueue queue;
   queue.push(1, 0.25);
   queue.push(2, 0.5);
   queue.push(3, 1.0);
   EXPECT_DOUBLE_EQ(queue.consume(2), 0.75);
   EXPECT_EQ(queue.size(), 1u);
   EXPECT_DOUBLE_EQ(queue.consume(2), 0.0);   // the same buffer still playing
   EXPECT_DOUBLE_EQ(queue.consume(7), 0.0);   // not queued
   EXPECT_DOUBLE_EQ(queue.consume(3), 1.0);
   EXPECT_EQ(queue.size(), 0u);

   // A recycled name: the newer entry is the one playing.
   queue.push(4, 0.1);
   queue.push(5, 0.2);
   queue.push(4, 0.4);
   EXPECT_NEAR(queue.consume(4), 0.7, 1e-12);
   queue.push(6, 0.3);
   queue.clear();
   EXPECT_DOUBLE_EQ(queue.consume(6), 0.0);
   EXPECT_EQ(queue.size(), 0u);
}

TEST(AudioTimeQueue, ClockAdvancesByConsumedDurations)
{
   // Mono 22050 Hz: a buffer of n values lasts n / 22050 seconds.
   AudioTimeQueue queue;
   queue.setClock(2.0);
   queue.push(10, 4096.0 / 22050.0);
   queue.push(11, 1000.0 / 22050.0);
   EXPECT_NEAR(queue.advanceClock(10), 2.0 + 4096.0 / 22050.0, 1e-12);
   EXPECT_NEAR(queue.advanceClock(11), 2.0 + 5096.0 / 22050.0, 1e-12);
   EXPECT_NEAR(queue.advanceClock(-1), 2.0 + 5096.0 / 22050.0, 1e-12);
   queue.clear();   // seeks clear the buffers, not the clock
   EXPECT_NEAR(queue.getClock(), 2.0 + 5096.0 / 22050.0, 1e-12);
}

TEST(AudioTimeQueue, TwoThreadsNeverCountABufferTwice)
{
   // The decode thread and the main thread both move the clock; each queued
   // second must be counted exactly once whatever the interleaving.
   constexpr U32 Count = 20000;
   AudioTimeQueue queue;
   for (U32 i = 1; i <= Count; i++)
      queue.push(i, 1.0);
   auto consumer = [&queue](U32 first) {
      for (U32 i = first; i <= Count; i += 2)
         queue.advanceClock(S32(i));
   };
   std::thread odd(consumer, 1);
   std::thread even(consumer, 2);
   odd.join();
   even.join();
   queue.advanceClock(S32(Count));   // whatever the last look-up was, the newest buffer is gone now
   EXPECT_DOUBLE_EQ(queue.getClock(), F64(Count));
   EXPECT_EQ(queue.size(), 0u);
}
