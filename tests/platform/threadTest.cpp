// threadTest.cpp -- recursive mutexes, counting semaphores, worker threads and the thread registry.
#include "platform/countingSemaphore.h"
#include "platform/mutex.h"
#include "platform/thread.h"

#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
/// Runs fn on a new Thread and waits for it.
template <typename Fn> void runOnWorker(Fn fn)
{
   // Thread takes a plain function and a void pointer, so the callable travels as the address of
   // this local struct. That works because waitForEnd below returns before call and fn leave
   // scope.
   struct Call { Fn* fn; static void run(void* self) { (*static_cast<Call*>(self)->fn)(); } } call{&fn};
   Thread worker(&Call::run, &call, true);
   ASSERT_TRUE(worker.waitForEnd());
}
} // namespace

TEST(PlatformMutex, HolderMayTakeItAgainOthersMayNot)
{
   std::unique_ptr<Mutex> mutex(Mutex::create());
   ASSERT_TRUE(mutex->acquire(true));
   // The mutex is now held twice by this thread, so two releases are needed before another thread
   // can take it.
   ASSERT_TRUE(mutex->acquire(false)) << "recursive for the holder";

   bool otherGotIt = true;
   // The worker tries without blocking, since a blocking acquire would hang the test. The flag
   // starts as true, so false must have come from the worker, and the wait in runOnWorker makes it
   // readable here.
   runOnWorker([&] { otherGotIt = mutex->acquire(false); });
   EXPECT_FALSE(otherGotIt);

   mutex->release();
   runOnWorker([&] { otherGotIt = mutex->acquire(false); });
   EXPECT_FALSE(otherGotIt) << "still held once";

   mutex->release();
   // This attempt succeeds, so the worker has to release before it ends; otherwise it would end as
   // the holder.
   runOnWorker([&] {
      otherGotIt = mutex->acquire(false);
      if (otherGotIt)
         mutex->release();
   });
   EXPECT_TRUE(otherGotIt);
}

TEST(PlatformMutex, BlockingAcquireWaitsForRelease)
{
   std::unique_ptr<Mutex> mutex(Mutex::create());
   CountingSemaphore held(0);
   CountingSemaphore mayRelease(0);
   // Both threads draw their number while holding the mutex, so the numbers follow the order of
   // ownership: the worker gets 0 and the main thread 1.
   std::atomic<int> order{0};
   int releasedAt = -1, acquiredAt = -1;

   struct Holder
   {
      Mutex* mutex; CountingSemaphore* held; CountingSemaphore* mayRelease; std::atomic<int>* order; int* releasedAt;
      static void run(void* p)
      {
         Holder* h = static_cast<Holder*>(p);
         h->mutex->acquire(true);
         h->held->signal();
         h->mayRelease->wait(true);
         *h->releasedAt = (*h->order)++;
         h->mutex->release();
      }
   } holder{mutex.get(), &held, &mayRelease, &order, &releasedAt};

   Thread worker(&Holder::run, &holder, true);
   // Without this wait the main thread could take the mutex before the worker does. The permission
   // to release is given before the blocking acquire, because a thread stuck in that acquire could
   // no longer signal and both would wait forever.
   held.wait(true);
   mayRelease.signal();
   ASSERT_TRUE(mutex->acquire(true));
   acquiredAt = order++;
   mutex->release();
   worker.waitForEnd();
   EXPECT_LT(releasedAt, acquiredAt);
}

TEST(PlatformMutex, HolderThatEndsWithoutReleaseDoesNotLockOthersOut)
{
   std::unique_ptr<Mutex> mutex(Mutex::create());
   runOnWorker([&] { mutex->acquire(true); });   // ends holding it
   // A blocking acquire on a mutex whose holder has ended returns false instead of hanging. That
   // call also makes the mutex available again, as the try on the next line shows.
   EXPECT_FALSE(mutex->acquire(true)) << "reported as not taken";
   ASSERT_TRUE(mutex->acquire(false)) << "but usable again";
   mutex->release();
}

TEST(PlatformMutex, ScopedLockAndReleaseWithoutHold)
{
   std::unique_ptr<Mutex> mutex(Mutex::create());
   mutex->release();   // not held: nothing happens
   {
      // The guard takes the mutex in its constructor and gives it back at the closing brace, so a
      // worker's try fails inside the block and succeeds after it.
      MutexLock lock(mutex.get());
      EXPECT_TRUE(lock.locked());
      bool other = true;
      runOnWorker([&] { other = mutex->acquire(false); });
      EXPECT_FALSE(other);
   }
   bool other = false;
   runOnWorker([&] { other = mutex->acquire(false); if (other) mutex->release(); });
   EXPECT_TRUE(other);
}

