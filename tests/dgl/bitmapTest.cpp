// bitmapTest.cpp -- bitmap memory, mip chains and their filters, pixel reads and rectangle copies.
#include "dgl/gBitmap.h"
#include "dgl/gPalette.h"
#include "dgl/mipFilters.h"
#include "platform/platformProcessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
   /// Restores the processor flags and the filter table a test changed.
   struct MipFilterGuard
   {
      // The flags are copied when the guard is constructed, so it has to be declared before the
      // first setFilters call of a test; declared later, it would save and restore the changed
      // flags.
      U32 saved = Platform::processor().properties;
      ~MipFilterGuard()
      {
         // The flags go back first because installMipFilters chooses the filters from them; in the
         // other order the table would keep the test's choice for later tests.
         Platform::processor().properties = saved;
         Platform::installMipFilters();
      }
   };

   void setFilters(bool mmx)
   {
      // A reference, so the assignment below changes the shared processor record that
      // installMipFilters reads, not a local copy. Only the MMX bit is touched.
      U32& properties = Platform::processor().properties;
      properties = mmx ? (properties | Platform::CPU_PROP_MMX) : (properties & ~U32(Platform::CPU_PROP_MMX));
      Platform::installMipFilters();
   }
}

// Levels lie back to back without row padding: 5x3 RGB takes 45 bytes, 2x1 takes 6 and 1x1 takes
// 3, which gives offsets 0, 45 and 51 and a total of 54. Halving rounds down and stops at 1.
TEST(Bitmap, MipChainLayout)
{
   GBitmap bitmap(5, 3, true, GBitmap::RGB);
   ASSERT_EQ(3u, bitmap.getNumMipLevels());
   EXPECT_EQ(5u, bitmap.getWidth(0));
   EXPECT_EQ(3u, bitmap.getHeight(0));
   EXPECT_EQ(2u, bitmap.getWidth(1));
   EXPECT_EQ(1u, bitmap.getHeight(1));
   EXPECT_EQ(1u, bitmap.getWidth(2));
   EXPECT_EQ(0u, bitmap.getMipLevelOffset(0));
   EXPECT_EQ(45u, bitmap.getMipLevelOffset(1));
   EXPECT_EQ(51u, bitmap.getMipLevelOffset(2));
   // Level 3 is one past the last, and the answer is all ones rather than a byte offset, so
   // callers must compare before adding it to a pointer.
   EXPECT_EQ(0xFFFFFFFFu, bitmap.getMipLevelOffset(3));
   EXPECT_EQ(54u, bitmap.getByteSize());
   // New pixel memory is filled with 0xFF on every level; later tests rely on this to recognise
   // levels no filter wrote.
   for (U32 i = 0; i < bitmap.getByteSize(); i++)
      ASSERT_EQ(0xFF, bitmap.getBits()[i]);

   // A side of 0 counts as 1; no mips gives one level.
   GBitmap empty(0, 4, false, GBitmap::RGBA);
   EXPECT_EQ(1u, empty.getNumMipLevels());
   EXPECT_EQ(1u, empty.getWidth());
   // The width became 1, so 1 x 4 pixels of 4 bytes.
   EXPECT_EQ(16u, empty.getByteSize());

   // Sides above 2048 still get a complete chain.
   GBitmap wide(4096, 1, true, GBitmap::Alpha);
   // 4096 is 2 to the power 12, so halving down to 1 passes through 13 levels, the last with index
   // 12.
   EXPECT_EQ(13u, wide.getNumMipLevels());
   EXPECT_EQ(1u, wide.getWidth(12));
}

TEST(Bitmap, ReallocationKeepsBytesAndRefusesOversizedBlocks)
{
   GBitmap bitmap(2, 1, false, GBitmap::RGB);
   std::memcpy(bitmap.getBits(), "\x01\x02\x03\x04\x05\x06", 6);
   // Same size and format, but now with mips: the six old bytes stay in front and the added 1x1
   // level brings three bytes of 0xFF fill.
   ASSERT_TRUE(bitmap.allocateBitmap(2, 1, true, GBitmap::RGB));
   EXPECT_EQ(0, std::memcmp(bitmap.getBits(), "\x01\x02\x03\x04\x05\x06\xFF\xFF\xFF", 9));

   // The limit is shared by all bitmaps, so it is saved here and put back before the test ends.
   const U32 limit = GBitmap::getMaxPixelBytes();
   GBitmap::setMaxPixelBytes(1024);
   // 32 x 32 x 4 is 4096 bytes, over the limit of 1024. The refusal must leave the old 2x1 picture
   // in place.
   EXPECT_FALSE(bitmap.allocateBitmap(32, 32, false, GBitmap::RGBA));
   EXPECT_EQ(2u, bitmap.getWidth());   // unchanged
   // 16 x 16 x 4 is exactly 1024, so the limit itself is still allowed.
   EXPECT_TRUE(bitmap.allocateBitmap(16, 16, false, GBitmap::RGBA));
   GBitmap::setMaxPixelBytes(limit);
   // 65536 x 65536 is 2 to the power 32, which wraps to 0 in 32 bits; a size worked out that way
   // would slip under the limit.
   EXPECT_FALSE(bitmap.allocateBitmap(65536, 65536, false, GBitmap::RGBA));
}

