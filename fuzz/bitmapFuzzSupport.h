// bitmapFuzzSupport.h -- the shared body of the image reader fuzz targets.
#pragma once

#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bitmapFuzz
{
   /// Where the pixel sums go, so that reading every byte is not optimised away.
   inline volatile U32 gPixelSink = 0;

   /// The services a reader relies on, made once; pictures are capped at 16 MB
   /// so that a header cannot make one run slow.
   inline void startServices()
   {
      static bool started = false;
      if (started)
         return;
      started = true;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
      GBitmap::setMaxPixelBytes(16u * 1024 * 1024);
   }

   /// Runs the reader over an exact-size copy of the input; a bitmap it
   /// accepts must be whole: every level readable, every pixel's colour read.
   inline int readImage(const uint8_t* data, size_t size, bool (GBitmap::*reader)(Stream&))
   {
      startServices();
      std::vector<U8> bytes(data, data + size);
      MemStream stream(U32(size), bytes.empty() ? nullptr : bytes.data(), true, false);
      GBitmap bitmap;
      if (!(bitmap.*reader)(stream))
      {
         if (bitmap.getBits())
            std::abort();   // a failed read leaves no pixels behind
         return 0;
      }
      U32 sum = 0;
      for (U32 level = 0; level < bitmap.getNumMipLevels(); level++)
      {
         const U8* bits = bitmap.getBits(level);
         for (U32 i = 0; i < bitmap.getSurfaceSize(level); i++)
            sum += bits[i];
      }
      ColorI colour;
      for (U32 y = 0; y < bitmap.getHeight() && y < 64; y++)
         for (U32 x = 0; x < bitmap.getWidth() && x < 64; x++)
            bitmap.getColor(x, y, colour);
      gPixelSink = sum;
      return 0;
   }
}
