// thread.h -- worker threads with a start gate, and the registry of running threads.
#pragma once

#include "platform/types.h"

#include <atomic>
#include <vector>

class Mutex;

/// A system thread id: the kernel's id of the thread, never 0 for a live thread.
typedef U32 ThreadId;

typedef void (*ThreadRunFunction)(void* argument);

/// A worker thread.  States: idle (never launched, or its run ended) ->
/// running (from launch until its body returns) -> idle.  The start gate
/// makes a launch wait until the previous run has finished, so one Thread
/// object never runs two bodies at once.
///
/// A subclass that overrides body must call waitForEnd in its own
/// destructor: by the time ~Thread runs, the subclass part is gone.
class Thread
{
public:
   /// run may be null (a subclass then overrides body).  With startNow the
   /// thread is launched at once.
   Thread(ThreadRunFunction run = nullptr, void* argument = nullptr, bool startNow = false);

   /// Sets the stop flag and waits for the body to return.
   virtual ~Thread();

   /// Starts the body on a new thread; does nothing while running.
   /// Otherwise waits on the start gate, clears the stop flag and starts.
   /// True when the body is running or was started; false when the system
   /// could not make a thread.
   bool launch();

   /// True from launch until the body has returned.
   bool isRunning() const;

   /// Waits without limit for the running body to return; true unless the
   /// wait failed (and true at once when not running).
   bool waitForEnd();

   /// Asks the body to end; a long-running body polls shouldStop.
   void requestStop() { mStop.store(true); }
   bool shouldStop() const { return mStop.load(); }

   /// The id of the thread running (or last running) the body; 0 before the first launch.
   ThreadId ownerThreadId() const;

   static ThreadId callerThreadId();
   static bool sameThreadIds(ThreadId a, ThreadId b) { return a == b; }

   Thread(const Thread&) = delete;
   Thread& operator=(const Thread&) = delete;

protected:
   /// Runs on the new thread: calls the run function with the argument when one is set.
   virtual void body(void* argument);

private:
   struct Record;
   static void* threadEntry(void* record);

   Record* mRecord;            ///< owned; shared with the running thread until it ends
   std::atomic<bool> mStop;
};

/// The list of running Threads.  A thread is listed from the start of its
/// body to its end.  Every access holds the registry's Mutex.
class ThreadRegistry
{
public:
   /// Made on first use, kept for the life of the process.
   static ThreadRegistry* instance();

   /// Appends the thread unless one with the same owner id is listed.
   void remember(Thread* thread);
   /// Removes the first entry with the thread's owner id, keeping the order of the others.
   void forget(Thread* thread);
   /// The newest listed thread with the id, or null.
   Thread* findById(ThreadId id);

private:
   ThreadRegistry();
   std::vector<Thread*> mThreads;
   Mutex* mMutex;
};
