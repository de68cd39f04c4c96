// quitSignals.h -- SIGINT and SIGTERM turned into the orderly quit that closing the window takes.
#pragma once

/// The first SIGINT or SIGTERM marks a quit as pending, asks the scripts
/// running now to stop (platform/scriptStop.h) and wakes the frame's wait;
/// the frame then queues the same quit request as closing the window, so
/// "onExit" runs, the log closes and temporary files go, once.
/// Once the orderly quit runs "onExit", a first signal stops no script: the
/// quit is under way.  The same signal again within half a second is the
/// same request (GNU timeout sends it to the process, then to its group);
/// any other further one ends the process at once (default action), so a
/// shutdown that hangs can still be stopped.
///
/// Invariant: the handler does only async-signal-safe work: it sets flags and
/// writes one byte to a non-blocking pipe whose read end the waits watch.
namespace QuitSignals
{
   /// Installs the handlers (the process entry, before the game runs).  A
   /// signal the process was started with ignored (nohup, a background job)
   /// stays ignored.  False when the wake pipe or a handler could not be set.
   bool install();

   /// Main thread, once per frame: true once after a signal arrived.
   bool takePending();
   /// True from the first signal on: the quit it asks for is on its way, so
   /// no wait of the frame may hold it back any more.
   bool hasArrived();

   /// The read end of the wake pipe, readable from the first signal on (it
   /// is never emptied, for the reason above); -1 while not installed.
   /// Waits poll it beside their own timeout.
   int wakeDescriptor();
}
