// tickableTest.cpp -- fixed 32 ms ticks, blend fractions and frame time for registered tickables.
#include "platform/tickable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   /// Logs its calls as "s" (step), "b<fraction * 32>" and "f<ms>".
   class LoggingTickable : public ITickable
   {
   public:
      std::vector<std::string>* log;
      const char* name;

      LoggingTickable(std::vector<std::string>* sharedLog, const char* tag) : log(sharedLog), name(tag) {}

      void blendBetweenTicks(F32 fraction) override { add("b" + std::to_string(int(fraction * 32.0f + 0.5f))); }
      void stepFixedTick() override { add("s"); }
      void advanceFrameTime(F32 seconds) override { add("f" + std::to_string(int(seconds * 1000.0f + 0.5f))); }

   private:
      void add(const std::string& entry) { log->push_back(std::string(name) + entry); }
   };

   class TickableTest : public ::testing::Test
   {
   protected:
      void SetUp() override { ITickable::resetTickClock(); }
   };
}

TEST_F(TickableTest, TicksRunAheadAndBlendBack)
{
   std::vector<std::string> log;
   LoggingTickable t(&log, "");

   struct Step
   {
      U32 ms;
      bool ticked;
      std::vector<std::string> calls;
   } steps[] = {
      // 10 ms rounds up to the boundary 32: one tick at once, 22/32 of it ahead.
      {10, true, {"s", "b22", "f10"}},
      // Reaching 32 exactly: no tick, no blend back, fraction 0.
      {22, false, {"b0", "f22"}},
      // From a boundary to 100 -> 128: three ticks, no blend back first.
      {68, true, {"s", "s", "s", "b28", "f68"}},
      // Mid-tick with a tick due: blend back to 0 before stepping.
      {30, true, {"b0", "s", "b30", "f30"}},
      // 0 ms: nothing due, the same fraction again.
      {0, false, {"b30", "f0"}},
   };
   for (const Step& s : steps)
   {
      SCOPED_TRACE(s.ms);
      log.clear();
      EXPECT_EQ(ITickable::advanceAll(s.ms), s.ticked);
      EXPECT_EQ(log, s.calls);
   }
}

TEST_F(TickableTest, HundredMillisecondsFromZeroRunFourTicks)
{
   std::vector<std::string> log;
   LoggingTickable t(&log, "");
   EXPECT_TRUE(ITickable::advanceAll(100));
   EXPECT_EQ(log, (std::vector<std::string>{"s", "s", "s", "s", "b28", "f100"}));
}

TEST_F(TickableTest, ObjectsNotProcessingOnlyGetFrameTimeAndOrderIsKept)
{
   std::vector<std::string> log;
   LoggingTickable a(&log, "a"), b(&log, "b"), c(&log, "c");
   b.setProcessingTicks(false);
   EXPECT_FALSE(b.isProcessingTicks());

   ITickable::advanceAll(40);   // -> 64: two ticks
   EXPECT_EQ(log, (std::vector<std::string>{"as", "cs", "as", "cs", "ab24", "cb24", "af40", "bf40", "cf40"}));

   // Unregistered on destruction; the others keep their order.
   {
      LoggingTickable d(&log, "d");
      EXPECT_EQ(ITickable::getList().size(), 4u);
   }
   EXPECT_EQ(ITickable::getList().size(), 3u);
   EXPECT_EQ(ITickable::getList()[2], &c);
}
