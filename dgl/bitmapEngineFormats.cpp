// bitmapEngineFormats.cpp -- readers of the engine's own ".bm8" and ".dbm" bitmap files.
#include "dgl/gBitmap.h"

#include "console/consoleOutput.h"
#include "core/stream.h"
#include "dgl/bitmapStreamIO.h"
#include "dgl/gPalette.h"
#include "platform/platformMemory.h"

// ".bm8": a paletted bitmap with its mip levels.
//
//   | field         | type             | meaning                                  |
//   |---------------|------------------|------------------------------------------|
//   | byte size     | U32              | size of the pixel block at the end       |
//   | width, height | U32, U32         |                                          |
//   | bytes/pixel   | U32              | 1 (one palette index per pixel)          |
//   | level count   | U32              | 1..12                                    |
//   | level offsets | level count x U32| offset of each level in the pixel block  |
//   | palette       | 1032 bytes       | see GPalette                             |
//   | pixels        | byte size bytes  | levels one after another                 |
//
// ".dbm": a bitmap of any format.
//
//   | field         | type             | meaning                                  |
//   |---------------|------------------|------------------------------------------|
//   | version       | U32              | not used                                 |
//   | format        | U32              | BitmapFormat                             |
//   | byte size     | U32              |                                          |
//   | pixels        | byte size bytes  | all levels                               |
//   | width, height | U32, U32         |                                          |
//   | level count   | U32              | 1..12                                    |
//   | level offsets | 12 x U32         | always twelve                            |
//   | palette       | 1032 bytes       | only for Palettized                      |

U8* GBitmap::readPixelBlock(Stream& stream, U32 byteSize, const char* reader)
{
   if (byteSize == 0 || byteSize > getMaxPixelBytes() || byteSize > bitmapStreamRemaining(stream))
   {
      Con::errorf("GBitmap::%s() - pixel block of %u bytes does not fit the file.", reader, byteSize);
      return nullptr;
   }
   U8* bits = static_cast<U8*>(Platform::malloc(byteSize));
   if (!bits)
   {
      Con::errorf("GBitmap::%s() - out of memory for %u bytes.", reader, byteSize);
      return nullptr;
   }
   if (!bitmapStreamReadExact(stream, bits, byteSize))
   {
      Con::errorf("GBitmap::%s() - the file ends inside its pixels.", reader);
      Platform::free(bits);
      return nullptr;
   }
   return bits;
}

bool GBitmap::adoptFileLevels(U8* bits, U32 byteSize, BitmapFormat format, U32 width, U32 height, U32 levelCount,
                              const U32* offsets)
{
   if (levelCount < 1 || levelCount > FileMipLevels || !isValidFormat(format))
      return false;
   for (U32 level = 0; level < levelCount; level++)
   {
      const U64 size = U64(levelSide(width, level)) * levelSide(height, level) * bytesPerPixelOf(format);
      if (U64(offsets[level]) + size > byteSize)
         return false;
   }
   installPixels(bits, byteSize, format, width, height, levelCount, offsets);
   return true;
}

bool GBitmap::readBmp8(Stream& stream)
{
   U32 byteSize = 0, width = 0, height = 0, bytesPerPixel = 0, levelCount = 0;
   if (!stream.readU32(&byteSize) || !stream.readU32(&width) || !stream.readU32(&height) ||
       !stream.readU32(&bytesPerPixel) || !stream.readU32(&levelCount))
   {
      Con::errorf("GBitmap::readBmp8() - the file ends inside its header.");
      return false;
   }
   if (levelCount < 1 || levelCount > FileMipLevels)
   {
      Con::errorf("GBitmap::readBmp8() - %u mip levels (1 to %u allowed).", levelCount, FileMipLevels);
      return false;
   }
   if (bytesPerPixel != 1)
   {
      Con::errorf("GBitmap::readBmp8() - %u bytes per pixel in a paletted bitmap.", bytesPerPixel);
      return false;
   }
   U32 offsets[FileMipLevels];
   for (U32 i = 0; i < levelCount; i++)
      if (!stream.readU32(&offsets[i]))
      {
         Con::errorf("GBitmap::readBmp8() - the file ends inside its level table.");
         return false;
      }
   GPalette* palette = new GPalette;
   if (!palette->read(stream))
   {
      Con::errorf("GBitmap::readBmp8() - the file ends inside its palette.");
      delete palette;
      return false;
   }
   U8* bits = readPixelBlock(stream, byteSize, "readBmp8");
   if (!bits)
   {
      delete palette;
      return false;
   }
   if (!adoptFileLevels(bits, byteSize, Palettized, width, height, levelCount, offsets))
   {
      Con::errorf("GBitmap::readBmp8() - the level table does not fit the pixel block.");
      Platform::free(bits);
      delete palette;
      return false;
   }
   setPalette(palette);
   return true;
}

bool GBitmap::readDBM(Stream& stream)
{
   U32 version = 0, format = 0, byteSize = 0;
   if (!stream.readU32(&version) || !stream.readU32(&format) || !stream.readU32(&byteSize))
   {
      Con::errorf("GBitmap::readDBM() - the file ends inside its header.");
      return false;
   }
   if (!isValidFormat(S32(format)))
   {
      Con::errorf("GBitmap::readDBM() - unknown bitmap format %u.", format);
      return false;
   }
   U8* bits = readPixelBlock(stream, byteSize, "readDBM");
   if (!bits)
      return false;

   U32 width = 0, height = 0, levelCount = 0;
   U32 offsets[FileMipLevels];
   bool ok = stream.readU32(&width) && stream.readU32(&height) && stream.readU32(&levelCount);
   for (U32 i = 0; ok && i < FileMipLevels; i++)
      ok = stream.readU32(&offsets[i]);
   GPalette* palette = nullptr;
   if (ok && format == Palettized)
   {
      palette = new GPalette;
      ok = palette->read(stream);
   }
   if (!ok || stream.getStatus() != Stream::Ok)
   {
      Con::errorf("GBitmap::readDBM() - the file ends after its pixels.");
      Platform::free(bits);
      delete palette;
      return false;
   }
   if (!adoptFileLevels(bits, byteSize, BitmapFormat(format), width, height, levelCount, offsets))
   {
      Con::errorf("GBitmap::readDBM() - the level table does not fit the pixel block.");
      Platform::free(bits);
      delete palette;
      return false;
   }
   setPalette(palette);
   return true;
}
