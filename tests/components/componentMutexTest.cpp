// componentMutexTest.cpp -- the component lock: recursion on one thread, exclusion between threads, interface caches in order.
#include "components/componentMutex.h"
#include "components/simComponent.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

TEST(ComponentMutex, RecursiveOnOneThreadExclusiveBetweenThreads)
{
   ComponentMutex mutex;
   // Plain counters under the lock: any overlap between the threads loses increments.
   U32 counter = 0, insideNow = 0, mostInside = 0;
   auto work = [&] {
      for (U32 i = 0; i < 20000; i++)
      {
         std::lock_guard<ComponentMutex> outer(mutex);
         std::lock_guard<ComponentMutex> inner(mutex);   // taken again by its owner
         insideNow++;
         mostInside = insideNow > mostInside ? insideNow : mostInside;
         counter++;
         insideNow--;
      }
   };
   std::vector<std::thread> threads;
   for (U32 t = 0; t < 4; t++)
      threads.emplace_back(work);
   for (std::thread& thread : threads)
      thread.join();
   EXPECT_EQ(counter, 80000u);
   EXPECT_EQ(mostInside, 1u);
   // Released by the last unlock of each thread: free for this one.
   std::lock_guard<ComponentMutex> again(mutex);
}

TEST(ComponentInterfaceCache, InterfacesLeaveEveryCacheAndTheOthersKeepTheirOrder)
{
   // The first entry lives inside the cache and the others in a block: taking
   // entries out at the front, the middle and the end keeps the others' order.
   std::vector<std::unique_ptr<ComponentInterface>> interfaces;   // outlives the caches below
   for (U32 i = 0; i < 4; i++)
      interfaces.push_back(std::make_unique<ComponentInterface>());
   ComponentInterface* a = interfaces[0].get();
   ComponentInterface* b = interfaces[1].get();
   ComponentInterface* c = interfaces[2].get();
   ComponentInterface* d = interfaces[3].get();
   ComponentInterfaceCache cache, other;
   const char* names[] = { "a", "b", "c", "d" };
   for (U32 i = 0; i < 4; i++)
      ASSERT_TRUE(cache.add("t", names[i], nullptr, interfaces[i].get()));
   ASSERT_TRUE(cache.add("t", "a again", nullptr, a));   // one interface under two names
   ASSERT_TRUE(other.add("t", "d", nullptr, d));

   struct Step
   {
      U32 leaving;
      std::vector<ComponentInterface*> left;
   };
   const Step steps[] = {
      { 0, { b, c, d } },
      { 2, { b, d } },
      { 3, { b } },
   };
   for (const Step& step : steps)
   {
      interfaces[step.leaving].reset();
      ComponentInterfaceCache::InterfaceList found;
      EXPECT_EQ(cache.enumerate(&found, nullptr, nullptr, nullptr, false), U32(step.left.size()));
      EXPECT_EQ(std::vector<ComponentInterface*>(found.begin(), found.end()), step.left);
   }
   EXPECT_EQ(other.size(), 0u);
   // b outlives both caches: their destruction must leave it listing neither
   // (its own destruction would reach them otherwise).
}