TEST(Bitmap, RoundingAndTruncatingBoxFilters)
{
   MipFilterGuard guard;
   struct Case
   {
      U8 a, b, c, d;
      U8 rounded, truncated;
   };
   // Only the last row tells the two filters apart. Its sum is 7: with rounding (7 + 2) / 4 is 2,
   // while 7 / 4 truncates to 1. The first two rows give the same result either way.
   const Case cases[] = { { 10, 20, 30, 40, 25, 25 }, { 1, 1, 1, 2, 1, 1 }, { 1, 2, 2, 2, 2, 1 } };
   for (const Case& c : cases)
   {
      // Every 2x2 block of a 4x2 level holds the same four values.
      for (bool mmx : { false, true })
      {
         setFilters(mmx);
         GBitmap bitmap(4, 2, false, GBitmap::RGB);
         const U8 values[2][4] = { { c.a, c.b, c.a, c.b }, { c.c, c.d, c.c, c.d } };
         for (U32 y = 0; y < 2; y++)
            for (U32 x = 0; x < 4; x++)
               std::memset(bitmap.getAddress(S32(x), S32(y)), values[y][x], 3);
         // The bitmap was created with one level, so this call also has to make room for the chain
         // before filtering.
         bitmap.buildMipLevels();
         const U8 expected = mmx ? c.truncated : c.rounded;
         EXPECT_EQ(expected, bitmap.getBits(1)[0]) << int(c.a) << int(c.b) << int(c.c) << int(c.d) << " mmx " << mmx;
         // Byte 5 is the last channel of the second pixel of the 2x1 level, so the other block and
         // another channel are covered too.
         EXPECT_EQ(expected, bitmap.getBits(1)[5]);
      }
      // Below 4x2 the plain filter runs whatever the processor.
      setFilters(true);
      GBitmap small(2, 2, false, GBitmap::RGB);
      const U8 values[4] = { c.a, c.b, c.c, c.d };
      for (U32 i = 0; i < 4; i++)
         std::memset(small.getBits() + i * 3, values[i], 3);
      small.buildMipLevels();
      // MMX is switched on here, yet the rounded value is expected because the picture is narrower
      // than 4.
      EXPECT_EQ(c.rounded, small.getBits(1)[0]);
   }
}

TEST(Bitmap, OnePixelLevelsAverageTwoPixels)
{
   GBitmap column(1, 4, false, GBitmap::RGBA);
   const U8 values[4] = { 0, 3, 100, 200 };
   for (U32 y = 0; y < 4; y++)
      std::memset(column.getAddress(0, S32(y)), values[y], 4);
   // The chain is 1x4, 1x2, 1x1. With no second column each result averages two pixels, and level
   // 2 is made from the already rounded values of level 1.
   column.buildMipLevels();
   ASSERT_EQ(3u, column.getNumMipLevels());
   EXPECT_EQ(2, column.getBits(1)[0]);    // (0 + 3 + 1) / 2
   EXPECT_EQ(150, column.getBits(1)[4]);  // (100 + 200 + 1) / 2
   EXPECT_EQ(76, column.getBits(2)[0]);   // (2 + 150 + 1) / 2

   // RGB5551: channel sums over the pixels that exist, truncated; alpha 0.
   GBitmap packed(2, 1, false, GBitmap::RGB5551);
   // Red sits in bits 11 to 15, green in 6 to 10, blue in 1 to 5 and alpha in bit 0.
   const U16 pixels[2] = { U16((31 << 11) | (10 << 6) | (1 << 1) | 1), U16((0 << 11) | (11 << 6) | (4 << 1) | 1) };
   std::memcpy(packed.getBits(), pixels, 4);
   packed.buildMipLevels();
   U16 result = 0;
   std::memcpy(&result, packed.getBits(1), 2);
   // Red (31 + 0) / 2 is 15, green (10 + 11) / 2 is 10 and blue (1 + 4) / 2 is 2. The alpha bit is
   // lost although both source pixels had it set.
   EXPECT_EQ((15 << 11) | (10 << 6) | (2 << 1), result);
}

