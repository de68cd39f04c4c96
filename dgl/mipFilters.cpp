// mipFilters.cpp -- per-format mip filters and their selection by processor.
#include "dgl/mipFilters.h"

#include "platform/platformProcessor.h"

namespace
{
   // Makes the table usable before installMipFilters runs. The values follow the field order
   // rgbWide, rgb, rgba, rgb5551.
   MipFilterTable sTable = { &mipFilterRGB, &mipFilterRGB, &mipFilterRGBA, &mipFilterRGB5551 };

   /// Averages 8-bit channel bytes: each output pixel from up to 2x2 source
   /// pixels.  With a side of 1 the block degenerates to 2 pixels (or 1).
   template <U32 Channels, bool Truncate>
   void filterBytes(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight)
   {
      // An odd side rounds down, so a width of 5 gives 2 pixels and the last source column is not
      // read.
      const U32 width = sourceWidth > 1 ? sourceWidth / 2 : 1;
      const U32 height = sourceHeight > 1 ? sourceHeight / 2 : 1;
      const U32 stride = sourceWidth * Channels;
      // Byte offsets to the right and lower neighbours. An offset of 0 marks a side of 1 and keeps
      // reads inside the level.
      const U32 dx = sourceWidth > 1 ? Channels : 0;
      const U32 dy = sourceHeight > 1 ? stride : 0;
      const U32 count = (dx ? 2 : 1) * (dy ? 2 : 1);
      for (U32 y = 0; y < height; y++)
      {
         const U8* row = source + (y * (dy ? 2 : 1)) * stride;
         for (U32 x = 0; x < width; x++)
         {
            const U8* p = row + x * (dx ? 2 : 1) * Channels;
            for (U32 c = 0; c < Channels; c++)
            {
               // Four bytes add up to as much as 1020, hence the wide type. With two pixels
               // exactly one of dx and dy is 0, so p[c + dx + dy] is the existing neighbour in
               // either direction.
               U32 sum;
               if (count == 4)
                  sum = p[c] + p[c + dx] + p[c + dy] + p[c + dx + dy];
               else if (count == 2)
                  sum = p[c] + p[c + dx + dy];
               else
                  sum = p[c];
               // Adding half the count rounds to nearest: bytes 1, 2, 2, 2 sum to 7 and give 9 / 4
               // = 2, while the truncating form gives 7 / 4 = 1.
               const U32 round = Truncate ? 0 : count / 2;
               *destination++ = U8((sum + round) / count);
            }
         }
      }
   }

   // Extracts one 5-bit channel, a value from 0 to 31.
   inline U32 channel5551(U16 pixel, U32 shift) { return (pixel >> shift) & 0x1F; }
}

void mipFilterRGB(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight)
{
   filterBytes<3, false>(source, destination, sourceWidth, sourceHeight);
}

void mipFilterRGBA(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight)
{
   filterBytes<4, false>(source, destination, sourceWidth, sourceHeight);
}

void mipFilterRGBTruncating(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight)
{
   filterBytes<3, true>(source, destination, sourceWidth, sourceHeight);
}

void mipFilterRGB5551(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight)
{
   // The pixels are 16-bit values in memory order; a 1-pixel side averages
   // the pixels that exist instead of reading past the level.
   const U16* pixels = reinterpret_cast<const U16*>(source);
   U16* out = reinterpret_cast<U16*>(destination);
   const U32 width = sourceWidth > 1 ? sourceWidth / 2 : 1;
   const U32 height = sourceHeight > 1 ? sourceHeight / 2 : 1;
   // These offsets count 16-bit pixels, not bytes as in filterBytes.
   const U32 dx = sourceWidth > 1 ? 1 : 0;
   const U32 dy = sourceHeight > 1 ? sourceWidth : 0;
   const U32 count = (dx ? 2 : 1) * (dy ? 2 : 1);
   for (U32 y = 0; y < height; y++)
   {
      for (U32 x = 0; x < width; x++)
      {
         const U16* p = pixels + (y * (dy ? 2 : 1)) * sourceWidth + x * (dx ? 2 : 1);
         // A zero offset repeats a pixel. With a source 1 pixel wide, entries 0 and 1 are the same
         // pixel and so are 2 and 3, which is why the two-pixel case below averages entries 0 and
         // 3.
         U16 block[4] = { p[0], p[dx], p[dy], p[dx + dy] };
         U32 result = 0;
         // The shifts 1, 6 and 11 reach the three colour channels; bit 0 is never set in the
         // result.
         for (U32 shift = 1; shift <= 11; shift += 5)
         {
            U32 sum = 0;
            if (count == 4)
               sum = channel5551(block[0], shift) + channel5551(block[1], shift) + channel5551(block[2], shift) +
                     channel5551(block[3], shift);
            else if (count == 2)
               sum = channel5551(block[0], shift) + channel5551(block[3], shift);
            else
               sum = channel5551(block[0], shift);
            // Channels are averaged one at a time so that no carry spills into the next one: 31 +
            // 31 + 31 + 30 = 123 gives 30.
            result |= (sum / count) << shift;
         }
         *out++ = U16(result);
      }
   }
}

// Returns a reference to the live table, so a caller that keeps it also sees a later
// installMipFilters.
const MipFilterTable& getMipFilters()
{
   return sTable;
}

void Platform::installMipFilters()
{
   sTable.rgb = &mipFilterRGB;
   sTable.rgba = &mipFilterRGBA;
   sTable.rgb5551 = &mipFilterRGB5551;
   // The only entry that depends on the processor. All four are assigned on each call, so the
   // result does not depend on what the table held before.
   sTable.rgbWide = (processor().properties & CPU_PROP_MMX) ? &mipFilterRGBTruncating : &mipFilterRGB;
}