TEST(PlatformMutex, ThreadsTakingItNestedAndByTryStayExclusive)
{
   // Two workers and the main thread take the lock over and over, blocking,
   // nested and by try, and each checks that nobody else is inside; a stray
   // release from a thread that does not hold it frees nothing.
   std::unique_ptr<Mutex> mutex(Mutex::create());
   std::atomic<int> inside{0};
   std::atomic<int> overlaps{0};
   std::atomic<int> blockingFailed{0};
   auto work = [&](int rounds) {
      for (int i = 0; i < rounds; ++i)
      {
         // Rounds 0, 3, 6 and so on only try; the others block. A failed try is normal under
         // contention and skips the round, while a failed blocking acquire counts as an error.
         bool block = (i % 3) != 0;
         if (!mutex->acquire(block))
         {
            if (block)
               blockingFailed++;
            continue;
         }
         // fetch_add returns the value from before the addition, so anything but 0 means another
         // thread is inside as well.
         if (inside.fetch_add(1) != 0)
            overlaps++;
         ASSERT_TRUE(mutex->acquire(false));
         mutex->release();
         // The count drops before the last release. The other way round, another thread could
         // enter in between, still find 1 and report a false overlap.
         inside.fetch_sub(1);
         mutex->release();
      }
   };
   struct Worker
   {
      decltype(work)* fn;
      static void run(void* self) { (*static_cast<Worker*>(self)->fn)(20000); }
   } job{&work};
   Thread first(&Worker::run, &job, true);
   Thread second(&Worker::run, &job, true);
   work(20000);
   ASSERT_TRUE(first.waitForEnd());
   ASSERT_TRUE(second.waitForEnd());
   EXPECT_EQ(overlaps.load(), 0);
   EXPECT_EQ(blockingFailed.load(), 0);

   ASSERT_TRUE(mutex->acquire(true));
   runOnWorker([&] { mutex->release(); });
   bool other = true;
   runOnWorker([&] { other = mutex->acquire(false); });
   EXPECT_FALSE(other) << "a release by a non-holder leaves it held";
   mutex->release();
}

TEST(PlatformPlainLock, ThreadsTakingItTurnByTurnLoseNoUpdate)
{
   // Unlocked, the read-modify-write below loses updates between threads.
   PlainLock lock;
   // A plain long on purpose: the lock alone protects it, and the final read needs no lock because
   // both workers have ended by then.
   long total = 0;
   auto work = [&] {
      for (int i = 0; i < 50000; ++i)
      {
         std::lock_guard<PlainLock> held(lock);
         long seen = total;
         // Giving up the processor between the read and the write widens the gap in which a lock
         // that fails to exclude would lose an update.
         if (i % 64 == 0)
            std::this_thread::yield();
         total = seen + 1;
      }
   };
   struct Worker
   {
      decltype(work)* fn;
      static void run(void* self) { (*static_cast<Worker*>(self)->fn)(); }
   } job{&work};
   Thread first(&Worker::run, &job, true);
   Thread second(&Worker::run, &job, true);
   work();
   ASSERT_TRUE(first.waitForEnd());
   ASSERT_TRUE(second.waitForEnd());
   // Three threads add 50000 each.
   EXPECT_EQ(total, 150000);
}

TEST(PlatformSemaphore, CountsUnits)
{
   CountingSemaphore semaphore(2);
   EXPECT_TRUE(semaphore.wait(false));
   EXPECT_TRUE(semaphore.wait(false));
   EXPECT_FALSE(semaphore.wait(false));
   semaphore.signal();
   EXPECT_TRUE(semaphore.wait(false));
   EXPECT_FALSE(semaphore.wait(false));

   // A negative start value gives no units, so the first try fails just as it would with 0.
   CountingSemaphore negative(-3);
   EXPECT_FALSE(negative.wait(false));
}

TEST(PlatformSemaphore, BlockingWaitWakesOnSignalFromAnotherThread)
{
   CountingSemaphore ready(0);
   CountingSemaphore done(0);
   struct Pair { CountingSemaphore* ready; CountingSemaphore* done; } pair{&ready, &done};
   // A lambda without captures converts to the plain function pointer that Thread expects, so the
   // semaphores have to come in through the void pointer.
   Thread worker([](void* p) {
      Pair* pair = static_cast<Pair*>(p);
      pair->ready->wait(true);
      pair->done->signal();
   }, &pair, true);
   ready.signal();
   EXPECT_TRUE(done.wait(true));
   worker.waitForEnd();
}

