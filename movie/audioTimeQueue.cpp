// audioTimeQueue.cpp -- the movie's sound clock, shared by the decode thread and the main thread.
#include "movie/audioTimeQueue.h"

#include "platform/mutex.h"

#include <algorithm>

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
   mNodes.push_back(Node{buffer, seconds, true});
}

F64 AudioTimeQueue::played(U32 buffer)
{
   MutexLock lock(mMutex);
   // The source unqueues from its front, so the oldest entry of a recycled
   // name is the one that left.
   for (size_t i = 0; i < mNodes.size(); i++)
   {
      if (mNodes[i].buffer != buffer)
         continue;
      F64 sum = 0.0;
      for (size_t j = 0; j <= i; j++)
         if (mNodes[j].counts)
            sum += mNodes[j].seconds;
      mNodes.erase(mNodes.begin(), mNodes.begin() + std::ptrdiff_t(i + 1));
      mClock += sum;
      return sum;
   }
   return 0.0;
}

void AudioTimeQueue::restart(F64 seconds)
{
   MutexLock lock(mMutex);
   mClock = seconds;
   for (Node& node : mNodes)
      node.counts = false;
}

void AudioTimeQueue::clear()
{
   MutexLock lock(mMutex);
   mNodes.clear();
   mNodes.shrink_to_fit();
}

F64 AudioTimeQueue::getClock() const
{
   MutexLock lock(mMutex);
   return mClock;
}

F64 AudioTimeQueue::clockAt(F64 playedSeconds) const
{
   MutexLock lock(mMutex);
   F64 clock = mClock;
   F64 remaining = playedSeconds;
   for (const Node& node : mNodes)
   {
      if (remaining <= 0.0)
         break;
      const F64 part = std::min(remaining, node.seconds);
      if (node.counts)
         clock += part;
      remaining -= part;
   }
   return clock;
}

U32 AudioTimeQueue::size() const
{
   MutexLock lock(mMutex);
   return U32(mNodes.size());
}
