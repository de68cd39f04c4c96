// posixMutex.cpp -- recursive mutexes over a futex word, freed again when
// their holder ends without releasing them; plain locks over one too.
#include "platform/mutex.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
/// The calling thread as the lock sees it: an id no other thread of the
/// process ever had (kernel ids are reused once a thread ends) and the kernel
/// id, to ask whether a holder still runs.
struct LockCaller
{
   U64 id;
   pid_t tid;
};

std::atomic<U64> sLockCallerIds{0};

const LockCaller& lockCaller()
{
   static thread_local LockCaller caller{0, 0};
   if (caller.id == 0)
   {
      caller.id = ++sLockCallerIds;
      caller.tid = static_cast<pid_t>(syscall(SYS_gettid));
   }
   return caller;
}

void futexWait(std::atomic<U32>* word, U32 expected, const timespec* timeout)
{
   syscall(SYS_futex, reinterpret_cast<U32*>(word), FUTEX_WAIT_PRIVATE, expected, timeout, nullptr, 0);
}

void futexWake(std::atomic<U32>* word, int count)
{
   syscall(SYS_futex, reinterpret_cast<U32*>(word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

/// How long a waiter sleeps before it looks again whether the holder still runs.
const timespec kHolderCheckInterval = {0, 20 * 1000 * 1000};
} // namespace

struct Mutex::Record
{
   /// 0 free, 1 held, 2 held and someone may be waiting (to be woken at release).
   std::atomic<U32> state{0};
   /// The holder's kernel id, 0 while free or while being taken.
   std::atomic<pid_t> holderTid{0};
   /// The holder's LockCaller id, 0 while free.  Written only by the holder
   /// (or by whoever frees the lock of a holder that ended); read by others
   /// only to learn that they are not it.
   std::atomic<U64> holder{0};
   /// How often the holder took it; touched only while holding it.
   U32 depth = 0;

   void taken(const LockCaller& caller)
   {
      depth = 1;
      holder.store(caller.id, std::memory_order_relaxed);
      holderTid.store(caller.tid, std::memory_order_relaxed);
   }

   /// When the holder has ended without releasing, frees the lock and returns
   /// true (to exactly one of the threads that find it so).
   bool freedFromEndedHolder()
   {
      pid_t tid = holderTid.load(std::memory_order_acquire);
      if (tid == 0)
         return false;
      if (syscall(SYS_tgkill, getpid(), tid, 0) == 0 || errno != ESRCH)
         return false;
      if (!holderTid.compare_exchange_strong(tid, 0))
         return false;
      depth = 0;
      holder.store(0, std::memory_order_relaxed);
      state.store(0, std::memory_order_release);
      futexWake(&state, INT_MAX);
      return true;
   }
};

Mutex* Mutex::create()
{
   return new Mutex();
}

Mutex::Mutex() : mRecord(new Record)
{
}

Mutex::~Mutex()
{
   delete mRecord;
}

bool Mutex::acquire(bool block)
{
   if (!mRecord)
      return false;
   Record& record = *mRecord;
   const LockCaller& caller = lockCaller();
   if (record.holder.load(std::memory_order_relaxed) == caller.id)
   {
      ++record.depth;
      return true;
   }
   U32 expected = 0;
   if (record.state.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
   {
      record.taken(caller);
      return true;
   }
   if (!block)
   {
      record.freedFromEndedHolder();
      return false;
   }
   while (record.state.exchange(2, std::memory_order_acquire) != 0)
   {
      if (record.freedFromEndedHolder())
         return false;
      futexWait(&record.state, 2, &kHolderCheckInterval);
   }
   record.taken(caller);
   return true;
}

void Mutex::release()
{
   if (!mRecord)
      return;
   Record& record = *mRecord;
   if (record.holder.load(std::memory_order_relaxed) != lockCaller().id)
      return;
   if (--record.depth != 0)
      return;
   record.holder.store(0, std::memory_order_relaxed);
   record.holderTid.store(0, std::memory_order_relaxed);
   if (record.state.exchange(0, std::memory_order_release) == 2)
      futexWake(&record.state, 1);
}

void PlainLock::lockContended()
{
   while (mState.exchange(2, std::memory_order_acquire) != 0)
      futexWait(&mState, 2, nullptr);
}

void PlainLock::wakeWaiter()
{
   futexWake(&mState, 1);
}
