// platformTime.h -- clocks, the game clock, calendar time and the time manager's per-frame step.
#pragma once

#include "platform/types.h"

/// Broken-down local time.
struct CalendarTime
{
   U8   sec;         ///< 0..60
   U8   min;         ///< 0..59
   U8   hour;        ///< 0..23
   U8   month;       ///< 0..11
   U8   monthday;    ///< 1..31
   U8   weekday;     ///< 0 Sunday
   U16  year;        ///< years since 1900
   U16  yearday;     ///< 0..365
   bool dst;         ///< daylight-saving time in effect
};

/// Measures real time between frames with the monotonic clock, carrying the
/// fractions of milliseconds from one measurement to the next so that no time
/// is lost between frames.  Nothing pins the process to one processor.
class PerformanceTimer
{
public:
   PerformanceTimer();

   /// Whole milliseconds since the last restart (plus the carried fraction);
   /// the fraction left over is kept for `restart`.
   U32 elapsedMilliseconds();

   /// Starts the next measurement at the last reading, carrying its fraction.
   void restart();

private:
   U32 mTickBase;          ///< fallback: millisecond count at the last restart
   U32 mTickNow;
   S64 mCounterBase;       ///< nanoseconds at the last restart
   S64 mCounterNow;
   S64 mCounterFrequency;  ///< counts per second
   F64 mCarriedFraction;   ///< ms, from the previous measurement
   F64 mNewFraction;       ///< ms, left over by the latest reading
   bool mCounterUsable;
};

namespace Platform
{
   /// Milliseconds since an arbitrary start (the monotonic clock); wraps.
   U32 systemMilliseconds();

   /// Suspends the calling thread.
   void sleepMilliseconds(U32 ms);

   /// Waits up to `ms`, returning early when window input arrives (without a
   /// window it simply sleeps) or a quit signal (SIGINT, SIGTERM) arrives.
   void waitForInputOrTimeout(U32 ms);

   /// Current calendar time in seconds since the epoch (low 32 bits).
   U32 calendarSeconds();

   /// Current local time.
   void localCalendarTime(CalendarTime* out);

   /// The game clock: the sum of the (capped) elapsed times delivered to the
   /// game, in ms; wraps.
   U32 getGameClock();
   void advanceGameClock(U32 ms);

   /// Set by the window layer each frame: true while another program's window
   /// is in the foreground.  The time manager then waits longer between frames.
   void setInBackground(bool background);
   bool isInBackground();

   /// Starts the time manager's measurement afresh: the next step counts
   /// only the time from now.  The frame loop calls it as it begins, so that
   /// the first frame does not advance the game by the whole start-up.
   void restartFrameTimer();

   /// The time manager's per-frame step: when less than the preferred interval
   /// has passed since the last step (`$Pref::backgroundSleepTime` in the
   /// background, `$Pref::timeManagerProcessInterval` otherwise; negative
   /// values count as 0), waits for the rest of it or until input arrives.
   /// Then queues one `ElapsedTimeEvent` with the milliseconds since the last
   /// step, even when 0.
   void waitForNextTick();
}
