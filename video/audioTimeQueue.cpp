// audioTimeQueue.cpp -- the movie's sound clock, shared by the decode thread and the main thread.
#include "video/audioTimeQueue.h"

#include "platform/mutex.h"

AudioTimeQueue::AudioTimeQueue() : mMutex(Mutex::create())
{
}

AudioTimeQueue::~AudioTimeQueue()
{
   delete mMutex;
}

void AudioTimeQueue::push(U32 buffer, F64 seconds)
{
   MutexLock lock(mMutex);
   mNodes.push_back(Node{buffer, seconds});
}

void AudioTimeQueue::clear()
{
   MutexLock lock(mMutex);
   mNodes.clear();
   mNodes.shrink_to_fit();
   mLastBuffer = -1;
}

F64 AudioTimeQueue::consumeLocked(S32 buffer)
{
   if (buffer == mLastBuffer)
      return 0.0;
   mLastBuffer = buffer;
   // Names are recycled: the newest entry of a name is the one that can be
   // playing, since a buffer is queued again only after it has played.
   for (size_t i = mNodes.size(); i-- > 0;)
   {
      if (S32(mNodes[i].buffer) != buffer)
         continue;
      F64 sum = 0.0;
      for (size_t j = 0; j <= i; j++)
         sum += mNodes[j].seconds;
      mNodes.erase(mNodes.begin(), mNodes.begin() + std::ptrdiff_t(i + 1));
      return sum;
   }
   return 0.0;
}

F64 AudioTimeQueue::consume(S32 buffer)
{
   MutexLock lock(mMutex);
   return consumeLocked(buffer);
}

void AudioTimeQueue::setClock(F64 seconds)
{
   MutexLock lock(mMutex);
   mClock = seconds;
}

F64 AudioTimeQueue::getClock() const
{
   MutexLock lock(mMutex);
   return mClock;
}

F64 AudioTimeQueue::advanceClock(S32 buffer)
{
   MutexLock lock(mMutex);
   mClock += consumeLocked(buffer);
   return mClock;
}

U32 AudioTimeQueue::size() const
{
   MutexLock lock(mMutex);
   return U32(mNodes.size());
}
