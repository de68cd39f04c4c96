// executeThread_script.cpp -- the script function shellExecute, which reports the end of a started program to "onExecuteDone".
#include "platform/executeThread.h"

#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "console/objects/simEvent.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"

namespace
{
   /// Posted by the waiting thread when the program ended (or the wait
   /// stopped); on the main thread it tells the script and frees the thread.
   class ExecuteCleanupEvent : public SimEvent
   {
   public:
      ExecuteCleanupEvent(ExecuteThread* thread, bool success) : mThread(thread), mSuccess(success) {}

      void process(SimObject*) override
      {
         Con::executef(2, "onExecuteDone", mSuccess ? "1" : "0");
         // The destructor waits for the worker, which has only to return.
         delete mThread;
      }

   private:
      ExecuteThread* mThread;
      bool mSuccess;
   };

   /// Runs on the worker thread.  Without a running Sim manager the event is
   /// dropped and the thread object stays (the program is shutting down).
   void onThreadDone(ExecuteThread* thread, bool success, void*)
   {
      Sim::postEvent(Sim::getRootGroup(), new ExecuteCleanupEvent(thread, success), Sim::CurrentTime);
   }
}

ConsoleFunction(shellExecute, bool, 2, 4, "(file, [parameters], [directory])")
{
   ExecuteThread* thread = new ExecuteThread(argv[1], argc > 2 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr,
                                             &onThreadDone, nullptr);
   if (!thread->start())
   {
      delete thread;
      return false;
   }
   return true;
}
