// posixMutex.cpp -- recursive, robust POSIX mutexes.
#include "platform/mutex.h"

#include <atomic>
#include <cerrno>
#include <pthread.h>

struct Mutex::Record
{
   pthread_mutex_t mutex;
   // Who holds it and how often, so that a release by a thread that does not
   // hold it is ignored before it reaches the system lock.  Written only by
   // the holder; read by others only to learn that they are not it.
   std::atomic<pthread_t> holder{};
   std::atomic<bool> held{false};
   U32 depth = 0;

   bool heldByCaller() const { return held.load() && pthread_equal(holder.load(), pthread_self()); }
   void taken()
   {
      if (depth++ == 0)
      {
         holder.store(pthread_self());
         held.store(true);
      }
   }
};

Mutex* Mutex::create()
{
   return new Mutex();
}

Mutex::Mutex() : mRecord(new Record)
{
   pthread_mutexattr_t attr;
   bool made = pthread_mutexattr_init(&attr) == 0;
   if (made)
   {
      pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
      // Robust: a holder that ends without releasing does not lock everyone
      // else out forever (see acquire).
      pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
      made = pthread_mutex_init(&mRecord->mutex, &attr) == 0;
      pthread_mutexattr_destroy(&attr);
   }
   if (!made)
   {
      delete mRecord;
      mRecord = nullptr;
   }
}

Mutex::~Mutex()
{
   if (mRecord)
   {
      pthread_mutex_destroy(&mRecord->mutex);
      delete mRecord;
   }
}

bool Mutex::acquire(bool block)
{
   if (!mRecord)
      return false;
   int result = block ? pthread_mutex_lock(&mRecord->mutex) : pthread_mutex_trylock(&mRecord->mutex);
   if (result == EOWNERDEAD)
   {
      pthread_mutex_consistent(&mRecord->mutex);
      mRecord->depth = 0;
      mRecord->held.store(false);
      pthread_mutex_unlock(&mRecord->mutex);
      return false;
   }
   if (result != 0)
      return false;
   mRecord->taken();
   return true;
}

void Mutex::release()
{
   if (!mRecord || !mRecord->heldByCaller())
      return;
   if (--mRecord->depth == 0)
      mRecord->held.store(false);
   pthread_mutex_unlock(&mRecord->mutex);
}
