// yuvToRgbTest.cpp -- the table conversion against the per-pixel formula, in every chroma layout, and its bounds.
#include "movie/yuvToRgb.h"
#include "videoTestSupport.h"

#include <vector>

using namespace videoTest;

// Compares the table-driven converter with referencePixel, which computes the same integer formula
// directly for one pixel. The first test covers single colours, the second the pairing of luma and
// chroma samples when a whole picture is converted, and the third the bounds checks made before
// anything is written.
TEST(YuvToRgb, EveryInputMatchesTheFormula)
{
   const YuvToRgb converter;
   // The steps give 86 x 52 x 37 combinations instead of 16 million. Y and U reach 255 but V stops
   // at 252, so the top corner is tested separately below.
   for (S32 y = 0; y < 256; y += 3)
      for (S32 u = 0; u < 256; u += 5)
         for (S32 v = 0; v < 256; v += 7)
         {
            U8 got[3], want[3];
            converter.convertPixel(U8(y), U8(u), U8(v), got);
            referencePixel(y, u, v, want);
            ASSERT_EQ(std::vector<U8>(got, got + 3), std::vector<U8>(want, want + 3)) << y << " " << u << " " << v;
         }
   // The extremes reach the ends of the clamp table.
   U8 rgb[3];
   // Red comes to 278 + 203 = 481 and blue to 278 + 256 = 534 before clamping. Green is 125 here,
   // inside the range, so it is not checked.
   converter.convertPixel(255, 255, 255, rgb);
   EXPECT_EQ(rgb[0], 255);
   EXPECT_EQ(rgb[2], 255);
   // The other end: red is -19 - 204 = -223 and blue -19 - 258 = -277, both clamped to 0.
   converter.convertPixel(0, 0, 0, rgb);
   EXPECT_EQ(rgb[0], 0);
   EXPECT_EQ(rgb[2], 0);
}

TEST(YuvToRgb, LayoutsPairEachLumaSampleWithItsChromaSample)
{
   // A 7 x 5 picture at offset (1, 1) of 8 x 6 planes of distinct values:
   // odd offsets and odd sizes show any pairing mistake.
   const U32 pw = 8, ph = 6, picX = 1, picY = 1, w = 7, h = 5;
   const YuvToRgb converter;
   for (const Layout& layout : Layouts)
   {
      const U32 cw = pw >> layout.xShift, ch = ph >> layout.yShift;
      std::vector<U8> yp(pw * ph), up(cw * ch), vp(cw * ch);
      for (size_t i = 0; i < yp.size(); i++)
         yp[i] = U8(16 + i * 4);
      for (size_t i = 0; i < up.size(); i++)
      {
         // In 4:4:4 these values pass the byte range and wrap, but with odd steps the 48 samples
         // stay distinct.
         up[i] = U8(40 + i * 9);
         vp[i] = U8(230 - i * 7);
      }
      const YuvPlane planes[3] = {{yp.data(), S32(pw), S32(ph), S32(pw)},
                                  {up.data(), S32(cw), S32(ch), S32(cw)},
                                  {vp.data(), S32(cw), S32(ch), S32(cw)}};
      std::vector<U8> out(w * h * 3, 0xAA);
      ASSERT_TRUE(converter.convert(planes, layout.xShift, layout.yShift, picX, picY, w, h, out.data(), w * 3));
      for (U32 y = 0; y < h; y++)
         for (U32 x = 0; x < w; x++)
         {
            // Chroma is indexed from the plane position, not the picture position. In 4:2:0,
            // picture x 0 is luma column 1 and chroma column 0, while x 1 is already chroma column
            // 1.
            const U32 lx = picX + x, ly = picY + y;
            const U32 c = (ly >> layout.yShift) * cw + (lx >> layout.xShift);
            U8 want[3];
            referencePixel(yp[ly * pw + lx], up[c], vp[c], want);
            ASSERT_EQ(std::vector<U8>(out.begin() + (y * w + x) * 3, out.begin() + (y * w + x) * 3 + 3),
                      std::vector<U8>(want, want + 3))
               << layout.name << " at " << x << "," << y;
         }
   }
}

TEST(YuvToRgb, PicturesOutsideThePlanesAreRefused)
{
   const YuvToRgb converter;
   std::vector<U8> yp(16 * 16, 100), cp(8 * 8, 128);
   const YuvPlane planes[3] = {{yp.data(), 16, 16, 16}, {cp.data(), 8, 8, 8}, {cp.data(), 8, 8, 8}};
   std::vector<U8> out(16 * 16 * 3, 0x5A);
   struct Case
   {
      U32 xShift, yShift, x, y, w, h;
      bool ok;
   };
   // An offset of 1 with width 16 needs 17 columns and is refused. The offset 0xFFFFFFFF plus 2
   // wraps to 1 in 32 bits, so a plain sum would let it through. An empty picture is accepted.
   const Case cases[] = {
      {1, 1, 0, 0, 16, 16, true},  {1, 1, 1, 0, 16, 16, false}, {1, 1, 0, 0, 17, 1, false},
      {0, 0, 0, 0, 16, 16, false},   // 4:4:4 needs chroma planes as large as luma
      {1, 0, 0, 0, 16, 16, false},   // 4:2:2 needs full-height chroma
      {2, 1, 0, 0, 4, 4, false},     {1, 1, 0xFFFFFFFFu, 0, 2, 2, false}, {1, 1, 4, 4, 0, 0, true},
   };
   for (const Case& c : cases)
   {
      // A refused call must leave the output as it was, so the buffer is copied before each case.
      std::vector<U8> before = out;
      EXPECT_EQ(converter.convert(planes, c.xShift, c.yShift, c.x, c.y, c.w, c.h, out.data(), 16 * 3), c.ok)
         << c.xShift << c.yShift << " " << c.x << "," << c.y << " " << c.w << "x" << c.h;
      if (!c.ok)
      {
         EXPECT_EQ(out, before);
      }
   }
}
