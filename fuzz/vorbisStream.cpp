// vorbisStream.cpp -- fuzz target: Ogg Vorbis decoding over an engine stream as whole buffers and streams use it.
#include "audio/vorbisDecoder.h"
#include "core/memStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
   void check(bool ok)
   {
      if (!ok)
         std::abort();
   }

   /// Decodes pieces of a stream buffer's size; at most limit pieces.
   U64 decodePieces(VorbisDecoder& decoder, U32 limit)
   {
      static U8 piece[0x8000];
      U64 total = 0;
      for (U32 i = 0; i < limit; i++)
      {
         const U32 got = decoder.read(piece, sizeof(piece));
         check(got <= sizeof(piece));
         if (got == 0)
            break;
         total += got;
      }
      return total;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > 0x100000)
      return 0;
   std::vector<uint8_t> bytes(data, data + size);
   MemStream stream(U32(size), bytes.data(), true, false);
   VorbisDecoder decoder;
   if (!decoder.open(&stream))
      return 0;
   check(decoder.getChannels() > 0 && decoder.getSampleRate() > 0);

   const S64 frames = decoder.getTotalFrames();
   const F64 seconds = decoder.getTotalTime();
   decodePieces(decoder, 64);
   decoder.getTime();
   decoder.getFramePosition();

   if (decoder.isSeekable())
   {
      // A seek to the middle and to just before the end, as the stream's seek does.
      if (seconds > 0.0)
      {
         decoder.seekTime(seconds / 2);
         decodePieces(decoder, 2);
         decoder.seekTime(seconds - 0.001);
         decodePieces(decoder, 2);
      }
      if (decoder.rewind())
         decodePieces(decoder, 2);
   }
   check(frames >= -1);
   decoder.close();
   check(!decoder.isOpen() && decoder.read(bytes.data(), U32(size)) == 0);
   return 0;
}
