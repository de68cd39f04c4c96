// wavFile.cpp -- the RIFF chunk walk shared by whole WAV buffers and WAV streams.
#include "audio/wavFile.h"

#include "core/stream.h"
#include "platform/platformString.h"
#include "platform/openALBinding.h"

namespace
{
   // Finds the format and sample data of a WAV file by walking its chunks, without reading the
   // samples. readWavInfo fills a WavInfo and leaves the position and size of the data in it;
   // getALFormat decides what is playable, and getFrameSize builds on that. On failure the WavInfo
   // keeps the format values that were read, which getWavErrorText needs for its messages.
   constexpr U32 FmtId  = makeFourCC('f', 'm', 't', ' ');
   constexpr U32 DataId = makeFourCC('d', 'a', 't', 'a');
   constexpr U16 FormatPCM = 1;

   /// Moves the stream to position when the stream reaches that far.
   bool seekWithin(Stream& stream, U64 position)
   {
      // Compared in 64 bits before the cast, since a chunk start plus a large size can pass the
      // 32-bit range.
      if (position > stream.getStreamSize())
         return false;
      return stream.setPosition(U32(position));
   }
}

S32 WavInfo::getALFormat() const
{
   if (formatTag != FormatPCM)
      return 0;
   if (bitsPerSample == 8)
      return channels == 1 ? AL_FORMAT_MONO8 : channels == 2 ? AL_FORMAT_STEREO8 : 0;
   if (bitsPerSample == 16)
      return channels == 1 ? AL_FORMAT_MONO16 : channels == 2 ? AL_FORMAT_STEREO16 : 0;
   return 0;
}

U32 WavInfo::getFrameSize() const
{
   // 16-bit stereo gives 2 * 2 = 4; a format that cannot be played gives 0, so callers must rule
   // that out before dividing.
   return getALFormat() ? U32(channels) * (bitsPerSample / 8) : 0;
}

WavError readWavInfo(Stream& stream, WavInfo& info)
{
   info = WavInfo();
   if (!stream.setPosition(0))
      return WavError::NoFormat;

   U32 riffTag = 0, riffLength = 0, formTag = 0;
   if (!stream.readU32(&riffTag) || !stream.readU32(&riffLength) || !stream.readU32(&formTag))
      return WavError::NoFormat;

   // Bytes of chunks the RIFF header announces; the stream's end bounds the
   // walk as well, so a wrong length never makes it read further.
   S64 remaining = S64((U64(riffLength) + 1) & ~U64(1)) - 4;
   bool havePCM = false;
   bool sawFormat = false;

   while (remaining > 0)
   {
      U32 id = 0, size = 0;
      if (!stream.readU32(&id) || !stream.readU32(&size))
         break;
      const U64 bodyStart = stream.getPosition();
      // Chunks are padded to an even length: a size of 5 occupies 6 bytes.
      const U64 paddedSize = U64(size) + (size & 1);

      if (id == FmtId && size >= 16)
      {
         U16 tag = 0, channels = 0, blockAlign = 0, bits = 0;
         U32 rate = 0, byteRate = 0;
         if (!stream.readU16(&tag) || !stream.readU16(&channels) || !stream.readU32(&rate) ||
             !stream.readU32(&byteRate) || !stream.readU16(&blockAlign) || !stream.readU16(&bits))
            break;
         sawFormat = true;
         info.formatTag = tag;
         info.channels = channels;
         info.sampleRate = rate;
         info.bitsPerSample = bits;
         // A data chunk counts only after a PCM format chunk; before that it is skipped like an
         // unknown one.
         havePCM = tag == FormatPCM;
      }
      else if (id == DataId && havePCM)
      {
         if (!info.getALFormat())
            return WavError::Unsupported;
         const U64 available = stream.getStreamSize() - bodyStart;
         U64 bytes = size;
         // A file cut short still yields the samples it has, with truncated set and no error
         // returned.
         if (bytes > available)
         {
            bytes = available;
            info.truncated = true;
         }
         // Drops a partial last frame: 1003 bytes of 16-bit stereo become 1000. The format check
         // above keeps the divisor from being 0.
         bytes -= bytes % info.getFrameSize();
         info.dataStart = U32(bodyStart);
         info.dataSize = U32(bytes);
         return WavError::None;
      }

      // Seeks from the start of the body, so extra bytes in a format chunk longer than 16 are
      // skipped too.
      if (!seekWithin(stream, bodyStart + paddedSize))
         break;
      // The 8 bytes are the id and size fields, so a 16-byte format chunk uses up 24.
      remaining -= S64(8 + paddedSize);
   }

   if (!sawFormat)
      return WavError::NoFormat;
   if (!havePCM)
      return WavError::NotPCM;
   // Reached with a PCM format but no data chunk; an unplayable format is reported ahead of the
   // missing data.
   return info.getALFormat() ? WavError::NoData : WavError::Unsupported;
}

const char* getWavErrorText(WavError error, const WavInfo& info)
{
   // Shared by all calls: a formatted message lasts until the next one overwrites it, so use or
   // copy it first.
   static char text[96];
   switch (error)
   {
   case WavError::None:
      return "no error";
   case WavError::NoFormat:
      return "no format chunk";
   case WavError::NotPCM:
      Platform::sprintf(text, sizeof(text), "format %u is not PCM", unsigned(info.formatTag));
      return text;
   case WavError::Unsupported:
      Platform::sprintf(text, sizeof(text), "%u-bit sound with %u channels cannot be played (8 or 16 bits, 1 or 2 channels)",
                    unsigned(info.bitsPerSample), unsigned(info.channels));
      return text;
   case WavError::NoData:
      return "no sample data";
   }
   return "";
}