TEST(Bitmap, PaletteLevelsAreZeroAndOtherFormatsKeepTheFill)
{
   GBitmap paletted(4, 4, false, GBitmap::Palettized);
   // 9 is neither 0 nor the 0xFF fill, so a level that was copied or averaged would show.
   std::memset(paletted.getBits(), 9, 16);
   paletted.buildMipLevels();
   EXPECT_EQ(0, paletted.getBits(1)[0]);
   EXPECT_EQ(9, paletted.getBits(0)[0]);

   GBitmap alpha(4, 4, false, GBitmap::Alpha);
   std::memset(alpha.getBits(), 9, 16);
   alpha.buildMipLevels();
   // No filter runs for this format: the level exists but still holds the fill from its
   // allocation.
   EXPECT_EQ(0xFF, alpha.getBits(1)[0]);
}

TEST(Bitmap, ClearBordersZeroesTheEdgesOfEveryLowerLevel)
{
   GBitmap bitmap(64, 64, false, GBitmap::RGBA);
   // A uniform value survives averaging unchanged, so any other value below level 0 must come from
   // the border clearing.
   std::memset(bitmap.getBits(), 0x80, bitmap.getByteSize());
   bitmap.buildMipLevels(true);
   ASSERT_EQ(7u, bitmap.getNumMipLevels());
   for (U32 i = 0; i < 64 * 64 * 4; i++)
      ASSERT_EQ(0x80, bitmap.getBits(0)[i]);
   for (U32 y = 0; y < 32; y++)
      for (U32 x = 0; x < 32; x++)
      {
         const bool border = x == 0 || y == 0 || x == 31 || y == 31;
         // Byte 3 is alpha, which shows that the border is cleared in that channel too.
         ASSERT_EQ(border ? 0 : 0x80, bitmap.getAddress(S32(x), S32(y), 1)[3]) << x << "," << y;
      }
   // Levels under 3 pixels a side are all zero.
   EXPECT_EQ(0, bitmap.getBits(5)[5]);   // 2x2
   EXPECT_EQ(0, bitmap.getBits(6)[0]);   // 1x1
}

TEST(Bitmap, GetColorByFormat)
{
   ColorI colour(1, 2, 3, 4);
   GBitmap rgb(2, 1, false, GBitmap::RGB);
   std::memcpy(rgb.getBits(), "\x0A\x14\x1E\x28\x32\x3C", 6);
   ASSERT_TRUE(rgb.getColor(1, 0, colour));
   EXPECT_EQ(ColorI(40, 50, 60, 255), colour);
   // Coordinates are valid up to width - 1 and height - 1; a refused read returns false and leaves
   // the output colour alone.
   EXPECT_FALSE(rgb.getColor(2, 0, colour));   // x = width
   EXPECT_FALSE(rgb.getColor(0, 1, colour));
   EXPECT_EQ(ColorI(40, 50, 60, 255), colour); // untouched

   GBitmap rgba(1, 1, false, GBitmap::RGBA);
   std::memcpy(rgba.getBits(), "\x01\x02\x03\x04", 4);
   ASSERT_TRUE(rgba.getColor(0, 0, colour));
   EXPECT_EQ(ColorI(1, 2, 3, 4), colour);

   for (GBitmap::BitmapFormat format : { GBitmap::Intensity, GBitmap::Alpha, GBitmap::Luminance })
   {
      GBitmap single(1, 1, false, format);
      single.getBits()[0] = 77;
      ASSERT_TRUE(single.getColor(0, 0, colour));
      // The single channel is repeated in all four components, alpha included.
      EXPECT_EQ(ColorI(77, 77, 77, 77), colour);
   }

   GBitmap packed(2, 1, false, GBitmap::RGB5551);
   const U16 pixels[2] = { U16((31 << 11) | (7 << 6) | (3 << 1) | 1), U16(5 << 11) };
   std::memcpy(packed.getBits(), pixels, 4);
   ASSERT_TRUE(packed.getColor(0, 0, colour));
   // The 5-bit channels come back unscaled, 31 and not 255, while the alpha bit is widened to 255
   // or 0.
   EXPECT_EQ(ColorI(31, 7, 3, 255), colour);
   ASSERT_TRUE(packed.getColor(1, 0, colour));
   EXPECT_EQ(ColorI(5, 0, 0, 0), colour);

   GBitmap sixteen(1, 1, false, GBitmap::RGB16);
   EXPECT_FALSE(sixteen.getColor(0, 0, colour));

   GBitmap paletted(1, 1, false, GBitmap::Palettized);
   paletted.getBits()[0] = 200;
   // Without a palette the index 200 cannot be turned into a colour, so the read fails until one
   // is set.
   EXPECT_FALSE(paletted.getColor(0, 0, colour));
   GPalette* palette = new GPalette;
   palette->getColor(200).set(9, 8, 7, 6);
   paletted.setPalette(palette);
   ASSERT_TRUE(paletted.getColor(0, 0, colour));
   EXPECT_EQ(ColorI(9, 8, 7, 6), colour);

   GBitmap empty;
   EXPECT_FALSE(empty.getColor(0, 0, colour));
}

