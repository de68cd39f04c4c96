// timeManagerTest.cpp -- the per-frame elapsed-time event, the game clock and the calendar.
#include "console/consoleCapture.h"
#include "platform/platformTime.h"
#include "support/eventRecorder.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(TimeManager, EveryStepQueuesTheTimeSinceTheLastOne)
{
   EventRecorder game;
   U32 start = Platform::systemMilliseconds();
   Platform::waitForNextTick();   // starts a fresh measurement
   game.dispatchQueuedEvents();
   game.records.clear();

   U32 total = 0;
   for (int i = 0; i < 5; i++)
   {
      Platform::sleepMilliseconds(20);
      Platform::waitForNextTick();
   }
   game.dispatchQueuedEvents();
   U32 wall = Platform::systemMilliseconds() - start;

   ASSERT_EQ(game.records.size(), 5u);
   for (const EventRecorder::Record& r : game.records)
   {
      ASSERT_EQ(r.type(), ElapsedTimeEventType);
      ASSERT_EQ(r.size(), 8);
      EXPECT_GE(r.as<ElapsedTimeEvent>().elapsedTime, 19u);
      total += r.as<ElapsedTimeEvent>().elapsedTime;
   }
   // The steps never add up to more than the wall time around them (a busy
   // machine may add time outside the measured span, so no lower bound here
   // beyond the per-step one).
   EXPECT_LE(total, wall + 1);
}

TEST(TimeManager, GameClockSumsAndWraps)
{
   U32 before = Platform::getGameClock();
   Platform::advanceGameClock(1024);
   EXPECT_EQ(Platform::getGameClock(), before + 1024);
   Platform::advanceGameClock(0xFFFFFFFFu);
   EXPECT_EQ(Platform::getGameClock(), before + 1023);
}

TEST(TimeManager, CalendarMatchesTheSystemClock)
{
   std::time_t now = std::time(nullptr);
   CalendarTime c;
   Platform::localCalendarTime(&c);
   std::tm local;
   localtime_r(&now, &local);
   EXPECT_EQ(c.year, local.tm_year);
   EXPECT_EQ(c.yearday, local.tm_yday);
   EXPECT_LE(c.month, 11);
   EXPECT_GE(c.monthday, 1);
   U32 seconds = Platform::calendarSeconds();
   EXPECT_GE(seconds, U32(now));
   EXPECT_LE(seconds - U32(now), 2u);
}

TEST(TimeManager, BackgroundFramesWaitForTheSleepPreference)
{
   ConsoleCapture console;
   EXPECT_STREQ(Con::getVariable("Pref::backgroundSleepTime"), "25");
   EXPECT_STREQ(Con::getVariable("Pref::timeManagerProcessInterval"), "0");

   EventRecorder game;
   struct Case
   {
      bool background;
      const char* backgroundSleep;
      const char* interval;
      U32 atLeast;
   } cases[] = {
      {true, "300", "0", 300},
      {false, "300", "15", 15},
      {true, "-5", "0", 0},   // negative waits count as no wait
      {false, "300", "0", 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.atLeast);
      Con::setVariable("Pref::backgroundSleepTime", c.backgroundSleep);
      Con::setVariable("Pref::timeManagerProcessInterval", c.interval);
      Platform::setInBackground(c.background);
      Platform::waitForNextTick();
      // The wait counts from the frame timer's last restart: restarted after
      // start, a busy machine's delay between the two calls cannot shorten
      // what the test sees.
      U32 start = Platform::systemMilliseconds();
      Platform::restartFrameTimer();
      Platform::waitForNextTick();
      U32 took = Platform::systemMilliseconds() - start;
      EXPECT_GE(took + 1, c.atLeast);
      if (c.atLeast == 0)
      {
         EXPECT_LT(took, 250u);   // far below the 300 ms a wait would take
      }
   }
   EXPECT_EQ(GameInterface::getBackgroundSleepTime(), 300);
   Platform::setInBackground(false);
   Con::setVariable("Pref::backgroundSleepTime", "25");
   Con::setVariable("Pref::timeManagerProcessInterval", "0");
}
