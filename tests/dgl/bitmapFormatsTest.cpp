// bitmapFormatsTest.cpp -- image readers on real files (exact pixels), bad input, and the PNG and JPEG writers.
#include "console/console.h"
#include "core/fileStream.h"
#include "dgl/gPalette.h"
#include "dgl/screenShot.h"
#include "dglTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dglTest;

namespace
{
   // Checks the GBitmap readers and writers by decoding fixture files to known bytes, damaging
   // them on purpose, and passing pictures through a writer and back. Most tests hand readWith a
   // byte vector and a Reader, a pointer to the member function to call, so tables of cases can
   // mix formats; written does the reverse and collects what a writer puts into memory. Failures
   // are judged by the false result together with the console message. The PNG scramble key and
   // the JPEG quality are static settings of GBitmap shared by the tests, so a test that changes
   // one affects those that run after it.
   typedef bool (GBitmap::*Reader)(Stream&);

   // One row of the exact-pixel table. The pixels are the bytes expected for the whole picture,
   // top row first, with as many bytes per pixel as the format has: 3 * 2 RGB pixels need 18
   // values.
   struct Decoded
   {
      const char* file;
      Reader reader;
      GBitmap::BitmapFormat format;
      U32 width;
      U32 height;
      std::vector<U8> pixels;
   };

   // The eight bytes every plain PNG starts with, used to tell a scrambled file from a plain one.
   const U8 PngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

   // XOR undoes itself, so the same call scrambles a plain file and restores a scrambled one. With
   // key 0x11 the first PNG byte 0x89 becomes 0x98, and a second pass gives 0x89 again.
   std::vector<U8> scramble(std::vector<U8> bytes, U8 key)
   {
      for (U8& byte : bytes)
         byte ^= key;
      return bytes;
   }

   /// The bytes an in-memory writer produced.
   template <typename Write>
   std::vector<U8> written(Write write, bool* ok = nullptr)
   {
      // The writer fills this fixed block of 1 MiB, so test pictures must encode to less than
      // that.
      std::vector<U8> block(1 << 20);
      MemStream stream(U32(block.size()), block.data(), false, true);
      const bool result = write(stream);
      // Callers that only want the bytes leave ok out; a failed write is then not visible in the
      // returned vector.
      if (ok)
         *ok = result;
      // The stream position after the write is the number of bytes produced, so this cuts off the
      // unused rest of the block.
      block.resize(stream.getPosition());
      return block;
   }

   // The caller owns the returned bitmap and must delete it. Because 37 is odd, the byte pattern
   // runs through all 256 values before it repeats: it starts 11, 48, 85, and byte 7 wraps from
   // 270 to 14. A shifted or swapped byte therefore shows up in a comparison.
   GBitmap* patternBitmap(U32 width, U32 height, GBitmap::BitmapFormat format)
   {
      GBitmap* bitmap = new GBitmap(width, height, false, format);
      for (U32 i = 0; i < bitmap->getByteSize(); i++)
         bitmap->getBits()[i] = U8(i * 37 + 11);
      return bitmap;
   }
}

