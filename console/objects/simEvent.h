// simEvent.h -- timed events on the Sim manager's queue: the base, script calls and calls handed over from other threads.
#pragma once

#include "platform/types.h"

class SimObject;
namespace Con
{
   class ThreadCall;
}

/// An event on the Sim queue, owned by the queue while queued.  `process`
/// runs on the main thread with the queue lock held; the event is deleted
/// afterwards.  An event whose destination object was deleted never runs.
class SimEvent
{
public:
   U32 startTime = 0;
   U32 time = 0;
   U32 sequenceCount = 0;
   SimObject* destObject = nullptr;

   // Kept by SimEventQueue while the event is queued.
   U32 queueSlot = 0;
   SimEvent* nextInSequenceChain = nullptr;
   SimEvent* nextInObjectChain = nullptr;
   SimEvent* prevInObjectChain = nullptr;

   virtual ~SimEvent() {}
   virtual void process(SimObject* object) = 0;
};

/// A script call at a later time: a method on the destination object
/// (argv[0] the method, argv[1] its id) or a global function (argv[0],
/// possibly "Namespace::name").  The texts are copied into one heap block.
class SimConsoleEvent : public SimEvent
{
public:
   SimConsoleEvent(S32 argc, const char** argv, bool onObject);
   ~SimConsoleEvent() override;
   void process(SimObject* object) override;

protected:
   /// Runs the call and returns its result text (borrowed).
   const char* run(SimObject* object);

   S32 mArgc;
   char** mArgv;   ///< argc pointers followed by the texts, one block
   bool mOnObject;
};

/// A script function call handed over from another thread
/// (`Con::ThreadCall`): processing runs it and wakes the waiting thread; an
/// event dropped unrun (the Sim shut down) wakes it with no result.
class SimConsoleThreadExecEvent : public SimEvent
{
public:
   explicit SimConsoleThreadExecEvent(Con::ThreadCall* call) : mCall(call) {}
   ~SimConsoleThreadExecEvent() override;
   void process(SimObject* object) override;

private:
   Con::ThreadCall* mCall;
};
