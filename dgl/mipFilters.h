// mipFilters.h -- the per-format filters that build a bitmap's next mip level, chosen by processor.
#pragma once

#include "platform/types.h"

/// One filter computes level n + 1 (max(1, w / 2) x max(1, h / 2) pixels)
/// from level n (sourceWidth x sourceHeight pixels, both at least 1).
typedef void (*MipFilterFn)(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight);

/// The filters GBitmap::buildMipLevels calls.  Until installMipFilters runs
/// every entry is the plain C++ filter.
struct MipFilterTable
{
   /// RGB levels at least 4 pixels wide and 2 high; smaller levels use rgb.
   MipFilterFn rgbWide;
   MipFilterFn rgb;
   MipFilterFn rgba;
   MipFilterFn rgb5551;
};

/// The installed table (one per process; set at processor set-up).
const MipFilterTable& getMipFilters();

/// Plain filters: RGB and RGBA channels are (a + b + c + d + 2) / 4 over a 2x2
/// block, or (a + b + 1) / 2 over two pixels when the source is 1 pixel wide
/// or high (a 1x1 source copies its pixel).  RGB5551 channels are the sum
/// over the block divided by its pixel count (truncated); alpha bits are 0.
void mipFilterRGB(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight);
void mipFilterRGBA(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight);
void mipFilterRGB5551(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight);
/// The MMX-era RGB filter: 2x2 sums divided by 4 with truncation,
/// (a + b + c + d) / 4.  Only for sources at least 4 wide and 2 high.
void mipFilterRGBTruncating(const U8* source, U8* destination, U32 sourceWidth, U32 sourceHeight);

namespace Platform
{
   /// Fills the table from the processor's properties: with MMX the RGB
   /// filter for wide levels is the truncating one.  Called at processor
   /// set-up, after detectProcessor.
   void installMipFilters();
}