TEST(BitmapFormats, ReadersGiveExactPixels)
{
   // Shared by rgb.png and rgb.bmp, so both readers must deliver the same row and channel order,
   // whatever order the file itself stores.
   const std::vector<U8> rgbPixels = { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180 };
   // Paletted PNG and GIF files are expected as expanded colours, while the paletted BMP, BM8 and
   // DBM files keep their indices. The two JPEG rows compare against raw bytes stored in a second
   // fixture.
   const std::vector<Decoded> cases = {
      { "rgb.png", &GBitmap::readPNG, GBitmap::RGB, 3, 2, rgbPixels },
      { "rgba.png", &GBitmap::readPNG, GBitmap::RGBA, 2, 2, { 255, 0, 0, 0, 0, 255, 0, 85, 0, 0, 255, 170, 9, 8, 7, 255 } },
      { "gray.png", &GBitmap::readPNG, GBitmap::Alpha, 4, 1, { 0, 63, 128, 255 } },
      { "gray16.png", &GBitmap::readPNG, GBitmap::Alpha, 2, 1, { 0x12, 0xAB } },
      { "grayAlpha.png", &GBitmap::readPNG, GBitmap::RGBA, 2, 1, { 50, 50, 50, 200, 150, 150, 150, 0 } },
      { "palette.png", &GBitmap::readPNG, GBitmap::RGB, 2, 2, { 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255 } },
      { "paletteTrns.png", &GBitmap::readPNG, GBitmap::RGBA, 2, 2,
        { 0, 0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 255 } },
      { "rgb.bmp", &GBitmap::readBMP, GBitmap::RGB, 3, 2, rgbPixels },
      { "palette.bmp", &GBitmap::readBMP, GBitmap::Palettized, 2, 2, { 0, 1, 2, 3 } },
      { "rgb.gif", &GBitmap::readGIF, GBitmap::RGB, 3, 2, { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 70, 80, 90, 40, 50, 60 } },
      // Outside the image the allocation fill stays; the background index is
      // transparent; indices past the two-colour table read as black.
      { "offset.gif", &GBitmap::readGIF, GBitmap::RGBA, 4, 3,
        { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
          255, 255, 255, 255, 10,  20,  30,  255, 0,   0,   0,   0,   255, 255, 255, 255,
          255, 255, 255, 255, 0,   0,   0,   255, 0,   0,   0,   255, 255, 255, 255, 255 } },
      { "clipped.gif", &GBitmap::readGIF, GBitmap::RGB, 3, 3,
        { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
          255, 255, 255, 255, 255, 255, 100, 110, 120 } },
      { "rgb.jpg", &GBitmap::readJPEG, GBitmap::RGB, 8, 8, fixture("rgb.jpg.rgb") },
      { "gray.jpg", &GBitmap::readJPEG, GBitmap::Alpha, 8, 8, fixture("gray.jpg.gray") },
      { "levels.bm8", &GBitmap::readBmp8, GBitmap::Palettized, 4, 2, { 0, 1, 2, 3, 4, 5, 6, 7 } },
      { "rgba.dbm", &GBitmap::readDBM, GBitmap::RGBA, 2, 2, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
      { "palette.dbm", &GBitmap::readDBM, GBitmap::Palettized, 2, 1, { 3, 250 } },
   };
   for (const Decoded& c : cases)
   {
      GBitmap bitmap;
      // A failed read ends the test here, since the comparisons below need a decoded bitmap.
      ASSERT_TRUE(readWith(bitmap, fixture(c.file), c.reader)) << c.file;
      EXPECT_EQ(c.format, bitmap.getFormat()) << c.file;
      EXPECT_EQ(c.width, bitmap.getWidth()) << c.file;
      EXPECT_EQ(c.height, bitmap.getHeight()) << c.file;
      EXPECT_EQ(c.pixels, pixels(bitmap)) << c.file;
   }

   // An interlaced PNG gives the same pixels as the plain one.
   GBitmap plain, interlaced;
   ASSERT_TRUE(readWith(plain, fixture("pattern.png"), &GBitmap::readPNG));
   ASSERT_TRUE(readWith(interlaced, fixture("interlaced.png"), &GBitmap::readPNG));
   // Interlacing changes only the order in which a PNG stores its pixels, so the passes must be
   // put back into ordinary rows.
   EXPECT_EQ(pixels(plain), pixels(interlaced));
}

TEST(BitmapFormats, PalettesAndLevelsOfPalettedFiles)
{
   ColorI colour;
   GBitmap bmp;
   ASSERT_TRUE(readWith(bmp, fixture("palette.bmp"), &GBitmap::readBMP));
   // The pixel at (1, 0) holds index 1, so the colour returned is palette entry 1 and not the
   // index itself.
   ASSERT_TRUE(bmp.getColor(1, 0, colour));
   EXPECT_EQ(ColorI(255, 0, 0, 255), colour);

   GBitmap bm8;
   ASSERT_TRUE(readWith(bm8, fixture("levels.bm8"), &GBitmap::readBmp8));
   ASSERT_EQ(2u, bm8.getNumMipLevels());
   // Level 0 is 4 * 2 one-byte pixels, so level 1 starts right behind it at byte 8.
   EXPECT_EQ(8u, bm8.getMipLevelOffset(1));
   EXPECT_EQ(10, bm8.getBits(1)[0]);
   EXPECT_EQ(11, bm8.getBits(1)[1]);
   ASSERT_NE(nullptr, bm8.getPalette());
   EXPECT_EQ(1u, bm8.getPalette()->getPaletteType());
   // Pixel (3, 0) of level 0 holds index 3, and the expected colour, alpha of 200 included, is
   // that palette entry.
   ASSERT_TRUE(bm8.getColor(3, 0, colour));
   EXPECT_EQ(ColorI(3, 252, 1, 200), colour);
}

TEST(BitmapFormats, ScrambledPngReadsLikeThePlainOne)
{
   GBitmap plain, scrambled;
   ASSERT_TRUE(readWith(plain, fixture("rgba.png"), &GBitmap::readPNG));
   // Reading the current key instead of writing it out keeps this check valid if the default
   // changes.
   ASSERT_TRUE(readWith(scrambled, scramble(fixture("rgba.png"), GBitmap::getPngScrambleKey()), &GBitmap::readPNG));
   EXPECT_EQ(pixels(plain), pixels(scrambled));

   // The key is a setting: a file scrambled with another key is no PNG.
   ConsoleCapture console;
   GBitmap other;
   // Under the key still in force, undoing the scramble does not yield the PNG signature, so the
   // file is refused before any decoding.
   EXPECT_FALSE(readWith(other, scramble(fixture("rgba.png"), 0x11), &GBitmap::readPNG));
   EXPECT_TRUE(sawContaining(Con::LevelError, "GBitmap::readPNG() - not a PNG file."));
   GBitmap::setPngScrambleKey(0x11);
   EXPECT_TRUE(readWith(other, scramble(fixture("rgba.png"), 0x11), &GBitmap::readPNG));
   // The key is static and outlives this test; left at 0x11, it would apply to PNG reads and
   // writes in later tests.
   GBitmap::setPngScrambleKey(GBitmap::DefaultPngScrambleKey);
}

TEST(BitmapFormats, BadFilesFailWithAMessage)
{
   ConsoleCapture console;
   // Overwrites bytes in place and keeps the file size. The offset plus the new bytes must lie
   // inside the fixture, as nothing here checks it.
   auto patched = [](const char* name, U32 offset, std::vector<U8> bytes) {
      std::vector<U8> data = fixture(name);
      for (U32 i = 0; i < bytes.size(); i++)
         data[offset + i] = bytes[i];
      return data;
   };
   // Lays a value out in little-endian order, as the patched header fields need it: 300 becomes 2C
   // 01 00 00.
   auto u32 = [](U32 v) { return std::vector<U8>{ U8(v), U8(v >> 8), U8(v >> 16), U8(v >> 24) }; };
   std::vector<U8> corruptIdat = fixture("pattern.png");
   // The closing IEND chunk takes the last 12 bytes and the IDAT checksum the 4 before it, so 20
   // from the end still hits chunk data.
   corruptIdat[corruptIdat.size() - 20] ^= 0x55;   // inside IDAT: the CRC no longer matches

   // The message is only a fragment, enough to show that the reader failed for the intended reason
   // and not at some other check.
   struct Bad
   {
      const char* what;
      std::vector<U8> bytes;
      Reader reader;
      const char* message;
   };
   // Each patch changes one header field of a good file. In a BMP, offset 22 is the height, 28 the
   // bits per pixel, 30 the compression and 46 the number of palette entries. In levels.bm8,
   // offset 24 holds the start of level 1; moving it from 8 to 9 pushes the level past the end of
   // its block.
   const std::vector<Bad> cases = {
      { "empty png", {}, &GBitmap::readPNG, "not a PNG file" },
      { "jpeg read as png", fixture("rgb.jpg"), &GBitmap::readPNG, "not a PNG file" },
      { "corrupt idat", corruptIdat, &GBitmap::readPNG, "Error reading PNG file" },
      { "png over the row limit", fixture("tall.png"), &GBitmap::readPNG, "taller than 2048" },
      { "png read as jpeg", fixture("rgb.png"), &GBitmap::readJPEG, "GBitmap::readJPEG()" },
      { "cmyk jpeg", fixture("cmyk.jpg"), &GBitmap::readJPEG, "only grayscale and RGB" },
      { "png read as gif", fixture("rgb.png"), &GBitmap::readGIF, "not a GIF file" },
      { "16-bit bmp", patched("rgb.bmp", 28, { 16, 0 }), &GBitmap::readBMP, "16 bits per pixel" },
      { "compressed bmp", patched("rgb.bmp", 30, u32(1)), &GBitmap::readBMP, "compression 1" },
      { "bmp palette of 300", patched("palette.bmp", 46, u32(300)), &GBitmap::readBMP, "300 palette entries" },
      { "bmp taller than its data", patched("rgb.bmp", 22, u32(100000)), &GBitmap::readBMP, "do not fit the file" },
      { "png read as bmp", fixture("rgb.png"), &GBitmap::readBMP, "not a Windows BMP file" },
      { "bm8 of 13 levels", patched("levels.bm8", 16, u32(13)), &GBitmap::readBmp8, "13 mip levels" },
      { "bm8 of 2 bytes per pixel", patched("levels.bm8", 12, u32(2)), &GBitmap::readBmp8, "2 bytes per pixel" },
      { "bm8 pixel block past the end", patched("levels.bm8", 0, u32(0x7FFFFFFF)), &GBitmap::readBmp8, "does not fit" },
      { "bm8 level past its block", patched("levels.bm8", 24, u32(9)), &GBitmap::readBmp8, "level table does not fit" },
      { "bm8 wider than its block", patched("levels.bm8", 4, u32(64)), &GBitmap::readBmp8, "level table does not fit" },
      { "dbm of format 9", patched("rgba.dbm", 4, u32(9)), &GBitmap::readDBM, "unknown bitmap format 9" },
      { "dbm of no levels", patched("rgba.dbm", 36, u32(0)), &GBitmap::readDBM, "level table does not fit" },
      { "dbm block past the end", patched("rgba.dbm", 8, u32(1000)), &GBitmap::readDBM, "does not fit" },
   };
   for (const Bad& c : cases)
   {
      // Without this, a message left by the previous case could satisfy the check below.
      console.clear();
      GBitmap bitmap;
      EXPECT_FALSE(readWith(bitmap, c.bytes, c.reader)) << c.what;
      EXPECT_TRUE(sawContaining(Con::LevelError, c.message)) << c.what;
      // A refused file must leave the bitmap without pixels, so callers never see a half-filled
      // picture.
      EXPECT_EQ(nullptr, bitmap.getBits()) << c.what;
   }
}

TEST(BitmapFormats, EveryCutOfEveryFixtureEndsCleanly)
{
   // A truncated file either fails with a console error or (JPEG and GIF,
   // whose decoders can finish a picture early) gives a complete bitmap.
   ConsoleCapture console;
   const std::vector<std::pair<const char*, Reader>> files = {
      { "rgb.png", &GBitmap::readPNG },    { "interlaced.png", &GBitmap::readPNG }, { "rgb.bmp", &GBitmap::readBMP },
      { "palette.bmp", &GBitmap::readBMP }, { "offset.gif", &GBitmap::readGIF },   { "rgb.jpg", &GBitmap::readJPEG },
      { "levels.bm8", &GBitmap::readBmp8 }, { "palette.dbm", &GBitmap::readDBM },
   };
   for (const auto& file : files)
   {
      const std::vector<U8> whole = fixture(file.first);
      // Tries each proper prefix, from the empty file to one byte short of the whole, so the end
      // of data falls at every point of the header, tables and pixels once.
      for (size_t n = 0; n < whole.size(); n++)
      {
         console.clear();
         GBitmap bitmap;
         // The prefix is copied into a vector of its own size, so the reader is given exactly n
         // bytes.
         const bool ok = readWith(bitmap, std::vector<U8>(whole.begin(), whole.begin() + n), file.second);
         if (ok)
            EXPECT_NE(nullptr, bitmap.getBits()) << file.first << " cut at " << n;
         else
            EXPECT_TRUE(sawContaining(Con::LevelError, "GBitmap::")) << file.first << " cut at " << n;
      }
   }
}

TEST(BitmapFormats, PngWritesScrambledAndReadsBack)
{
   for (GBitmap::BitmapFormat format : { GBitmap::RGB, GBitmap::RGBA, GBitmap::Alpha })
   {
      // Seven RGB pixels make 21 bytes, a row length that is not a multiple of four, so mistakes
      // in row stepping would shift later rows.
      GBitmap* source = patternBitmap(7, 5, format);
      bool ok = false;
      std::vector<U8> file = written([&](Stream& s) { return source->writePNG(s); }, &ok);
      ASSERT_TRUE(ok);
      ASSERT_GT(file.size(), 8u);
      // The stored file must not start with the plain signature, and undoing the scramble in the
      // next check must bring it back.
      EXPECT_NE(0, std::memcmp(file.data(), PngSignature, 8));
      EXPECT_EQ(0, std::memcmp(scramble(file, GBitmap::getPngScrambleKey()).data(), PngSignature, 8));

      GBitmap back;
      ASSERT_TRUE(readWith(back, file, &GBitmap::readPNG));
      EXPECT_EQ(format, back.getFormat());
      EXPECT_EQ(pixels(*source), pixels(back));

      // The hard search never does worse than the default options.
      std::vector<U8> hard = written([&](Stream& s) { return source->writePNG(s, true); }, &ok);
      ASSERT_TRUE(ok);
      // Equal sizes are allowed, because the default options may already be the best ones for so
      // small a picture.
      EXPECT_LE(hard.size(), file.size());
      GBitmap hardBack;
      ASSERT_TRUE(readWith(hardBack, hard, &GBitmap::readPNG));
      EXPECT_EQ(pixels(*source), pixels(hardBack));
      delete source;
   }
}

TEST(BitmapFormats, WritersRefuseWhatTheyCannotWrite)
{
   ConsoleCapture console;
   // Here ok starts as true, so the result is a refusal only when written stores false from the
   // writer. The flag picks the PNG writer when true and the JPEG writer when false.
   auto refuses = [](const GBitmap& bitmap, bool png) {
      bool ok = true;
      written([&](Stream& s) { return png ? bitmap.writePNG(s) : bitmap.writeJPEG(s); }, &ok);
      return !ok;
   };
   EXPECT_TRUE(refuses(GBitmap(2, 2, false, GBitmap::Palettized), true));
   EXPECT_TRUE(refuses(GBitmap(2, 2, false, GBitmap::RGB5551), true));
   // The height limit lies between 4095 and 4096 rows for both writers. It is higher than the 2048
   // rows readPNG accepts, so a PNG that can be written cannot always be read back.
   EXPECT_TRUE(refuses(GBitmap(1, 4096, false, GBitmap::Alpha), true));
   EXPECT_FALSE(refuses(GBitmap(1, 4095, false, GBitmap::Alpha), true));
   // JPEG has no alpha channel here, so RGBA is refused although the PNG writer takes it.
   EXPECT_TRUE(refuses(GBitmap(2, 2, false, GBitmap::RGBA), false));
   EXPECT_TRUE(refuses(GBitmap(1, 4096, false, GBitmap::Alpha), false));
   EXPECT_FALSE(refuses(GBitmap(1, 4095, false, GBitmap::Alpha), false));
   // A default-constructed bitmap has no pixels to write.
   EXPECT_TRUE(refuses(GBitmap(), true));
   EXPECT_TRUE(sawContaining(Con::LevelError, "GBitmap::writePNG()"));
   EXPECT_TRUE(sawContaining(Con::LevelError, "GBitmap::writeJPEG()"));

   // A stream that refuses the data fails the write, never the program.
   GBitmap big(64, 64, false, GBitmap::RGB);
   // The multiplication comes before the shift, so the bytes start 0, 221, 187. Such a pattern
   // compresses poorly, and 12288 bytes of it cannot fit into the 100-byte stream below.
   for (U32 i = 0; i < big.getByteSize(); i++)
      big.getBits()[i] = U8(i * 7919 >> 3);
   U8 small[100];
   MemStream full(sizeof(small), small, false, true);
   EXPECT_FALSE(big.writePNG(full));
   // The first stream has already been written to, so the JPEG writer gets a fresh one and fails
   // by its own doing.
   MemStream fullAgain(sizeof(small), small, false, true);
   EXPECT_FALSE(big.writeJPEG(fullAgain));
}

TEST(BitmapFormats, JpegRoundTripAtTheQualitySetting)
{
   for (GBitmap::BitmapFormat format : { GBitmap::RGB, GBitmap::Alpha })
   {
      GBitmap flat(16, 8, false, format);
      // Rows 0 to 3 are filled with 40 and rows 4 to 7 with 200, so a picture that came back
      // upside down would fail the comparison.
      for (U32 y = 0; y < 8; y++)
         std::memset(flat.getAddress(0, S32(y)), y < 4 ? 40 : 200, flat.getWidth() * flat.getBytesPerPixel());
      bool ok = false;
      // The quality is read when a picture is written, so it must be set before each write; 100
      // keeps the loss small enough for the tolerance of 3 below.
      GBitmap::setJpegQuality(100);
      std::vector<U8> high = written([&](Stream& s) { return flat.writeJPEG(s); }, &ok);
      ASSERT_TRUE(ok);
      // On a busy picture a lower quality gives a smaller file.
      GBitmap* busy = patternBitmap(16, 16, format);
      std::vector<U8> busyHigh = written([&](Stream& s) { return busy->writeJPEG(s); }, &ok);
      GBitmap::setJpegQuality(10);
      std::vector<U8> busyLow = written([&](Stream& s) { return busy->writeJPEG(s); }, &ok);
      // Restores the shared setting to 90 before the next format and later tests.
      GBitmap::setJpegQuality(90);
      EXPECT_LT(busyLow.size(), busyHigh.size());
      delete busy;

      GBitmap back;
      ASSERT_TRUE(readWith(back, high, &GBitmap::readJPEG));
      EXPECT_EQ(format, back.getFormat());
      const std::vector<U8> expected = pixels(flat);
      const std::vector<U8> got = pixels(back);
      ASSERT_EQ(expected.size(), got.size());
      // JPEG is lossy even at quality 100, so the values are compared with a small tolerance
      // instead of byte for byte.
      for (size_t i = 0; i < got.size(); i++)
         ASSERT_NEAR(expected[i], got[i], 3) << i;
   }
}

TEST(BitmapFormats, ScreenShotFilesAreUprightInTheChosenFormat)
{
   ConsoleCapture console;
   TempFolder folder;
   // Rows as read back from the screen: the bottom row first.
   const U8 rows[2 * 3 * 2] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
   // Only the exact name "JPEG" selects JPEG. Both the lower-case "jpeg" and the unsupported "BMP"
   // must fall back to PNG.
   for (const char* format : { "PNG", "jpeg", "BMP" })
   {
      const std::string path = folder / "shot.png";
      ASSERT_TRUE(writeScreenShot(path.c_str(), format, 2, 2, rows));
      // A screenshot is for people: a plain PNG that any viewer opens.
      const std::vector<U8> bytes = readBytes(path);
      ASSERT_GT(bytes.size(), 8u);
      EXPECT_EQ(0, std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8)) << format;
      GBitmap back;
      ASSERT_TRUE(readWith(back, readBytes(path), &GBitmap::readPNG)) << format;
      EXPECT_EQ((std::vector<U8>{ 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6 }), pixels(back));
   }
   const std::string jpeg = folder / "shot.jpg";
   ASSERT_TRUE(writeScreenShot(jpeg.c_str(), "JPEG", 2, 2, rows));
   const std::vector<U8> bytes = readBytes(jpeg);
   ASSERT_GT(bytes.size(), 2u);
   // FF D8 is the marker that starts every JPEG. The pixels are not compared, as the format is
   // lossy.
   EXPECT_EQ(0xFF, bytes[0]);
   EXPECT_EQ(0xD8, bytes[1]);

   // The folders on this path do not exist, and the writer must report that instead of creating
   // them.
   const std::string nowhere = folder / "missing/folder/shot.png";
   EXPECT_FALSE(writeScreenShot(nowhere.c_str(), "PNG", 2, 2, rows));
   EXPECT_TRUE(console.saw("Failed to open file '" + nowhere + "'."));
}

