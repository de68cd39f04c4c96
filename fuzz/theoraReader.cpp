// theoraReader.cpp -- fuzz target: the Ogg Theora/Vorbis reading path of movie textures (headers, frames, PCM, restarts, conversion).
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "movie/oggTheoraReader.h"
#include "movie/yuvToRgb.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
   // Feeds arbitrary bytes to the movie reader as an in-memory stream and aborts when a result
   // breaks a checked limit. Input the reader rejects ends the run normally. Accepted input goes
   // through readSome three times: after opening, after a restart at the data start, and after a
   // restart at half the input's size.
   void check(bool ok)
   {
      if (!ok)
         std::abort();
   }

   /// Reads up to limit video packets and whatever sound comes with them.
   void readSome(OggTheoraReader& reader, const YuvToRgb& converter, GBitmap& bitmap, U32 limit)
   {
      static S16 pcm[4096];
      for (U32 i = 0; i < limit; i++)
      {
         TheoraFrameInfo info;
         if (!reader.nextVideoPacket(info))
            break;
         check(info.frame >= -1);
         if (info.decoded)
            check(reader.convertFrame(converter, &bitmap));
         // When getPcm yields nothing, another audio packet is taken and the next round tries
         // again; eight rounds bound the work per video packet.
         for (U32 round = 0; round < 8; round++)
         {
            const U32 got = reader.getPcm(pcm, 4096);
            check(got <= 4096);
            if (!got && !reader.takeAudioPacket())
               break;
         }
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   // The fuzzer calls this function repeatedly in one process, so the engine set-up must run only
   // once.
   static bool started = false;
   if (!started)
   {
      started = true;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
   }
   if (size > 0x100000)
      return 0;
   std::vector<uint8_t> bytes(data, data + size);
   MemStream stream(U32(size), bytes.empty() ? nullptr : bytes.data(), true, false);
   // Declared after the stream, so it is destroyed before it.
   OggTheoraReader reader;
   if (!reader.open(&stream))
      return 0;
   const th_info& info = reader.getInfo();
   check(info.pic_width > 0 && info.pic_height > 0);
   check(info.frame_width <= OggTheoraReader::MaxFrameSide && info.frame_height <= OggTheoraReader::MaxFrameSide);
   if (reader.hasAudio())
      check(reader.getChannels() >= 1 && reader.getChannels() <= 2 && reader.getRate() > 0);

   static const YuvToRgb converter;
   GBitmap bitmap;
   // Each side takes the larger extent: a 320x240 frame with a 300x250 picture gets 320x250.
   if (!bitmap.allocateBitmap(std::max(info.frame_width, info.pic_width), std::max(info.frame_height, info.pic_height),
                              false, GBitmap::RGB))
      return 0;
   readSome(reader, converter, bitmap, 64);
   reader.discardAudio();
   reader.restart(reader.getDataStart());
   readSome(reader, converter, bitmap, 8);
   // This offset need not fall on an Ogg page boundary.
   reader.restart(U32(size / 2));
   readSome(reader, converter, bitmap, 8);
   return 0;
}
