// asyncHostLookup.cpp -- host-name look-ups on worker threads, answered on the main thread.
#include "platformSDL/asyncHostLookup.h"

#include "platformSDL/posixNetAddress.h"

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>

namespace
{
   /// Where workers leave their answers.  Each worker holds a reference, so the
   /// mailbox outlives the module at process exit while a resolver still runs.
   struct Mailbox
   {
      // Workers push and the main thread pops under this lock, since the deque itself has no
      // protection against concurrent use.
      std::mutex lock;
      std::deque<AsyncHostLookupResult> finished;
   };

   struct Job
   {
      std::shared_ptr<Mailbox> mailbox;
      std::string hostName;
      U32 requestId;
   };

   // Built on the first call. Each Job copies this pointer, which is how a worker comes to share
   // ownership.
   std::shared_ptr<Mailbox>& theMailbox()
   {
      static std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
      return mailbox;
   }

   std::mutex gIdLock;
   U32 gLastRequestId = 0;

   // Owns the job from its first line, so every exit frees it. The resolver runs before the lock
   // is taken, so a slow look-up does not hold up asyncHostLookupTakeFinished.
   void* lookupThread(void* argument)
   {
      std::unique_ptr<Job> job(static_cast<Job*>(argument));
      AsyncHostLookupResult result;
      std::memset(&result, 0, sizeof(result));
      result.requestId = job->requestId;
      result.found = netResolveHostName(job->hostName.c_str(), result.address);

      // Declared after job and so destroyed before it: the mutex is unlocked before the job drops
      // what may be the last reference to the mailbox.
      std::lock_guard<std::mutex> guard(job->mailbox->lock);
      job->mailbox->finished.push_back(result);
      return nullptr;
   }
}

U32 asyncHostLookupStart(const char* hostName)
{
   U32 id;
   {
      std::lock_guard<std::mutex> guard(gIdLock);
      id = ++gLastRequestId;
      // After 0xFFFFFFFF the counter wraps to 0, which means failure to callers, so it steps on to
      // 1.
      if (id == 0)
         id = ++gLastRequestId;
   }

   Job* job = new Job{theMailbox(), hostName ? hostName : "", id};
   pthread_attr_t attributes;
   if (pthread_attr_init(&attributes) != 0)
   {
      delete job;
      return 0;
   }
   pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
   pthread_t thread;
   int failed = pthread_create(&thread, &attributes, lookupThread, job);
   pthread_attr_destroy(&attributes);
   if (failed)
   {
      // No thread took the job over, so it is still owned here.
      delete job;
      return 0;
   }
   return id;
}

// Never waits for a resolver. On false, *out is left untouched.
bool asyncHostLookupTakeFinished(AsyncHostLookupResult* out)
{
   Mailbox& mailbox = *theMailbox();
   std::lock_guard<std::mutex> guard(mailbox.lock);
   if (mailbox.finished.empty())
      return false;
   *out = mailbox.finished.front();
   mailbox.finished.pop_front();
   return true;
}
