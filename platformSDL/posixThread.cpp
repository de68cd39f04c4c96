// posixThread.cpp -- worker threads over POSIX threads, and their start gate.
#include "platform/thread.h"

#include "platform/countingSemaphore.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

// Shared between the Thread object and the running thread.  The running
// thread touches only the first group; the Thread object frees the record
// only after that thread has been joined.
struct Thread::Record
{
   Thread* owner = nullptr;
   ThreadRunFunction run = nullptr;
   void* argument = nullptr;
   std::atomic<ThreadId> threadId{0};
   CountingSemaphore gate{1};

   // Lifecycle of the system thread.
   std::mutex lock;
   std::condition_variable endedSignal;
   pthread_t handle{};
   bool hasHandle = false;   ///< a system thread was started and is not yet joined
   bool ended = true;        ///< the body returned and the gate was signalled
};

Thread::Thread(ThreadRunFunction run, void* argument, bool startNow) : mRecord(new Record), mStop(false)
{
   mRecord->owner = this;
   mRecord->run = run;
   mRecord->argument = argument;
   if (startNow)
      launch();
}

Thread::~Thread()
{
   mStop.store(true);
   waitForEnd();
   delete mRecord;
}

bool Thread::launch()
{
   if (isRunning())
      return true;
   mRecord->gate.wait(true);
   // The previous run has ended (it signalled the gate); collect its thread.
   waitForEnd();
   mStop.store(false);

   std::lock_guard<std::mutex> guard(mRecord->lock);
   mRecord->ended = false;
   if (pthread_create(&mRecord->handle, nullptr, &Thread::threadEntry, mRecord) != 0)
   {
      mRecord->ended = true;
      mRecord->gate.signal();
      return false;
   }
   mRecord->hasHandle = true;
   return true;
}

bool Thread::isRunning() const
{
   std::lock_guard<std::mutex> guard(mRecord->lock);
   return mRecord->hasHandle && !mRecord->ended;
}

bool Thread::waitForEnd()
{
   std::unique_lock<std::mutex> guard(mRecord->lock);
   if (!mRecord->hasHandle)
      return true;
   if (pthread_equal(mRecord->handle, pthread_self()))
      return false;   // a body cannot wait for itself
   mRecord->endedSignal.wait(guard, [this] { return mRecord->ended; });
   pthread_t handle = mRecord->handle;
   mRecord->hasHandle = false;
   guard.unlock();
   return pthread_join(handle, nullptr) == 0;
}

ThreadId Thread::ownerThreadId() const
{
   return mRecord->threadId.load();
}

ThreadId Thread::callerThreadId()
{
   return ThreadId(gettid());
}

void Thread::body(void* argument)
{
   if (mRecord->run)
      mRecord->run(argument);
}

void* Thread::threadEntry(void* opaque)
{
   Record* record = static_cast<Record*>(opaque);
   record->threadId.store(callerThreadId());
   ThreadRegistry::instance()->remember(record->owner);
   record->owner->body(record->argument);
   ThreadRegistry::instance()->forget(record->owner);
   record->gate.signal();
   {
      std::lock_guard<std::mutex> guard(record->lock);
      record->ended = true;
   }
   record->endedSignal.notify_all();
   return nullptr;
}
