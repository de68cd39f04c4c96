// threadRegistry.cpp -- the list of running worker threads, found by id.
#include "platform/mutex.h"
#include "platform/thread.h"

ThreadRegistry::ThreadRegistry() : mMutex(Mutex::create())
{
}

ThreadRegistry* ThreadRegistry::instance()
{
   // Never destroyed: worker threads may still end while the process exits.
   static ThreadRegistry* registry = new ThreadRegistry();
   return registry;
}

void ThreadRegistry::remember(Thread* thread)
{
   MutexLock lock(mMutex);
   if (!findById(thread->ownerThreadId()))
      mThreads.push_back(thread);
}

void ThreadRegistry::forget(Thread* thread)
{
   MutexLock lock(mMutex);
   ThreadId id = thread->ownerThreadId();
   for (auto it = mThreads.begin(); it != mThreads.end(); ++it)
   {
      if ((*it)->ownerThreadId() == id)
      {
         mThreads.erase(it);
         return;
      }
   }
}

Thread* ThreadRegistry::findById(ThreadId id)
{
   MutexLock lock(mMutex);
   for (auto it = mThreads.rbegin(); it != mThreads.rend(); ++it)
      if ((*it)->ownerThreadId() == id)
         return *it;
   return nullptr;
}
