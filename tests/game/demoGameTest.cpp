// demoGameTest.cpp -- the frame's elapsed-time step: capping, scaling, the game clock, Sim time and the fixed ticks.
#include "game/demoGame.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "platform/platformTime.h"
#include "platform/tickable.h"

#include <gtest/gtest.h>

namespace
{
   class CountingTickable : public ITickable
   {
   public:
      U32 steps = 0;
      void blendBetweenTicks(F32) override {}
      void stepFixedTick() override { steps++; }
      void advanceFrameTime(F32) override {}
   };

   class DemoGameFrameTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         Con::init();
         registerFrameVariables();
         setFrame("0", "1");
         if (!Sim::isInitialized())
            Sim::init();
         ITickable::resetTickClock();
      }
      void TearDown() override
      {
         setFrame("0", "1");
         Sim::shutdown();
      }

      static void setFrame(const char* advance, const char* scale)
      {
         Con::setVariable("timeAdvance", advance);
         Con::setVariable("timeScale", scale);
      }

      static void elapse(DemoGame& game, U32 ms)
      {
         ElapsedTimeEvent event;
         event.elapsedTime = ms;
         game.onElapsedTime(&event);
      }
   };
}

TEST_F(DemoGameFrameTest, ScaledDeltaFollowsAdvanceAndScale)
{
   struct Case
   {
      const char* advance;
      const char* scale;
      U32 elapsed;
      U32 expected;
   };
   const Case cases[] = {
      { "0", "1", 10, 10 },
      { "0", "0.5", 101, 50 },             // toward zero
      { "0", "2", 1024, 2048 },
      { "32", "1", 5, 32 },                // timeAdvance replaces the measured time
      { "32", "7", 0, 32 },
      { "-5", "1", 40, 40 },               // a negative advance counts as not set
      { "0", "-1", 100, 0 },               // a negative scale stops time instead of wrapping
      { "0", "0", 100, 0 },
      { "0", "1e10", 1024, 2147483647u },  // saturates
   };
   for (const Case& c : cases)
   {
      setFrame(c.advance, c.scale);
      EXPECT_EQ(DemoGame::scaledDelta(c.elapsed), c.expected)
         << "advance " << c.advance << " scale " << c.scale << " elapsed " << c.elapsed;
   }
}

TEST_F(DemoGameFrameTest, LongStallIsCappedAndClocksAdvanceApart)
{
   DemoGame game;
   CountingTickable tickable;
   U32 clock = Platform::getGameClock();
   U32 simTime = Sim::getCurrentTime();

   elapse(game, 5000);
   EXPECT_EQ(Platform::getGameClock() - clock, 1024u);
   EXPECT_EQ(Sim::getCurrentTime() - simTime, 1024u);
   EXPECT_EQ(tickable.steps, 32u);

   // A fixed advance drives Sim time and the ticks; the game clock keeps the
   // real (capped) time, and $Sim::Time shows it in seconds.
   setFrame("32", "1");
   clock = Platform::getGameClock();
   simTime = Sim::getCurrentTime();
   elapse(game, 7);
   elapse(game, 2000);
   EXPECT_EQ(Platform::getGameClock() - clock, 7u + 1024u);
   EXPECT_EQ(Sim::getCurrentTime() - simTime, 64u);
   EXPECT_EQ(tickable.steps, 34u);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("Sim::Time"), F32(Platform::getGameClock()) / 1000.0f);

   // A negative scale no longer throws Sim time into the far future.
   setFrame("0", "-2");
   simTime = Sim::getCurrentTime();
   elapse(game, 100);
   EXPECT_EQ(Sim::getCurrentTime(), simTime);
}

TEST_F(DemoGameFrameTest, QuitEndsTheLoopAfterTheFrame)
{
   DemoGame game;
   EXPECT_TRUE(game.isRunning());
   QuitRequestEvent quit;
   game.dispatchEvent(&quit);
   EXPECT_FALSE(game.isRunning());
}
