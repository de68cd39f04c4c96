// tickable.h -- objects advanced on the global fixed tick of 32 ms, with a blend fraction and frame time.
#pragma once

#include "platform/types.h"

#include <vector>

/// An object on the global fixed tick.  Constructing one registers it,
/// destroying it unregisters it.  `advanceAll` turns any elapsed time into
/// whole 32 ms steps for every processing object, then a blend fraction for
/// drawing between steps, then the plain frame time.
///
/// Ticks run ahead of time: as soon as time passes a boundary, the tick that
/// ends at the next boundary runs, and the blend fraction tells how much of
/// that tick still lies ahead of the current time (0 exactly on a boundary,
/// 31/32 just after one).
class ITickable
{
public:
   enum
   {
      TickMs   = 32,
      TickMask = TickMs - 1,
   };

   /// Processing is on at construction.
   ITickable();
   virtual ~ITickable();

   /// Puts the object between its last two ticks: 0 is the state of the last
   /// step, `fraction` of a tick back from it otherwise.
   virtual void blendBetweenTicks(F32 fraction) = 0;
   /// One fixed step of 32 ms.
   virtual void stepFixedTick() = 0;
   /// The real time of this frame, ticks or not.
   virtual void advanceFrameTime(F32 seconds) = 0;

   virtual bool isProcessingTicks() const { return mProcessingTicks; }
   virtual void setProcessingTicks(bool processing) { mProcessingTicks = processing; }

   /// Advances the fixed-tick clock by `ms`:
   /// 1. when the last call ended between boundaries and a tick is due, every
   ///    processing object is blended back to 0 (the state of its last tick);
   /// 2. one `stepFixedTick` per 32 ms boundary crossed (the target time rounded
   ///    up to a boundary), for every processing object in registry order;
   /// 3. `blendBetweenTicks` with the part of the next tick still ahead;
   /// 4. `advanceFrameTime` (ms / 1000) for every object, processing or not.
   /// True when at least one tick ran.
   static bool advanceAll(U32 ms);

   /// The registered objects in construction order.
   static std::vector<ITickable*>& getList();

   /// Puts the fixed-tick clock back to time 0 (tests start from a known clock).
   static void resetTickClock();

   ITickable(const ITickable&) = delete;
   ITickable& operator=(const ITickable&) = delete;

private:
   bool mProcessingTicks;

   // The fixed-tick clock; only moves forward.  `smLastTick` is always a
   // multiple of 32; `smLastRemainder` is 0..31 ms up to the next boundary.
   static U32 smLastTick;
   static U32 smCurrentTime;
   static U32 smLastRemainder;
};
