// computedCalls.h -- method calls on a local whose int argument holds a function call: the calls waiting for that int, and the copies of their locals.
//
// A LocalMethodCall marked as taking a computed int with a call inside
// (`%unit.attack(%foe, nextRandom() % 8, %round)`) passes over the locals
// before the int without pushing a text frame, and its IntArgument makes
// the call, reading those locals then.  The call inside the int runs in
// between: it may run the caller's step again (recursion), and code that
// sets the caller's locals by name (evaluated text in the caller's frame, a
// local set by name) may run in it.  So each such step leaves a Waiting
// here, innermost last, which its IntArgument takes back (take); the code
// that may set the locals first keeps copies of every waiting call's
// locals (keepWaitingLocals), which the call then reads in their place,
// as the text frame would have kept their texts.
#pragma once

#include "console/language/consoleDictionary.h"
#include "platform/types.h"

namespace ComputedCalls
{
   /// The most locals before the int: the object's and the arguments'.
   constexpr U32 MaxLocals = 5;

   /// A call waiting for its int: its run, where its frame's opcode and
   /// its IntArgument are, the locals before the int, and (kept) copies of
   /// their values made before anything could change them.
   struct Waiting
   {
      const void* run = nullptr;
      U32 frameAt = 0;
      U32 intAt = 0;
      U32 count = 0;
      bool kept = false;
      Dictionary::Entry* locals[MaxLocals] = {};
      Dictionary::Entry copies[MaxLocals];
   };

   /// The step of the call whose frame's opcode is at frameAt (in run) has
   /// passed over its count locals; its IntArgument is at intAt.
   void wait(const void* run, U32 frameAt, U32 intAt, Dictionary::Entry* const* locals, U32 count);
   /// The call of run whose IntArgument is at intAt, no longer waiting (the
   /// calls above it, left by runs that stopped, go too); null when none
   /// waits.  What it points to stays until the next wait.
   Waiting* take(const void* run, U32 intAt);
   /// How many calls wait.
   extern U32 gWaitingCount;
   /// The interpreter loop's computedCallFrame while any call waits: every
   /// IntArgument then asks take whether it is one of theirs.
   constexpr U32 FrameWaiting = ~0u;
   /// What computedCallFrame is after a computed int's call is made:
   /// FrameWaiting while any call waits, else 0 (kept so by wait, take and
   /// dropWaiting).
   extern U32 gLoopFrame;
   /// Code that may set the locals of a waiting call's run is about to run:
   /// every waiting call keeps copies of its locals.
   void keepWaitingLocals();
   /// The outermost run has returned: no call waits.
   inline void dropWaiting()
   {
      gWaitingCount = 0;
      gLoopFrame = 0;
   }
}
