// timeManager.cpp -- the per-frame elapsed-time event, the game clock and the frame-pacing preferences.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformTime.h"

namespace
{
   PerformanceTimer gTimer;
   U32 gGameClock = 0;
   bool gInBackground = false;

   /// Script-bound preferences (see GameInterface::registerPrefs).
   S32 gBackgroundSleepTime = 25;
   S32 gTimeManagerProcessInterval = 0;
}

void GameInterface::registerPrefs()
{
   Con::addVariable("Pref::backgroundSleepTime", TypeS32, &gBackgroundSleepTime);
   Con::addVariable("Pref::timeManagerProcessInterval", TypeS32, &gTimeManagerProcessInterval);
}

S32 GameInterface::getBackgroundSleepTime()
{
   return gBackgroundSleepTime;
}

namespace Platform
{
   U32 getGameClock()
   {
      return gGameClock;
   }

   void advanceGameClock(U32 ms)
   {
      gGameClock += ms;
   }

   void setInBackground(bool background)
   {
      gInBackground = background;
   }

   bool isInBackground()
   {
      return gInBackground;
   }

   void restartFrameTimer()
   {
      gTimer = PerformanceTimer();
   }

   void waitForNextTick()
   {
      // A negative preference would otherwise read as a wait of weeks.
      S32 preferred = gInBackground ? gBackgroundSleepTime : gTimeManagerProcessInterval;
      U32 interval = preferred > 0 ? U32(preferred) : 0;

      U32 elapsed = gTimer.elapsedMilliseconds();
      if (elapsed < interval)
         waitForInputOrTimeout(interval - elapsed);

      ElapsedTimeEvent event;
      event.elapsedTime = gTimer.elapsedMilliseconds();
      gTimer.restart();
      if (Game)
         Game->queueEvent(&event);
   }
}
