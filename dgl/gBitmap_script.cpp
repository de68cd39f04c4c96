// gBitmap_script.cpp -- script functions over bitmap files: png2jpg.
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "platform/platformString.h"

namespace
{
   /// name with its first ".png" (and what follows) replaced by suffix, or
   /// name + suffix when it has no ".png".
   void replacePngSuffix(char* buffer, U32 size, const char* name, const char* suffix)
   {
      Platform::strcpyCut(buffer, size, name);
      // The first match counts, wherever it stands: "a.png.png" with ".jpg" becomes "a.jpg". A
      // name without ".png", such as "a", becomes "a.jpg" too.
      if (char* dot = Platform::strstr(buffer, ".png"))
         *dot = 0;
      Platform::strcatMany(buffer + Platform::strlen(buffer), size - Platform::strlen(buffer), suffix, nullptr);
   }

   /// Writes one output as PNG when its name contains ".png", else as JPEG;
   /// prints the failure with the part's name ("RGB" or "alpha").
   bool writeConverted(const GBitmap& bitmap, const char* fileName, const char* part)
   {
      FileStream stream;
      // The write check comes before the open, so a refused name never reaches the file system
      // through this stream.
      if (!ResourceManager::checkWrite("png2jpg", fileName))
         return false;
      if (!stream.open(fileName, FileStream::Write))
      {
         Con::printf("Error: unable to open file: %s for writing\n", fileName);
         return false;
      }
      // The whole name is searched, not just its end. The names png2jpg builds have been cut at
      // their first ".png", so they go to the JPEG writer.
      const bool png = Platform::strstr(fileName, ".png") != nullptr;
      if (!(png ? bitmap.writePNG(stream) : bitmap.writeJPEG(stream)))
      {
         Con::printf("Error: couldn't write %s as a %s\n", part, png ? "png" : "jpg");
         return false;
      }
      return true;
   }
}

ConsoleFunction(png2jpg, S32, 2, 3, "(pngName [, quality]) Converts a PNG file into a JPEG file, and its alpha "
                                    "channel into a second \".alpha.jpg\" file.")
{
   // The quality is a process-wide setting, and this function does not restore the old one. It is
   // set on every call because an earlier call may have left it at 60.
   GBitmap::setJpegQuality(argc > 2 ? U32(Platform::atoi(argv[2])) : 90);
   const char* pngName = argv[1];
   Con::printf("Converting file: %s", pngName);

   char rgbName[1024];
   char alphaName[1024];
   replacePngSuffix(rgbName, sizeof(rgbName), pngName, ".jpg");
   replacePngSuffix(alphaName, sizeof(alphaName), pngName, ".alpha.jpg");

   GBitmap image;
   {
      FileStream stream;
      if (!stream.open(pngName, FileStream::Read))
      {
         Con::printf("Error: unable to open file: %s for reading\n", pngName);
         return -1;
      }
      if (!image.readPNG(stream))
      {
         Con::printf("Error: unable to read %s as a .PNG\n", pngName);
         return -1;
      }
   }

   if (image.getFormat() != GBitmap::RGB && image.getFormat() != GBitmap::RGBA)
   {
      Con::printf("Error: %s is not a 24 or 32-bit .PNG\n", pngName);
      return 0;
   }
   // Without an alpha channel there is nothing to split: the image is written directly and no
   // ".alpha.jpg" file appears.
   if (image.getFormat() == GBitmap::RGB)
      return writeConverted(image, rgbName, "RGB") ? 0 : -1;

   const U32 width = image.getWidth();
   const U32 height = image.getHeight();
   // The constructor cannot report a failed allocation. The only sign is a bitmap without pixels,
   // hence the getBits test before the loop writes to either one.
   GBitmap rgb(width, height, false, GBitmap::RGB);
   GBitmap alpha(width, height, false, GBitmap::Alpha);
   if (!rgb.getBits() || !alpha.getBits())
   {
      Con::printf("Error: couldn't write RGB as a jpg\n");
      return -1;
   }
   const U8* source = image.getBits();
   U8* colour = rgb.getBits();
   U8* mask = alpha.getBits();
   // One RGBA pixel feeds both outputs: bytes 10 20 30 40 put 10 20 30 into the colour image and
   // 40 into the mask. It is the reverse of GBitmap::combineWithAlpha.
   for (U32 i = 0; i < width * height; i++, source += 4, colour += 3)
   {
      colour[0] = source[0];
      colour[1] = source[1];
      colour[2] = source[2];
      mask[i] = source[3];
   }
   Con::printf("texture: width=%i, height=%i\n", S32(width), S32(height));
   if (!writeConverted(rgb, rgbName, "RGB"))
      return -1;
   // The mask is written at a fixed quality of 60, whatever the caller asked for. The change comes
   // after the colour file is written, so that file keeps the requested quality. If the mask
   // fails, the result is -1 but the colour file remains.
   GBitmap::setJpegQuality(60);
   return writeConverted(alpha, alphaName, "alpha") ? 0 : -1;
}
