// audioStreamSource.cpp -- the stream factory and the buffer queue shared by WAV and Vorbis streams.
#include "audio/audioStreamSource.h"

#include "audio/oggMixedStreamSource.h"
#include "audio/vorbisStreamSource.h"
#include "audio/wavStreamSource.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "platform/openALBinding.h"

#include <cstring>

using namespace OpenALBinding;

namespace
{
   /// One decoding block for every file stream: they all refill on the main
   /// thread under the sound lock, one buffer at a time.
   U8 gScratch[AudioFileStreamSource::BufferSize];

   bool hasExtension(const char* name, const char* extension)
   {
      const dsize_t length = std::strlen(name);
      return length > 3 && Platform::stricmp(name + length - 4, extension) == 0;
   }
}

AudioStreamSource::AudioStreamSource(const char* fileName) : mFileName(StringTable::insert(fileName ? fileName : "", true))
{
}

void AudioStreamSource::pauseStream()
{
   if (mSource)
      alSourcePause(mSource);
}

void AudioStreamSource::resumeStream()
{
   if (mSource)
      alSourcePlay(mSource);
}

AudioStreamSource* createAudioStreamSource(const char* fileName)
{
   if (!fileName)
      return nullptr;
   if (Platform::stricmp(fileName, "oggMixedStream") == 0)
      return new OggMixedStreamSource(fileName);
   if (hasExtension(fileName, ".wav"))
      return new WavStreamSource(fileName);
   if (hasExtension(fileName, ".ogg"))
      return new VorbisStreamSource(fileName);
   return nullptr;
}

//------------------------------------------------------------------------------

AudioFileStreamSource::AudioFileStreamSource(const char* fileName) : AudioStreamSource(fileName)
{
}

AudioFileStreamSource::~AudioFileStreamSource()
{
}

void AudioFileStreamSource::detachBuffers()
{
   if (!mSource)
      return;
   alSourceStop(mSource);
   alSourcei(mSource, AL_BUFFER, AL_NONE);   // takes the whole queue off
   mDrainCount = 0;
}

bool AudioFileStreamSource::initStream()
{
   freeStream();
   mEndOfData = false;
   mFinished = false;
   if (!mSource)
      return false;
   detachBuffers();

   ResourceManager* manager = ResourceManager::get();
   mFile = manager ? manager->openStreamByName(mFileName) : nullptr;
   if (!mFile)
      return false;   // a missing file is silent, as for whole buffers
   if (!openDecoder())
   {
      freeStream();
      return false;
   }
   mRemainingBytes = mTotalBytes;

   alGetError();
   alGenBuffers(NumBuffers, mBuffers);
   if (alGetError() != AL_NO_ERROR)
   {
      std::memset(mBuffers, 0, sizeof(mBuffers));
      freeStream();
      return false;
   }
   mBuffersGenerated = true;

   if (!fillQueue())
   {
      freeStream();
      return false;
   }
   alSourcei(mSource, AL_LOOPING, AL_FALSE);
   mStreamOpen = true;
   mReady = true;
   return true;
}

bool AudioFileStreamSource::fillBuffer(U32 buffer)
{
   U32 chunk = BufferSize - BufferSize % mFrameSize;
   if (mTotalBytes >= 0 && mRemainingBytes <= S64(chunk))
   {
      chunk = mRemainingBytes > 0 ? U32(mRemainingBytes) : 0;
      mEndOfData = true;
   }
   U32 bytes = chunk ? decode(gScratch, chunk) : 0;
   if (bytes < chunk || bytes == 0)
      mEndOfData = true;   // the decoder ran dry before the length the file claimed
   if (mTotalBytes >= 0)
      mRemainingBytes -= bytes;
   bytes -= bytes % mFrameSize;
   if (bytes == 0)
      return false;
   alBufferData(buffer, mFormat, gScratch, ALsizei(bytes), mFrequency);
   return true;
}

bool AudioFileStreamSource::fillQueue()
{
   // Only the buffers that got samples are queued: a short sound fills fewer
   // than all of them, and OpenAL refuses a queue with empty buffers.
   U32 filled = 0;
   alGetError();
   while (filled < NumBuffers)
   {
      if (mEndOfData)
      {
         // A short looping sound fills the whole queue, so that it never
         // runs dry between two updates.
         if (!mDescription.isLooping)
            break;
         rewind();
         if (mEndOfData)
            break;
      }
      if (!fillBuffer(mBuffers[filled]))
         break;
      if (alGetError() != AL_NO_ERROR)
         return false;
      filled++;
   }
   if (filled)
   {
      alSourceQueueBuffers(mSource, ALsizei(filled), mBuffers);
      if (alGetError() != AL_NO_ERROR)
         return false;
   }
   mDrainCount = filled;
   return true;
}

void AudioFileStreamSource::rewind()
{
   if (!rewindDecoder())
      return;   // the stream ends here instead of looping
   mRemainingBytes = mTotalBytes;
   mEndOfData = false;
}

bool AudioFileStreamSource::updateBuffers()
{
   if (!mReady || !mSource)
      return false;
   if (mFinished)
      return false;
   const bool looping = mDescription.isLooping;
   if (mEndOfData && looping)
      rewind();

   // Two passes at most: a source that ran dry while we refilled may hold
   // buffers it has already played, and they must come off before it restarts.
   for (U32 pass = 0; pass < 2; pass++)
   {
      alGetError();
      ALint processed = 0;
      alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
      for (ALint i = 0; i < processed; i++)
      {
         ALuint buffer = 0;
         alSourceUnqueueBuffers(mSource, 1, &buffer);
         if (alGetError() != AL_NO_ERROR)
            return false;
         if (mDrainCount)
            mDrainCount--;
         if (mEndOfData)
            continue;   // draining: the played buffer stays off the queue
         if (fillBuffer(buffer))
         {
            alSourceQueueBuffers(mSource, 1, &buffer);
            if (alGetError() != AL_NO_ERROR)
               return false;
            mDrainCount++;
         }
         if (mEndOfData && looping)
            rewind();   // no gap: the next buffer starts from the top
      }

      if (mDrainCount == 0)
      {
         // Every buffer has played and nothing more came out.
         mFinished = true;
         return false;
      }

      ALint state = AL_STOPPED;
      alGetSourcei(mSource, AL_SOURCE_STATE, &state);
      if (state != AL_STOPPED)
         return true;
      ALint stillProcessed = 0;
      alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &stillProcessed);
      if (stillProcessed == 0)
      {
         // Starved (the updates came too late): play what is queued now.
         alSourcePlay(mSource);
         return true;
      }
   }
   return true;
}

void AudioFileStreamSource::freeStream()
{
   mStreamOpen = false;
   mReady = false;
   closeDecoder();
   if (mFile)
   {
      if (ResourceManager* manager = ResourceManager::get())
         manager->closeStream(mFile);
      mFile = nullptr;
   }
   if (mBuffersGenerated)
   {
      // Buffers still queued on a source cannot be deleted: detach them first.
      detachBuffers();
      alDeleteBuffers(NumBuffers, mBuffers);
      std::memset(mBuffers, 0, sizeof(mBuffers));
      mBuffersGenerated = false;
   }
   mDrainCount = 0;
}
