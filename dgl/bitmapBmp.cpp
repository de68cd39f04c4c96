// bitmapBmp.cpp -- reader of uncompressed 8-bit and 24-bit Windows BMP files.
#include "dgl/gBitmap.h"

#include "console/consoleOutput.h"
#include "core/stream.h"
#include "dgl/bitmapStreamIO.h"
#include "dgl/gPalette.h"
#include "platform/platformMemory.h"

// File header (14 bytes) and information header (40 bytes or longer), read
// field by field:
//
//   | field            | type | | field            | type |
//   |------------------|------| |------------------|------|
//   | type "BM"        | U16  | | planes           | U16  |
//   | file size        | U32  | | bits per pixel   | U16  |
//   | reserved x 2     | U16  | | compression      | U32  |
//   | pixel offset     | U32  | | image size       | U32  |
//   | header size      | U32  | | resolution x, y  | U32  |
//   | width            | U32  | | colours used     | U32  |
//   | height           | U32  | | important colours| U32  |
//
// The palette (8-bit files: colours used entries, 256 when 0, each B, G, R,
// reserved) follows the information header.  Rows are stored bottom-up, each
// padded to a multiple of 4 bytes.

namespace
{
   constexpr U16 BmpType = 0x4D42;  // "BM"
   constexpr U32 InfoHeaderSize = 40;
}

bool GBitmap::readBMP(Stream& stream)
{
   U16 type = 0, reserved1 = 0, reserved2 = 0, planes = 0, bitsPerPixel = 0;
   U32 fileSize = 0, pixelOffset = 0, headerSize = 0, width = 0, height = 0, compression = 0, imageSize = 0;
   U32 xResolution = 0, yResolution = 0, coloursUsed = 0, coloursImportant = 0;
   if (!stream.readU16(&type) || !stream.readU32(&fileSize) || !stream.readU16(&reserved1) ||
       !stream.readU16(&reserved2) || !stream.readU32(&pixelOffset) || !stream.readU32(&headerSize) ||
       !stream.readU32(&width) || !stream.readU32(&height) || !stream.readU16(&planes) ||
       !stream.readU16(&bitsPerPixel) || !stream.readU32(&compression) || !stream.readU32(&imageSize) ||
       !stream.readU32(&xResolution) || !stream.readU32(&yResolution) || !stream.readU32(&coloursUsed) ||
       !stream.readU32(&coloursImportant))
   {
      Con::errorf("GBitmap::readBMP() - the file ends inside its header.");
      return false;
   }
   if (type != BmpType || headerSize < InfoHeaderSize)
   {
      Con::errorf("GBitmap::readBMP() - not a Windows BMP file.");
      return false;
   }
   if ((bitsPerPixel != 8 && bitsPerPixel != 24) || compression != 0)
   {
      Con::errorf("GBitmap::readBMP() - %u bits per pixel with compression %u is not supported (8 or 24, uncompressed).",
                  bitsPerPixel, compression);
      return false;
   }
   // Newer information headers are longer; the palette follows the whole header.
   for (U32 skip = headerSize - InfoHeaderSize; skip > 0;)
   {
      U8 block[64];
      const U32 n = skip < sizeof(block) ? skip : U32(sizeof(block));
      if (!bitmapStreamReadExact(stream, block, n))
      {
         Con::errorf("GBitmap::readBMP() - the file ends inside its header.");
         return false;
      }
      skip -= n;
   }

   GPalette* palette = nullptr;
   BitmapFormat format = RGB;
   if (bitsPerPixel == 8)
   {
      const U32 count = coloursUsed ? coloursUsed : 256;
      if (count > GPalette::NumColors)
      {
         Con::errorf("GBitmap::readBMP() - %u palette entries (at most 256).", count);
         return false;
      }
      U8 entries[GPalette::NumColors * 4];
      if (!bitmapStreamReadExact(stream, entries, count * 4))
      {
         Con::errorf("GBitmap::readBMP() - the file ends inside its palette.");
         return false;
      }
      palette = new GPalette;
      for (U32 i = 0; i < count; i++)
         palette->getColor(U8(i)).set(entries[i * 4 + 2], entries[i * 4 + 1], entries[i * 4], 255);
      format = Palettized;
   }

   const U32 bytesPerPixel = bytesPerPixelOf(format);
   const U64 rowBytes = U64(width) * bytesPerPixel;
   const U64 paddedRowBytes = (rowBytes + 3) & ~U64(3);
   if (paddedRowBytes * height > bitmapStreamRemaining(stream))
   {
      Con::errorf("GBitmap::readBMP() - %ux%u pixels do not fit the file.", width, height);
      delete palette;
      return false;
   }
   deleteImage();
   if (!allocateBitmap(width, height, false, format))
   {
      Con::errorf("GBitmap::readBMP() - cannot allocate %ux%u pixels.", width, height);
      delete palette;
      return false;
   }
   setPalette(palette);

   for (U32 row = 0; row < height; row++)
   {
      U8* destination = getAddress(0, S32(height - 1 - row));
      U8 padding[4];
      if (!bitmapStreamReadExact(stream, destination, U32(rowBytes)) ||
          !bitmapStreamReadExact(stream, padding, U32(paddedRowBytes - rowBytes)))
      {
         Con::errorf("GBitmap::readBMP() - the file ends inside its pixels.");
         deleteImage();
         return false;
      }
   }
   if (format == RGB)
   {
      U8* p = getBits();
      for (U32 i = 0, count = getWidth() * getHeight(); i < count; i++, p += 3)
      {
         const U8 blue = p[0];
         p[0] = p[2];
         p[2] = blue;
      }
   }
   return true;
}
