// tickable.cpp -- the tickable registry and the fixed-tick clock.
#include "platform/tickable.h"

#include <algorithm>

U32 ITickable::smLastTick = 0;
U32 ITickable::smCurrentTime = 0;
U32 ITickable::smLastRemainder = 0;

ITickable::ITickable() : mProcessingTicks(true)
{
   getList().push_back(this);
}

ITickable::~ITickable()
{
   std::vector<ITickable*>& list = getList();
   auto found = std::find(list.begin(), list.end(), this);
   if (found != list.end())
      list.erase(found);
}

std::vector<ITickable*>& ITickable::getList()
{
   // Constructed by the first tickable, so it outlives every tickable.
   static std::vector<ITickable*> list;
   return list;
}

void ITickable::resetTickClock()
{
   smLastTick = 0;
   smCurrentTime = 0;
   smLastRemainder = 0;
}

bool ITickable::advanceAll(U32 ms)
{
   std::vector<ITickable*>& list = getList();
   const U32 target = smCurrentTime + ms;
   // Rounds up to a multiple of 32 and leaves an exact multiple alone. From a clock at 0, 40 ms
   // gives targetTick 64 and two ticks; 10 ms more makes the target 50, still under 64, so no tick
   // runs.
   const U32 targetTick = (target + TickMask) & ~U32(TickMask);
   const U32 ticks = (targetTick - smLastTick) / TickMs;

   // Indexes are re-read every time: a tick may create or destroy tickables.
   if (smLastRemainder != 0 && ticks > 0)
      for (U32 i = 0; i < list.size(); i++)
         if (list[i]->isProcessingTicks())
            list[i]->blendBetweenTicks(0.0f);

   // Both values are multiples of 32, so they meet exactly; testing for inequality instead of
   // order lets the loop also finish when the U32 clock wraps past zero.
   while (smLastTick != targetTick)
   {
      for (U32 i = 0; i < list.size(); i++)
         if (list[i]->isProcessingTicks())
            list[i]->stepFixedTick();
      smLastTick += TickMs;
   }

   // The distance from the target up to its boundary: 40 gives 24, and the factor 1/32 below turns
   // that into a fraction of 0.75.
   smLastRemainder = (0u - target) & TickMask;
   const F32 fraction = F32(smLastRemainder) * 0.03125f;
   for (U32 i = 0; i < list.size(); i++)
      if (list[i]->isProcessingTicks())
         list[i]->blendBetweenTicks(fraction);

   const F32 seconds = F32(ms) / 1000.0f;
   for (U32 i = 0; i < list.size(); i++)
      list[i]->advanceFrameTime(seconds);

   smCurrentTime = target;
   return ticks != 0;
}