TEST(BitmapFormats, Png2JpgSplitsColourAndAlpha)
{
   ConsoleCapture console;
   TempFolder folder;
   GBitmap tree(2, 2, false, GBitmap::RGBA);
   // The four alpha values 255, 128, 64 and 0 are all different, so the mask check below also
   // notices swapped pixels.
   const U8 treePixels[16] = { 200, 10, 10, 255, 10, 200, 10, 128, 10, 10, 200, 64, 90, 90, 90, 0 };
   std::memcpy(tree.getBits(), treePixels, 16);
   const std::string png = folder / "tree.png";
   {
      // The inner scope ends the stream before the conversion opens the same file.
      FileStream out;
      ASSERT_TRUE(out.open(png.c_str(), FileStream::Write));
      ASSERT_TRUE(tree.writePNG(out));
   }

   // The count includes the command name, so 3 stands for the name, the path and the quality.
   EXPECT_STREQ("0", Con::executef(3, "png2jpg", png.c_str(), "95"));
   EXPECT_TRUE(console.saw("Converting file: " + png));
   EXPECT_TRUE(console.saw("texture: width=2, height=2\n"));
   EXPECT_EQ(60u, GBitmap::getJpegQuality());   // the alpha file was written at 60

   GBitmap colour, alpha;
   ASSERT_TRUE(readWith(colour, readBytes(folder / "tree.jpg"), &GBitmap::readJPEG));
   ASSERT_TRUE(readWith(alpha, readBytes(folder / "tree.alpha.jpg"), &GBitmap::readJPEG));
   EXPECT_EQ(GBitmap::RGB, colour.getFormat());
   EXPECT_EQ(GBitmap::Alpha, alpha.getFormat());
   const std::vector<U8> mask = pixels(alpha);
   const U8 expectedMask[4] = { 255, 128, 64, 0 };
   // The wide tolerance of 24 allows for the loss at quality 60, where four very different values
   // lie side by side in one JPEG block.
   for (U32 i = 0; i < 4; i++)
      EXPECT_NEAR(expectedMask[i], mask[i], 24) << i;

   // A grayscale PNG is refused with 0, a missing one with -1.
   GBitmap gray(2, 2, false, GBitmap::Alpha);
   {
      FileStream out;
      ASSERT_TRUE(out.open((folder / "gray.png").c_str(), FileStream::Write));
      ASSERT_TRUE(gray.writePNG(out));
   }
   // Success also returns 0, so only the message and the absent output file show that the picture
   // was refused.
   EXPECT_STREQ("0", Con::executef(2, "png2jpg", (folder / "gray.png").c_str()));
   EXPECT_TRUE(console.saw("Error: " + folder / "gray.png" + " is not a 24 or 32-bit .PNG\n"));
   EXPECT_FALSE(fs::exists(folder / "gray.jpg"));
   // The quality was 60 after the first conversion. This call passed none and was refused, yet the
   // setting is now 90, so the command sets the quality before it turns the picture down.
   EXPECT_EQ(90u, GBitmap::getJpegQuality());
   EXPECT_STREQ("-1", Con::executef(2, "png2jpg", (folder / "none.png").c_str()));
   EXPECT_TRUE(console.saw("Error: unable to open file: " + folder / "none.png" + " for reading\n"));
}

