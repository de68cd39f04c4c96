// computedCalls.cpp -- the method calls waiting for an int argument that holds a function call.
#include "console/language/computedCalls.h"

#include <memory>
#include <vector>

U32 ComputedCalls::gWaitingCount = 0;
U32 ComputedCalls::gLoopFrame = 0;

namespace
{
   // The waiting calls, innermost last: the first gWaitingCount (the
   // others kept for the next ones, each at its address), made at the first
   // wait.  (Never destroyed: at exit the copies' texts would go after the
   // statics they free them through, in no set order.)
   std::vector<std::unique_ptr<ComputedCalls::Waiting>>* gCallsWaiting = nullptr;

   // A copy of a local's value: its kind, its numbers, its text, and the
   // object it keeps.
   void copyLocalValue(Dictionary::Entry& to, const Dictionary::Entry& from)
   {
      if (from.type == Dictionary::Entry::TypeInternalString)
         to.setText(from.sval, from.textLength);
      else
      {
         to.clearValue();
         to.type = from.type;
         to.textSource = from.textSource;
      }
      to.ival = from.ival;
      to.fval = from.fval;
      to.numbers = from.numbers;
      to.namedObject = from.namedObject;
      to.namedObjectGeneration = from.namedObjectGeneration;
   }
}

void ComputedCalls::wait(const void* run, U32 frameAt, U32 intAt, Dictionary::Entry* const* locals, U32 count)
{
   if (!gCallsWaiting)
      gCallsWaiting = new std::vector<std::unique_ptr<Waiting>>;
   if (gWaitingCount == gCallsWaiting->size())
      gCallsWaiting->push_back(std::make_unique<Waiting>());
   Waiting& waiting = *(*gCallsWaiting)[gWaitingCount++];
   gLoopFrame = FrameWaiting;
   waiting.run = run;
   waiting.frameAt = frameAt;
   waiting.intAt = intAt;
   waiting.count = count;
   waiting.kept = false;
   for (U32 i = 0; i < count; i++)
      waiting.locals[i] = locals[i];
}

ComputedCalls::Waiting* ComputedCalls::take(const void* run, U32 intAt)
{
   for (U32 w = gWaitingCount; w-- > 0;)
   {
      Waiting& waiting = *(*gCallsWaiting)[w];
      if (waiting.run == run && waiting.intAt == intAt)
      {
         gWaitingCount = w;
         gLoopFrame = w ? FrameWaiting : 0;
         return &waiting;
      }
   }
   return nullptr;
}

void ComputedCalls::keepWaitingLocals()
{
   for (U32 w = 0; w < gWaitingCount; w++)
   {
      Waiting& waiting = *(*gCallsWaiting)[w];
      if (waiting.kept)
         continue;
      for (U32 i = 0; i < waiting.count; i++)
         copyLocalValue(waiting.copies[i], *waiting.locals[i]);
      waiting.kept = true;
   }
}
