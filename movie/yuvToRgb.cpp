// yuvToRgb.cpp -- table-driven conversion of decoded Y'CbCr pictures to 24-bit RGB.
#include "movie/yuvToRgb.h"

// Spends the arithmetic once, in the constructor, which fills one table per colour term and a
// clamp table. convert checks all three planes before it writes, then forms each pixel from table
// reads and sums; convertPixel does the same sums for a single sample triple. The tables don't
// change after construction.
YuvToRgb::YuvToRgb()
{
   for (S32 i = 0; i < 256; i++)
   {
      // The offsets hold the zero points: Y 16 gives (4768 - 4768) >> 8 = 0, and in the chroma
      // tables 128 leaves just the rounding half, as in (52352 - 52224) >> 8 = 0.
      mY[i] = (298 * i - 4768) >> 8;
      mRV[i] = (409 * i - 52224) >> 8;
      mGV[i] = (208 * i - 26496) >> 8;
      mGU[i] = (100 * i - 12672) >> 8;
      mBU[i] = (516 * i - 65920) >> 8;
   }
   for (S32 i = ClampLow; i <= ClampHigh; i++)
      mClamp[i - ClampLow] = U8(i < 1 ? 0 : i > 255 ? 255 : i);
}

void YuvToRgb::convertPixel(U8 y, U8 u, U8 v, U8 rgb[3]) const
{
   const S32 l = mY[y];
   rgb[0] = clamp(l + mRV[v]);
   rgb[1] = clamp(l - (mGU[u] + mGV[v]));
   rgb[2] = clamp(l + mBU[u]);
}

bool YuvToRgb::convert(const YuvPlane planes[3], U32 xShift, U32 yShift, U32 picX, U32 picY, U32 width,
                       U32 height, U8* dest, U32 destStride) const
{
   if (xShift > 1 || yShift > 1 || !dest)
      return false;
   const U64 right = U64(picX) + width;
   const U64 bottom = U64(picY) + height;
   for (U32 p = 0; p < 3; p++)
   {
      // Negative sizes must go first, as the U64 casts below would turn them into huge ones.
      if (!planes[p].data || planes[p].width < 0 || planes[p].height < 0)
         return false;
      const U32 xs = p ? xShift : 0;
      const U32 ys = p ? yShift : 0;
      // The last sample used is ((right - 1) >> shift); an empty picture uses none.
      if (width && height &&
          (((right - 1) >> xs) >= U64(planes[p].width) || ((bottom - 1) >> ys) >= U64(planes[p].height)))
         return false;
   }

   for (U32 row = 0; row < height; row++)
   {
      const U32 ly = picY + row;
      const U8* yRow = planes[0].data + S64(ly) * planes[0].stride;
      const U8* uRow = planes[1].data + S64(ly >> yShift) * planes[1].stride;
      const U8* vRow = planes[2].data + S64(ly >> yShift) * planes[2].stride;
      U8* out = dest + U64(row) * destStride;
      for (U32 col = 0; col < width; col++)
      {
         const U32 lx = picX + col;
         // Counted from the plane's edge, not the picture's: with xShift 1, picX 3 starts at
         // chroma sample 1.
         const U32 cx = lx >> xShift;
         const S32 rv = mRV[vRow[cx]];
         const S32 guv = mGU[uRow[cx]] + mGV[vRow[cx]];
         const S32 bu = mBU[uRow[cx]];
         const S32 l = mY[yRow[lx]];
         out[0] = clamp(l + rv);
         out[1] = clamp(l - guv);
         out[2] = clamp(l + bu);
         out += 3;
      }
   }
   return true;
}
