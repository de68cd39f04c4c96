// audioLock.cpp -- the sound lock, made on first use.
#include "audio/audioLock.h"

#include "platform/mutex.h"

namespace
{
   Mutex* soundMutex()
   {
      static Mutex* mutex = Mutex::create();
      return mutex;
   }
}

AudioLock::AudioLock() : mLocked(soundMutex()->acquire(true))
{
}

AudioLock::~AudioLock()
{
   if (mLocked)
      soundMutex()->release();
}
