// yuvToRgb.h -- table-driven conversion of decoded Y'CbCr pictures (4:2:0, 4:2:2, 4:4:4) to 24-bit RGB.
#pragma once

#include "platform/types.h"

/// One plane of a decoded picture: rows of `width` samples, `stride` bytes
/// apart (the stride may be negative for bottom-up storage).
struct YuvPlane
{
   const U8* data = nullptr;
   S32 width = 0;
   S32 height = 0;
   S32 stride = 0;
};

/// The integer BT.601 conversion (studio range in, full range out).  The
/// tables are built once per converter; no multiplication per pixel.
///
///   Y[i]  = (298 i -  4768) >> 8      i.e. 298 (i - 16) / 256
///   RV[i] = (409 i - 52224) >> 8      GV[i] = (208 i - 26496) >> 8
///   GU[i] = (100 i - 12672) >> 8      BU[i] = (516 i - 65920) >> 8
///   R = clamp[Y[l] + RV[v]]   G = clamp[Y[l] - (GU[u] + GV[v])]   B = clamp[Y[l] + BU[u]]
///
/// (>> is an arithmetic shift.)  The clamp table covers -384..639, every sum
/// the tables can give: below 1 gives 0, 256 and above give 255.
class YuvToRgb
{
public:
   YuvToRgb();

   /// Chroma subsampling: the shift from luma to chroma coordinates per axis.
   ///
   ///   | layout | xShift | yShift |
   ///   |--------|--------|--------|
   ///   | 4:2:0  | 1      | 1      |
   ///   | 4:2:2  | 1      | 0      |
   ///   | 4:4:4  | 0      | 0      |
   ///
   /// Converts the picture of width x height luma samples whose top-left
   /// sample is (picX, picY) in planes[0]; chroma sample (x >> xShift,
   /// y >> yShift) goes with luma sample (x, y).  Pixels go 3 bytes each (R,
   /// G, B) into dest, row r at dest + r * destStride.  False, writing
   /// nothing, when the picture or its chroma does not lie inside the planes
   /// or a shift is not 0 or 1.
   bool convert(const YuvPlane planes[3], U32 xShift, U32 yShift, U32 picX, U32 picY, U32 width, U32 height,
                U8* dest, U32 destStride) const;

   /// One pixel through the tables (for tests and references).
   void convertPixel(U8 y, U8 u, U8 v, U8 rgb[3]) const;

private:
   static constexpr S32 ClampLow = -384;
   static constexpr S32 ClampHigh = 639;

   U8 clamp(S32 value) const { return mClamp[value - ClampLow]; }

   S32 mY[256];
   S32 mRV[256];
   S32 mGV[256];
   S32 mGU[256];
   S32 mBU[256];
   U8 mClamp[ClampHigh - ClampLow + 1];
};
