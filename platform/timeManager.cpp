// timeManager.cpp -- the per-frame elapsed-time event, the game clock and the frame-pacing preferences.
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformTime.h"

namespace
{
   PerformanceTimer gTimer;
   U32 gGameClock = 0;
   bool gInBackground = false;
}

S32 GameInterface::smBackgroundSleepTime = 25;
// Zero means no pacing in the foreground: waitForNextTick then posts its event without waiting.
S32 GameInterface::smTimeManagerProcessInterval = 0;

S32 GameInterface::getBackgroundSleepTime()
{
   return smBackgroundSleepTime;
}

namespace Platform
{
   U32 getGameClock()
   {
      return gGameClock;
   }

   void advanceGameClock(U32 ms)
   {
      // Unsigned milliseconds wrap to 0 after about 49.7 days, so compare two readings by their
      // difference.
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
      S32 preferred = gInBackground ? GameInterface::smBackgroundSleepTime : GameInterface::smTimeManagerProcessInterval;
      U32 interval = preferred > 0 ? U32(preferred) : 0;

      U32 elapsed = gTimer.elapsedMilliseconds();
      // Only the rest of the interval is waited for: 25 ms with 10 already gone asks for 15. The
      // test also keeps the unsigned subtraction from wrapping after a slow frame.
      if (elapsed < interval)
         waitForInputOrTimeout(interval - elapsed);

      ElapsedTimeEvent event;
      // Read again because the wait itself took time; the value from before it would leave that
      // out of the frame.
      event.elapsedTime = gTimer.elapsedMilliseconds();
      gTimer.restart();
      if (Game)
         Game->queueEvent(&event);
   }
}