TEST(Bitmap, CopyRectCopiesOnlyWhatFits)
{
   GBitmap source(4, 4, false, GBitmap::Alpha);
   for (U32 i = 0; i < 16; i++)
      source.getBits()[i] = U8(i);
   GBitmap target(3, 3, false, GBitmap::Alpha);
   std::memset(target.getBits(), 0, 9);

   // Each source byte equals y * 4 + x, so the 2x2 block at (1,1) holds 5, 6 and 9, 10. It lands
   // in columns 1 and 2 of the target's first two rows.
   target.copyRect(&source, RectI(1, 1, 2, 2), Point2I(1, 0));
   const U8 expected[9] = { 0, 5, 6, 0, 9, 10, 0, 0, 0 };
   EXPECT_EQ(0, std::memcmp(expected, target.getBits(), 9));

   // Nothing happens for these.
   const RectI refused[] = { RectI(3, 3, 2, 1), RectI(-1, 0, 1, 1), RectI(0, 0, 0, 1), RectI(0, 0, 4, 1) };
   // In turn: the right edge 3 + 2 passes the source width 4, a negative corner, no width, and 4
   // columns that fit the source but not the 3-wide target. Such copies are dropped whole, not
   // clipped.
   for (const RectI& rect : refused)
      target.copyRect(&source, rect, Point2I(0, 0));
   target.copyRect(&source, RectI(0, 0, 1, 1), Point2I(3, 0));
   target.copyRect(&source, RectI(0, 0, 1, 1), Point2I(0, -1));
   GBitmap other(4, 4, false, GBitmap::RGB);
   target.copyRect(&other, RectI(0, 0, 1, 1), Point2I(0, 0));
   EXPECT_EQ(0, std::memcmp(expected, target.getBits(), 9));
}

TEST(Bitmap, RGBTo5551PacksInPlace)
{
   U8 pixels[6] = { 0xFF, 0x08, 0x10, 0x00, 0xF8, 0x07 };
   // The count is in pixels, not bytes. Six bytes shrink to four at the front of the same buffer,
   // each channel keeping its top five bits: 0x08 >> 3 is 1 and 0x07 >> 3 is 0. Alpha is set.
   bitmapConvertRGBTo5551(pixels, 2);
   U16 packed[2];
   std::memcpy(packed, pixels, 4);
   EXPECT_EQ((31 << 11) | (1 << 6) | (2 << 1) | 1, packed[0]);
   EXPECT_EQ((0 << 11) | (31 << 6) | (0 << 1) | 1, packed[1]);
}

TEST(Bitmap, CombineWithAlphaCompanion)
{
   GBitmap rgb(2, 1, false, GBitmap::RGB);
   std::memcpy(rgb.getBits(), "\x01\x02\x03\x04\x05\x06", 6);
   GBitmap alpha(2, 1, false, GBitmap::Alpha);
   std::memcpy(alpha.getBits(), "\x07\x08", 2);
   // The result is a new bitmap that the caller deletes; a null return means the pair was refused.
   GBitmap* combined = GBitmap::combineWithAlpha(&rgb, &alpha);
   ASSERT_NE(nullptr, combined);
   EXPECT_EQ(GBitmap::RGBA, combined->getFormat());
   EXPECT_EQ(0, std::memcmp(combined->getBits(), "\x01\x02\x03\x07\x04\x05\x06\x08", 8));
   delete combined;

   GBitmap tall(2, 2, false, GBitmap::Alpha);
   // Refused because the heights differ; the next pair agrees in size, but its first bitmap is not
   // RGB.
   EXPECT_EQ(nullptr, GBitmap::combineWithAlpha(&rgb, &tall));
   EXPECT_EQ(nullptr, GBitmap::combineWithAlpha(&alpha, &alpha));
}
