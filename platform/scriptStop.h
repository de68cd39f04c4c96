// scriptStop.h -- the request that the scripts running now stop, made by a quit signal and read by the interpreter.
#pragma once

#include <atomic>

/// A quit signal must end a script that would otherwise run on for ever
/// (a `while (true)` loop), yet the handler can reach nothing above this
/// layer.  So it only sets this request; the interpreter tests it at every
/// backward jump and script call (one load and a branch that is never
/// taken) and ends the runs in progress there, between two instructions,
/// never inside an engine function.  While the request stands no new run
/// starts; the orderly quit lifts it before "onExit", which then runs as
/// usual (a second signal ends a hanging one).
///
/// Once the orderly quit has begun "onExit" (after `quit()`, closing the
/// window, or a first signal), the scripts finish what the quit asks of
/// them: a signal then no longer stops them, it only ends a hanging
/// shutdown the second time.
///
/// Invariant: the request is set from a signal handler or any thread
/// (lock-free, so async-signal-safe) and lifted only on the main thread,
/// outside any run; the quit mark is set on the main thread, once, and read
/// by the handler.
namespace Platform
{
   extern std::atomic<bool> gScriptStopRequested;
   extern std::atomic<bool> gOrderlyQuitBegun;
   static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the request");

   inline void requestScriptStop() { gScriptStopRequested.store(true, std::memory_order_relaxed); }
   inline bool isScriptStopRequested() { return gScriptStopRequested.load(std::memory_order_relaxed); }
   inline void liftScriptStop() { gScriptStopRequested.store(false, std::memory_order_relaxed); }

   /// The orderly quit runs "onExit" and shuts down from now on, for the
   /// rest of the process.
   inline void markOrderlyQuitBegun() { gOrderlyQuitBegun.store(true, std::memory_order_relaxed); }
   inline bool hasOrderlyQuitBegun() { return gOrderlyQuitBegun.load(std::memory_order_relaxed); }
}
