// vorbisStreamSource.h -- an Ogg Vorbis file decoded piece by piece into the buffer queue.
#pragma once

#include "audio/audioStreamSource.h"
#include "audio/vorbisDecoder.h"

/// Streams an Ogg Vorbis file (mono or stereo) as 16-bit PCM; knows its
/// time and can seek.
class VorbisStreamSource : public AudioFileStreamSource
{
public:
   explicit VorbisStreamSource(const char* fileName);
   ~VorbisStreamSource() override;

   /// Seconds decoded so far / of the whole file; 0 when not open.
   F32 GetElapsedTime() override;
   F32 GetTotalTime() override;
   /// Restarts the queue at the second (kept 1 ms before the end); only for a
   /// playing or paused stream of a seekable file.  A paused stream stays paused.
   bool seekToTime(F32 seconds) override;

protected:
   bool openDecoder() override;
   void closeDecoder() override;
   U32 decode(void* buffer, U32 size) override;
   bool rewindDecoder() override;

private:
   VorbisDecoder mDecoder;
};
