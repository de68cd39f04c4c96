// oggMixedStreamSource.cpp -- 48 buffers handed to the movie decoder and queued back on the slot's source.
#include "audio/oggMixedStreamSource.h"

#include "audio/audioLock.h"
#include "platform/openALBinding.h"

#include <cstring>

using namespace OpenALBinding;

// Lends a fixed pool of OpenAL buffers to an outside decoder and plays them back in queue order.
// After initStream, the decoder loops through getFreeBuffer, its own fill, and queueBuffer; played
// buffers return through unqueuePlayed. mInUse marks buffers that have been handed out, and a
// recycled one keeps its mark until unqueueProcessed clears it. mReady gates the buffer calls,
// which take the sound lock because decoder and sound code share this state.
OggMixedStreamSource::OggMixedStreamSource(const char* fileName) : AudioStreamSource(fileName)
{
}

OggMixedStreamSource::~OggMixedStreamSource()
{
   if (mReady || mBuffersGenerated)
      freeStream();
}

bool OggMixedStreamSource::initStream()
{
   AudioLock lock;
   if (!mSource)
      return false;
   // OpenAL refuses to change AL_BUFFER on a playing source, so the stop comes first.
   alSourceStop(mSource);
   alSourcei(mSource, AL_BUFFER, AL_NONE);
   // Clears any older error, so the check below speaks for alGenBuffers alone.
   alGetError();
   alGenBuffers(NumBuffers, mBuffers);
   if (alGetError() != AL_NO_ERROR)
   {
      std::memset(mBuffers, 0, sizeof(mBuffers));
      return false;
   }
   mBuffersGenerated = true;
   std::memset(mInUse, 0, sizeof(mInUse));
   alSourcei(mSource, AL_LOOPING, AL_FALSE);
   mReady = true;
   return true;
}

void OggMixedStreamSource::freeStream()
{
   AudioLock lock;
   // Cleared under the lock before the buffers go, so a decoder call that was waiting finds the
   // stream closed.
   mReady = false;
   if (!mBuffersGenerated)
      return;
   if (mSource)
   {
      // A buffer still attached to a source cannot be deleted; stopping and detaching must precede
      // alDeleteBuffers.
      alSourceStop(mSource);
      alSourcei(mSource, AL_BUFFER, AL_NONE);
   }
   alDeleteBuffers(NumBuffers, mBuffers);
   alGetError();
   std::memset(mBuffers, 0, sizeof(mBuffers));
   std::memset(mInUse, 0, sizeof(mInUse));
   mBuffersGenerated = false;
}

bool OggMixedStreamSource::hasFreeBuffer()
{
   AudioLock lock;
   if (!mReady || !mSource)
      return false;
   for (U32 i = 0; i < NumBuffers; i++)
      if (!mInUse[i])
         return true;
   ALint processed = 0;
   alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
   return processed > 0;
}

U32 OggMixedStreamSource::getFreeBuffer()
{
   AudioLock lock;
   if (!mReady || !mSource)
      return 0;
   for (U32 i = 0; i < NumBuffers; i++)
   {
      if (!mInUse[i])
      {
         mInUse[i] = true;
         return mBuffers[i];
      }
   }
   ALint processed = 0;
   alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
   // The pool is used up first: 48 calls hand out fresh buffers, and the 49th needs a played one.
   // That buffer goes straight back to the decoder, so its mInUse mark stays set.
   return processed > 0 ? unqueuePlayed() : 0;
}

// Callers check AL_BUFFERS_PROCESSED first, since OpenAL reports an error when asked to unqueue a
// buffer that has not been played.
U32 OggMixedStreamSource::unqueuePlayed()
{
   alGetError();
   ALuint buffer = 0;
   alSourceUnqueueBuffers(mSource, 1, &buffer);
   if (alGetError() != AL_NO_ERROR)
      return 0;
   if (mPlayedCallback)
      mPlayedCallback(mPlayedData, buffer);
   return buffer;
}

bool OggMixedStreamSource::queueBuffer(U32 buffer)
{
   AudioLock lock;
   if (!mReady || !mSource)
      return false;
   alGetError();
   ALuint name = buffer;
   alSourceQueueBuffers(mSource, 1, &name);
   return alGetError() == AL_NO_ERROR;
}

void OggMixedStreamSource::unqueueProcessed()
{
   AudioLock lock;
   if (!mReady || !mSource)
      return;
   ALint processed = 0;
   alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
   for (ALint i = 0; i < processed; i++)
   {
      U32 buffer = unqueuePlayed();
      // A refusal would repeat on the next round, so the loop ends instead of using up the count.
      if (!buffer)
         break;
      // Off the queue and not handed out: free for getFreeBuffer again.
      for (U32 j = 0; j < NumBuffers; j++)
         if (mBuffers[j] == buffer)
            mInUse[j] = false;
   }
}

void OggMixedStreamSource::setPlayedCallback(PlayedCallback callback, void* data)
{
   AudioLock lock;
   mPlayedCallback = callback;
   mPlayedData = data;
}
