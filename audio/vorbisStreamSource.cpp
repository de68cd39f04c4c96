// vorbisStreamSource.cpp -- Vorbis streams: decoding, time and seeking over the shared buffer queue.
#include "audio/vorbisStreamSource.h"

#include "console/consoleOutput.h"
#include "platform/openALBinding.h"

using namespace OpenALBinding;

// Plugs VorbisDecoder into the file stream base class: openDecoder sets the format, decode
// supplies PCM, and seekToTime rebuilds the queue at a new place. The byte counts kept for the
// base are in decoded PCM, not in file bytes.
VorbisStreamSource::VorbisStreamSource(const char* fileName) : AudioFileStreamSource(fileName)
{
}

VorbisStreamSource::~VorbisStreamSource()
{
   // Called here while mDecoder is alive and virtual calls still reach this class; neither holds
   // in the base destructor.
   freeStream();
}

bool VorbisStreamSource::openDecoder()
{
   if (!mDecoder.open(mFile))
   {
      Con::errorf("VorbisStreamSource::initStream() - '%s' is not an Ogg Vorbis file.", mFileName);
      return false;
   }
   const U32 channels = mDecoder.getChannels();
   if (channels > 2)
   {
      Con::errorf("VorbisStreamSource::initStream() - '%s' has %u channels; only mono and stereo sounds can be played.",
                  mFileName, channels);
      mDecoder.close();
      return false;
   }
   mFormat = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
   mFrequency = S32(mDecoder.getSampleRate());
   mFrameSize = channels * 2;
   const S64 frames = mDecoder.getTotalFrames();
   // Ten seconds of 44100 Hz stereo are 441000 frames of 4 bytes, 1764000 bytes; -1 marks an
   // unknown length.
   mTotalBytes = frames < 0 ? -1 : frames * mFrameSize;
   return true;
}

void VorbisStreamSource::closeDecoder()
{
   mDecoder.close();
}

U32 VorbisStreamSource::decode(void* buffer, U32 size)
{
   return mDecoder.read(buffer, size);
}

bool VorbisStreamSource::rewindDecoder()
{
   return mDecoder.rewind();
}

F32 VorbisStreamSource::GetElapsedTime()
{
   return F32(mDecoder.getTime());
}

F32 VorbisStreamSource::GetTotalTime()
{
   return F32(mDecoder.getTotalTime());
}

bool VorbisStreamSource::seekToTime(F32 seconds)
{
   mEndOfData = false;
   if (!mReady || !mSource || !mDecoder.isSeekable())
      return false;
   ALint state = AL_STOPPED;
   alGetSourcei(mSource, AL_SOURCE_STATE, &state);
   if (state != AL_PLAYING && state != AL_PAUSED)
      return false;

   // The state was read before this point because it decides below whether to pause again. From
   // here on a failure leaves the old queue detached.
   detachBuffers();
   F64 target = seconds;
   const F64 last = mDecoder.getTotalTime() - 0.001;
   if (target > last)
      target = last;
   // Written as a negation so that NaN also ends at 0, as does a file whose unknown length makes
   // last negative.
   if (!(target > 0.0))
      target = 0.0;
   if (!mDecoder.seekTime(target))
      return false;
   if (mTotalBytes >= 0)
      mRemainingBytes = mTotalBytes - mDecoder.getFramePosition() * mFrameSize;
   mFinished = false;

   if (!fillQueue())
      return false;
   // Looping in OpenAL would repeat the queued buffers rather than the file.
   alSourcei(mSource, AL_LOOPING, AL_FALSE);
   alSourcePlay(mSource);
   // OpenAL pauses only a playing source, so the new queue is started first.
   if (state == AL_PAUSED)
      alSourcePause(mSource);
   return true;
}
