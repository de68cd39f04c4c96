// screenShot.cpp -- screenshot files from back-buffer rows.
#include "dgl/screenShot.h"

#include "console/consoleOutput.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

// Checks and opens the target file, flips the bottom-up rows into an upright RGB bitmap, then has
// that bitmap encode itself into the open stream, where a false from any step ends the call.
bool writeScreenShot(const char* fileName, const char* format, U32 width, U32 height, const U8* bottomUpRows)
{
   if (!ResourceManager::checkWrite("screenShot", fileName))
      return false;
   FileStream stream;
   if (!fileName || !stream.open(fileName, FileStream::Write))
   {
      Con::printf("Failed to open file '%s'.", fileName ? fileName : "");
      return false;
   }
   GBitmap bitmap;
   if (!bottomUpRows || width == 0 || height == 0 || !bitmap.allocateBitmap(width, height, false, GBitmap::RGB))
      return false;
   const U32 rowBytes = bitmap.getWidth() * 3;
   // With a height of 480, input row 0 lands in bitmap row 479. The U64 cast keeps the source
   // offset from wrapping at 32 bits.
   for (U32 row = 0; row < bitmap.getHeight(); row++)
      Platform::memcpy(bitmap.getAddress(0, S32(bitmap.getHeight() - 1 - row)), bottomUpRows + U64(row) * rowBytes,
                       rowBytes);
   if (format && Platform::strcmp(format, "JPEG") == 0)
      return bitmap.writeJPEG(stream);
   return bitmap.writePlainPNG(stream);
}
