// wavStreamSource.cpp -- reads the sample bytes of a WAV file piece by piece for the buffer queue.
#include "audio/wavStreamSource.h"

#include "audio/wavFile.h"
#include "console/consoleOutput.h"
#include "core/stream.h"

WavStreamSource::WavStreamSource(const char* fileName) : AudioFileStreamSource(fileName)
{
}

WavStreamSource::~WavStreamSource()
{
   // Runs while the object is still a WavStreamSource: once the base destructor starts, virtual
   // calls no longer reach this class's overrides.
   freeStream();
}

bool WavStreamSource::openDecoder()
{
   WavInfo info;
   // On success the stream is left at the first sample, so decode() can start without a seek.
   const WavError error = readWavInfo(*mFile, info);
   if (error != WavError::None)
   {
      Con::errorf("WavStreamSource::initStream() - '%s': %s.", mFileName, getWavErrorText(error, info));
      return false;
   }
   if (info.truncated)
      Con::warnf("WavStreamSource::initStream() - '%s' is cut short; playing the %u bytes it holds.", mFileName,
                 info.dataSize);
   // A layout other than 8 or 16 bits with one or two channels has already been refused, so
   // neither the format nor the frame size is 0 here; 16-bit stereo gives 4-byte frames.
   mFormat = info.getALFormat();
   mFrequency = S32(info.sampleRate);
   mFrameSize = info.getFrameSize();
   mTotalBytes = info.dataSize;
   mDataStart = info.dataStart;
   return true;
}

U32 WavStreamSource::decode(void* buffer, U32 size)
{
   // readWavInfo bounded the data by the stream's size, so the bytes are there.
   const U32 position = mFile->getPosition();
   if (!mFile->read(size, buffer))
      return 0;
   // The count comes from how far the stream moved, not from the size asked for.
   return mFile->getPosition() - position;
}

bool WavStreamSource::rewindDecoder()
{
   // Goes back to the first sample rather than to offset 0, where the chunk headers would be
   // played as sound. Without a file it answers false.
   return mFile && mFile->setPosition(mDataStart);
}

F32 WavStreamSource::GetElapsedTime()
{
   Con::warnf("GetElapsedTime not implemented in WaveStreams yet");
   return -1.0f;
}

F32 WavStreamSource::GetTotalTime()
{
   Con::warnf("GetTotalTime not implemented in WaveStreams yet");
   return -1.0f;
}

bool WavStreamSource::seekToTime(F32 seconds)
{
   Con::warnf("seekToTime not implemented in WaveStreams yet");
   return false;
}