TEST(BitmapFormats, BitmapResourcesByExtensionAndFolderWalk)
{
   ConsoleCapture console;
   TempFolder folder;
   const std::string game = folder / "game";
   writeBytes(game + "/a/b/pic.png", fixture("rgb.png"));
   writeBytes(game + "/x.png", fixture("rgba.png"));
   writeBytes(game + "/x.jpg", fixture("rgb.jpg"));
   const std::vector<U8> png = fixture("rgb.png");
   // A PNG signature and header chunk take 33 bytes, so 30 bytes end inside the header's checksum.
   writeBytes(game + "/bad.png", std::vector<U8>(png.begin(), png.begin() + 30));
   writeBytes(game + "/a/tiles.dbm", fixture("rgba.dbm"));
   ResourceManager::create();
   ASSERT_TRUE(ResourceManager::get()->addResPath(game.c_str()));
   {
      // ".jpg" is tried before ".png".
      ResourceObject* entry = GBitmap::findBitmapFile((game + "/x").c_str());
      ASSERT_NE(nullptr, entry);
      EXPECT_STREQ("x.jpg", entry->name);
      // No file y exists with any extension, so the search gives null.
      EXPECT_EQ(nullptr, GBitmap::findBitmapFile((game + "/y").c_str()));

      // A missing folder level is walked up: a/b/c/pic -> a/b/pic.
      GBitmap* walked = GBitmap::load((game + "/a/b/c/pic").c_str());
      ASSERT_NE(nullptr, walked);
      // A width of 3 identifies pic.png, as the other PNG is 2 pixels wide and the JPEG 8. The
      // loaded bitmap belongs to the caller.
      EXPECT_EQ(3u, walked->getWidth());
      delete walked;
      EXPECT_EQ(nullptr, GBitmap::load((game + "/a/b/c/none").c_str()));

      // Loaded resources go through the create function of their extension.
      Resource<GBitmap> tiles(ResourceManager::get()->load((game + "/a/tiles.dbm").c_str()));
      ASSERT_TRUE(tiles.isValid());
      EXPECT_EQ(GBitmap::RGBA, tiles->getFormat());

      // A bad file fails its load with a message; the program goes on.
      EXPECT_EQ(nullptr, ResourceManager::get()->load((game + "/bad.png").c_str()));
      EXPECT_TRUE(sawContaining(Con::LevelError, "GBitmap::readPNG()"));
   }
   ResourceManager::destroy();
}
