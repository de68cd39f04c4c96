// wavFile.h -- finds the PCM format and sample data of a RIFF WAVE file, for whole-file and streamed reading.
#pragma once

#include "platform/types.h"

class Stream;

/// RIFF WAVE layout (all integers little-endian):
///
///   offset  size  field
///   0       4     "RIFF" (not checked)
///   4       4     U32 RIFF length (bytes after this field)
///   8       4     "WAVE" (not checked)
///   12      ...   chunks, each:
///                   4  chunk id
///                   4  U32 chunk size
///                   n  chunk data, plus one pad byte when n is odd
///
///   "fmt " data:    U16 format tag (1 = PCM), U16 channels, U32 sample rate,
///                   U32 byte rate, U16 block align, U16 bits per sample,
///                   then possibly more (skipped)
///   "data" data:    the samples, interleaved, 8-bit unsigned or 16-bit signed
///
/// Any other chunk ("LIST", "smpl", "fact", ...) is skipped, whatever its
/// size and wherever it lies: ffmpeg writes a "LIST" chunk before "data",
/// other tools write "fact", "smpl" or "bext".
struct WavInfo
{
   U16 formatTag = 0;      ///< of the last "fmt " chunk seen; 0 when none
   U16 channels = 0;
   U32 sampleRate = 0;
   U16 bitsPerSample = 0;
   U32 dataStart = 0;      ///< stream position of the first sample byte
   U32 dataSize = 0;       ///< sample bytes that are really in the stream, whole frames only
   bool truncated = false; ///< the "data" chunk claims more bytes than the stream holds

   /// The OpenAL sample format for a playable PCM layout (8 or 16 bits,
   /// one or two channels); 0 for anything else.
   S32 getALFormat() const;
   /// Bytes of one sample frame (all channels); 0 for an unplayable layout.
   U32 getFrameSize() const;
};

/// Why a stream is not a playable WAV file.
enum class WavError
{
   None,
   NoFormat,       ///< no "fmt " chunk before the end
   NotPCM,         ///< a format tag other than 1
   Unsupported,    ///< PCM, but not 8/16-bit or not 1/2 channels
   NoData,         ///< no "data" chunk after the PCM "fmt " chunk
};

/// Walks the chunks from the stream's start until the first "data" chunk
/// that follows a PCM "fmt " chunk, fills info and leaves the stream at
/// info.dataStart.  Never reads past the stream's end and never trusts a
/// size field further than the stream reaches.
WavError readWavInfo(Stream& stream, WavInfo& info);

/// A short description of the error for messages ("not PCM", ...).
const char* getWavErrorText(WavError error, const WavInfo& info);
