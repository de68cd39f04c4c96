// posixTime.cpp -- clocks over CLOCK_MONOTONIC, sleeping, waiting for window input, calendar time.
#include "platform/platformTime.h"

#include "platformSDL/sdlLibrary.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace
{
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
      // With a window, input ends the wait early; the event stays queued for
      // the message pump.  (SDL not open yet means no window: a headless
      // run never opens it here.)
      if (gSDLLibrary.isLoaded() && SDL_WasInit(SDL_INIT_VIDEO))
         SDL_WaitEventTimeout(nullptr, S32(ms > 0x7FFFFFFF ? 0x7FFFFFFF : ms));
      else
         sleepMilliseconds(ms);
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
