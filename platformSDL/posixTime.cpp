// posixTime.cpp -- clocks over CLOCK_MONOTONIC, sleeping, waiting for window input, calendar time.
#include "platform/platformTime.h"

#include "platformSDL/quitSignals.h"
#include "platformSDL/sdlLibrary.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <poll.h>

namespace
{
   /// How long a wait with a window goes on before it looks for a quit signal.
   constexpr U32 SignalCheckMs = 50;

   bool readMonotonic(S64* nanoseconds)
   {
      timespec now;
      if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
         return false;
      *nanoseconds = S64(now.tv_sec) * 1000000000 + now.tv_nsec;
      return true;
   }
}

PerformanceTimer::PerformanceTimer()
   : mTickBase(0), mTickNow(0), mCounterBase(0), mCounterNow(0), mCounterFrequency(1000000000),
     mCarriedFraction(0), mNewFraction(0), mCounterUsable(false)
{
   mCounterUsable = readMonotonic(&mCounterBase);
   mCounterNow = mCounterBase;
   if (!mCounterUsable)
      mTickBase = mTickNow = Platform::systemMilliseconds();
}

U32 PerformanceTimer::elapsedMilliseconds()
{
   if (mCounterUsable && readMonotonic(&mCounterNow))
   {
      F64 ms = F64(mCounterNow - mCounterBase) * 1000.0 / F64(mCounterFrequency) + mCarriedFraction;
      F64 whole = std::floor(ms);
      mNewFraction = ms - whole;
      return U32(whole);
   }
   mTickNow = Platform::systemMilliseconds();
   return mTickNow - mTickBase;
}

void PerformanceTimer::restart()
{
   mCarriedFraction = mNewFraction;
   mTickBase = mTickNow;
   mCounterBase = mCounterNow;
}

namespace Platform
{
   U32 systemMilliseconds()
   {
      S64 ns = 0;
      readMonotonic(&ns);
      return U32(U64(ns / 1000000));
   }

   void sleepMilliseconds(U32 ms)
   {
      timespec wait;
      wait.tv_sec = time_t(ms / 1000);
      wait.tv_nsec = long(ms % 1000) * 1000000;
      while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
      {
      }
   }

   void waitForInputOrTimeout(U32 ms)
   {
      const U32 start = systemMilliseconds();
      // With a window, input ends the wait early; the event stays queued for
      // the message pump.  (SDL not open yet means no window: a headless
      // run never opens it here.)  SDL cannot watch the quit signals' pipe,
      // so its wait goes in short slices that look at them in between.
      if (gSDLLibrary.isLoaded() && SDL_WasInit(SDL_INIT_VIDEO))
      {
         for (U32 waited = 0; waited < ms && !QuitSignals::hasArrived(); waited = systemMilliseconds() - start)
         {
            const U32 slice = ms - waited < SignalCheckMs ? ms - waited : SignalCheckMs;
            if (SDL_WaitEventTimeout(nullptr, S32(slice)))
               return;
         }
         return;
      }
      // Headless: the quit signals' pipe ends the wait (an interrupted poll
      // goes on for the time left).
      pollfd wake = { QuitSignals::wakeDescriptor(), POLLIN, 0 };
      for (U32 waited = 0; waited < ms; waited = systemMilliseconds() - start)
      {
         const U32 left = ms - waited;
         if (poll(&wake, 1, int(left > 0x7FFFFFFF ? 0x7FFFFFFF : left)) >= 0 || errno != EINTR)
            return;
      }
   }

   U32 calendarSeconds()
   {
      return U32(U64(std::time(nullptr)));
   }

   void localCalendarTime(CalendarTime* out)
   {
      std::time_t now = std::time(nullptr);
      std::tm local;
      localtime_r(&now, &local);
      out->sec = U8(local.tm_sec);
      out->min = U8(local.tm_min);
      out->hour = U8(local.tm_hour);
      out->month = U8(local.tm_mon);
      out->monthday = U8(local.tm_mday);
      out->weekday = U8(local.tm_wday);
      out->year = U16(local.tm_year);
      out->yearday = U16(local.tm_yday);
      out->dst = local.tm_isdst > 0;
   }
}