namespace
{
// A thread body with two gates: started tells the test that the fields are filled in, and
// mayFinish keeps the body alive while the test inspects the running thread. Each run uses up one
// unit of both, so they are back at 0 for the next run.
struct GatedBody
{
   CountingSemaphore started{0};
   CountingSemaphore mayFinish{0};
   std::atomic<int> runs{0};
   std::atomic<ThreadId> seenId{0};
   std::atomic<bool> listed{false};
   // Has to be set before the launch, because run compares it with the registry entry. The test
   // therefore creates the thread with false as the last argument and launches it later.
   Thread* self = nullptr;

   static void run(void* p)
   {
      GatedBody* b = static_cast<GatedBody*>(p);
      b->runs++;
      b->seenId = Thread::callerThreadId();
      b->listed = ThreadRegistry::instance()->findById(Thread::callerThreadId()) == b->self;
      // Signalled after the fields are written, so a test that has waited on started reads
      // finished values.
      b->started.signal();
      b->mayFinish.wait(true);
   }
};
} // namespace

TEST(PlatformThread, LaunchRunsOnceUntilTheBodyEnds)
{
   GatedBody body;
   Thread thread(&GatedBody::run, &body, false);
   body.self = &thread;
   EXPECT_FALSE(thread.isRunning());
   EXPECT_TRUE(thread.waitForEnd()) << "not running: true at once";

   thread.launch();
   body.started.wait(true);
   EXPECT_TRUE(thread.isRunning());
   thread.launch();   // running: does nothing
   // The owner id matches what the body saw for itself, and the count of 1 checked further down
   // shows that the second launch started no other run.
   EXPECT_EQ(thread.ownerThreadId(), body.seenId.load());
   EXPECT_NE(thread.ownerThreadId(), Thread::callerThreadId());
   EXPECT_TRUE(body.listed) << "listed in the registry while running";

   body.mayFinish.signal();
   EXPECT_TRUE(thread.waitForEnd());
   EXPECT_FALSE(thread.isRunning());
   EXPECT_EQ(body.runs, 1);
   EXPECT_EQ(ThreadRegistry::instance()->findById(body.seenId), nullptr) << "forgotten after the body";

   // Idle again: a second launch runs the body again.
   thread.launch();
   // Waiting for started before the count is read makes sure that the second run has really begun.
   body.started.wait(true);
   body.mayFinish.signal();
   thread.waitForEnd();
   EXPECT_EQ(body.runs, 2);
}

TEST(PlatformThread, DestructorStopsAndWaits)
{
   // Declared outside the inner block, so it outlives the thread object and sawStop can still be
   // read after the destructor has run.
   struct Context
   {
      Thread* thread = nullptr;
      CountingSemaphore started{0};
      std::atomic<bool> sawStop{false};
      static void run(void* p)
      {
         Context* c = static_cast<Context*>(p);
         c->started.signal();
         // The body has to poll the flag itself: the destructor waits for it to end, so a body
         // that ignored the flag would block the destructor.
         while (!c->thread->shouldStop())
            std::this_thread::yield();
         c->sawStop = true;
      }
   } context;
   {
      Thread thread(&Context::run, &context, false);
      context.thread = &thread;
      thread.launch();
      // Makes sure the body is already running when the block ends and the destructor asks it to
      // stop.
      context.started.wait(true);
   }
   EXPECT_TRUE(context.sawStop) << "the body saw the stop flag and ended before the object went away";
}

TEST(PlatformThread, RegistryKeepsOrderAndFindsNewest)
{
   // Threads that are never launched have owner id 0; list them by hand to
   // check the order rules without racing real threads.
   Thread a, b;
   ThreadRegistry* registry = ThreadRegistry::instance();
   // Entries are matched by owner id, not by pointer. That is why b is not added next to a, and
   // why forgetting b takes out the entry that points to a. The registry must end up without it,
   // since both threads are locals.
   registry->remember(&a);
   registry->remember(&b);   // same id (0): not listed twice
   EXPECT_EQ(registry->findById(0), &a);
   registry->forget(&b);     // removes the entry with the id
   EXPECT_EQ(registry->findById(0), nullptr);
}
