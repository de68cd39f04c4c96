// posixSemaphore.cpp -- counting semaphores over POSIX unnamed semaphores.
#include "platform/countingSemaphore.h"

#include <cerrno>
#include <climits>
#include <semaphore.h>

// Wraps one process-private POSIX semaphore, created and destroyed with its owner, where wait
// takes a unit and signal returns one.
struct CountingSemaphore::Record
{
   sem_t semaphore;
};

static_assert(SEM_VALUE_MAX >= CountingSemaphore::MaxCount, "semaphore range");

CountingSemaphore::CountingSemaphore(S32 initialCount) : mRecord(new Record)
{
   if (initialCount < 0)
      initialCount = 0;
   sem_init(&mRecord->semaphore, 0, unsigned(initialCount));
}

CountingSemaphore::~CountingSemaphore()
{
   sem_destroy(&mRecord->semaphore);
   delete mRecord;
}

bool CountingSemaphore::wait(bool block)
{
   // Without blocking, false means no unit was free. A blocking wait resumes after a signal
   // handler interrupts it, so false there means a real error.
   if (!block)
      return sem_trywait(&mRecord->semaphore) == 0;
   while (sem_wait(&mRecord->semaphore) != 0)
      if (errno != EINTR)
         return false;
   return true;
}

void CountingSemaphore::signal()
{
   sem_post(&mRecord->semaphore);   // EOVERFLOW past MaxCount: the unit is dropped
}
