// wavReader.cpp -- fuzz target: the RIFF chunk walk of WAV files and reading their samples piece by piece as streams do.
#include "audio/wavFile.h"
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
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > 0x1000000)
      return 0;
   std::vector<uint8_t> bytes(data, data + size);
   MemStream stream(U32(size), bytes.data(), true, false);
   WavInfo info;
   const WavError error = readWavInfo(stream, info);
   check(getWavErrorText(error, info) != nullptr);
   if (error != WavError::None)
      return 0;

   // The samples lie inside the file, in whole frames of a playable layout.
   check(info.getALFormat() != 0);
   check(info.getFrameSize() != 0 && info.dataSize % info.getFrameSize() == 0);
   check(U64(info.dataStart) + info.dataSize <= size);
   check(stream.getPosition() == info.dataStart);

   // Read them as a stream does, in 32 KB pieces, then rewind as a loop does.
   static U8 piece[0x8000];
   for (int pass = 0; pass < 2; pass++)
   {
      U32 remaining = info.dataSize;
      while (remaining)
      {
         const U32 n = remaining < sizeof(piece) ? remaining : U32(sizeof(piece));
         check(stream.read(n, piece));
         remaining -= n;
      }
      check(stream.setPosition(info.dataStart));
   }
   return 0;
}
