// wavStreamSource.h -- a PCM WAV file streamed through the buffer queue.
#pragma once

#include "audio/audioStreamSource.h"

/// Streams the samples of a RIFF WAVE file, found by walking its chunks as
/// whole-file reading does (so files with "LIST", "fact" or other chunks
/// before "data" play correctly).  Time queries and seeks are not offered.
class WavStreamSource : public AudioFileStreamSource
{
public:
   explicit WavStreamSource(const char* fileName);
   ~WavStreamSource() override;

   /// Warn "... not implemented in WaveStreams yet" and answer -1 / false.
   F32 GetElapsedTime() override;
   F32 GetTotalTime() override;
   bool seekToTime(F32 seconds) override;

protected:
   bool openDecoder() override;
   void closeDecoder() override {}
   U32 decode(void* buffer, U32 size) override;
   bool rewindDecoder() override;

private:
   U32 mDataStart = 0;   ///< stream position of the first sample byte
};
