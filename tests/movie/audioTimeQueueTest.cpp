// audioTimeQueueTest.cpp -- the movie's sound clock: played buffers, the place in the queue, restarts, recycled names, two threads.
#include "movie/audioTimeQueue.h"

#include <gtest/gtest.h>

#include <thread>

TEST(AudioTimeQueue, PlayedBuffersAndThePlaceInTheQueueMoveTheClock)
{
   // Mono 22050 Hz: a buffer of n values lasts n / 22050 seconds.
   const F64 a = 4096.0 / 22050.0;
   const F64 b = 1000.0 / 22050.0;
   AudioTimeQueue queue;
   queue.restart(2.0);
   queue.push(10, a);
   queue.push(11, b);
   queue.push(12, a);
   EXPECT_DOUBLE_EQ(queue.clockAt(0.0), 2.0);
   EXPECT_DOUBLE_EQ(queue.clockAt(-1.0), 2.0);
   EXPECT_NEAR(queue.clockAt(a + 0.01), 2.0 + a + 0.01, 1e-12);
   EXPECT_NEAR(queue.clockAt(100.0), 2.0 + a + b + a, 1e-12);   // past the queue: all of it

   // Taking 11 off means 10 went before it; the place is then counted from 12.
   EXPECT_NEAR(queue.played(11), a + b, 1e-12);
   EXPECT_EQ(queue.size(), 1u);
   EXPECT_NEAR(queue.getClock(), 2.0 + a + b, 1e-12);
   EXPECT_NEAR(queue.clockAt(0.05), 2.0 + a + b + 0.05, 1e-12);
   EXPECT_DOUBLE_EQ(queue.played(99), 0.0);   // never queued
   EXPECT_EQ(queue.size(), 1u);

   // Clearing forgets the buffers, not the clock.
   queue.clear();
   EXPECT_EQ(queue.size(), 0u);
   EXPECT_DOUBLE_EQ(queue.played(12), 0.0);
   EXPECT_NEAR(queue.clockAt(1.0), 2.0 + a + b, 1e-12);
}

TEST(AudioTimeQueue, AfterARestartTheOldSoundPlaysOutWithoutCounting)
{
   AudioTimeQueue queue;
   queue.push(1, 0.5);
   queue.push(2, 0.5);
   EXPECT_DOUBLE_EQ(queue.clockAt(0.75), 0.75);
   queue.restart(10.0);   // a seek: 1 and 2 are still on the source
   queue.push(3, 0.25);
   queue.push(1, 0.25);   // a recycled name behind the old one
   EXPECT_DOUBLE_EQ(queue.clockAt(0.75), 10.0);
   EXPECT_DOUBLE_EQ(queue.clockAt(1.1), 10.1);
   EXPECT_DOUBLE_EQ(queue.played(1), 0.0);   // the oldest 1 left: it did not count
   EXPECT_EQ(queue.size(), 3u);
   EXPECT_DOUBLE_EQ(queue.played(3), 0.25);
   EXPECT_DOUBLE_EQ(queue.getClock(), 10.25);
   EXPECT_DOUBLE_EQ(queue.played(1), 0.25);
   EXPECT_EQ(queue.size(), 0u);
   EXPECT_DOUBLE_EQ(queue.getClock(), 10.5);
}

TEST(AudioTimeQueue, TwoThreadsNeverCountABufferTwice)
{
   // The stream source reports played buffers on the decode thread while the
   // main thread reads the clock; each queued second is counted exactly once
   // and the clock read never goes back.
   constexpr U32 Count = 20000;
   AudioTimeQueue queue;
   for (U32 i = 1; i <= Count; i++)
      queue.push(i, 1.0);
   std::thread player([&queue] {
      for (U32 i = 1; i <= Count; i++)
         queue.played(i);
   });
   F64 last = 0.0;
   bool wentBack = false;
   while (queue.size() > 0)
   {
      const F64 now = queue.clockAt(0.5);
      wentBack = wentBack || now < last;
      last = now;
   }
   player.join();
   EXPECT_FALSE(wentBack);
   EXPECT_DOUBLE_EQ(queue.getClock(), F64(Count));
   EXPECT_EQ(queue.size(), 0u);
}
