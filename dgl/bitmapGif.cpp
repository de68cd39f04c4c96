// bitmapGif.cpp -- reader of the first image of a GIF file, through giflib.
#include "dgl/gBitmap.h"

#include "console/consoleOutput.h"
#include "core/stream.h"
#include "dgl/bitmapStreamIO.h"
#include "platform/platformMemory.h"

#include <gif_lib.h>

namespace
{
   // Input callback for giflib: UserData is the stream that readGIF passed to DGifOpen. The return
   // value is the number of bytes delivered, and giflib takes a count below the request as the end
   // of the data.
   int gifRead(GifFileType* gif, GifByteType* buffer, int count)
   {
      // The test comes before the cast because a negative count would turn into a huge U32.
      if (count <= 0)
         return 0;
      return int(bitmapStreamRead(*static_cast<Stream*>(gif->UserData), buffer, U32(count)));
   }

   /// Skips the records before the first image; false at the terminator or on
   /// an error.
   bool gifFindImage(GifFileType* gif)
   {
      for (;;)
      {
         GifRecordType record;
         if (DGifGetRecordType(gif, &record) != GIF_OK)
            return false;
         if (record == IMAGE_DESC_RECORD_TYPE)
            return true;
         if (record == TERMINATE_RECORD_TYPE)
            return false;
         if (record == EXTENSION_RECORD_TYPE)
         {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
               return false;
            // An extension is a chain of data blocks, and giflib sets the pointer to null after
            // the last one. The chain must be drained to its end, or the next DGifGetRecordType
            // would start in the middle of it.
            while (block)
               if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                  return false;
         }
      }
   }

   // Frees the decoder together with its colour maps and image description, so pointers taken from
   // it end here. The close error is dropped: the caller has already settled its result.
   void gifClose(GifFileType* gif)
   {
      int error = 0;
      DGifCloseFile(gif, &error);
   }
}

bool GBitmap::readGIF(Stream& stream)
{
   int error = 0;
   GifFileType* gif = DGifOpen(&stream, &gifRead, &error);
   if (!gif)
   {
      Con::errorf("GBitmap::readGIF() - not a GIF file (%s).", GifErrorString(error));
      return false;
   }
   if (!gifFindImage(gif) || DGifGetImageDesc(gif) != GIF_OK)
   {
      Con::errorf("GBitmap::readGIF() - no image in the file.");
      gifClose(gif);
      return false;
   }

   const bool transparent = gif->SBackGroundColor != 0;
   const U32 screenWidth = U32(gif->SWidth);
   const U32 screenHeight = U32(gif->SHeight);
   const GifImageDesc& image = gif->Image;
   // An image without a size of its own takes the screen's, and 1 if that is zero too, so the
   // index buffer is never sized from a zero side.
   const U32 imageWidth = image.Width > 0 ? U32(image.Width) : (screenWidth ? screenWidth : 1);
   const U32 imageHeight = image.Height > 0 ? U32(image.Height) : (screenHeight ? screenHeight : 1);
   // The image's own colour map takes precedence over the one shared by the whole file.
   const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
   if (!map || map->ColorCount <= 0 || !map->Colors)
   {
      Con::errorf("GBitmap::readGIF() - the image has no colour map.");
      gifClose(gif);
      return false;
   }
   // DGifGetLine takes its length as an int, hence the third limit: 65535 x 65535 gives 4294836225
   // indices, above 2147483647.
   const U64 indexBytes = U64(imageWidth) * imageHeight;
   if (indexBytes == 0 || indexBytes > getMaxPixelBytes() || indexBytes > 0x7FFFFFFF)
   {
      Con::errorf("GBitmap::readGIF() - an image of %ux%u pixels is too large.", imageWidth, imageHeight);
      gifClose(gif);
      return false;
   }

   // The old picture goes only now, so the failures above leave the bitmap as it was, while those
   // below leave it empty or unallocated.
   deleteImage();
   // The bitmap has the size of the logical screen, not of the image placed on it.
   if (!allocateBitmap(screenWidth, screenHeight, false, transparent ? RGBA : RGB))
   {
      Con::errorf("GBitmap::readGIF() - cannot allocate %ux%u pixels.", screenWidth, screenHeight);
      gifClose(gif);
      return false;
   }
   GifPixelType* indices = static_cast<GifPixelType*>(Platform::malloc(dsize_t(indexBytes)));
   if (!indices || DGifGetLine(gif, indices, int(indexBytes)) != GIF_OK)
   {
      Con::errorf("GBitmap::readGIF() - the image data is corrupt or cut short.");
      Platform::free(indices);
      deleteImage();
      gifClose(gif);
      return false;
   }

   // The image lies at its position on the logical screen; whatever of it
   // falls outside the screen is dropped, and indices past the colour map
   // read as black.
   const S64 left = image.Left;
   const S64 top = image.Top;
   const U32 background = U32(gif->SBackGroundColor);
   for (U32 y = 0; y < imageHeight; y++)
   {
      const S64 row = top + y;
      if (row < 0 || row >= S64(getHeight()))
         continue;
      for (U32 x = 0; x < imageWidth; x++)
      {
         // On a screen 100 wide, an image 20 wide at left 90 covers columns 90 to 109; x from 10
         // to 19 is skipped.
         const S64 column = left + x;
         if (column < 0 || column >= S64(getWidth()))
            continue;
         const U32 index = indices[U64(y) * imageWidth + x];
         U8* pixel = getAddress(S32(column), S32(row));
         GifColorType colour = { 0, 0, 0 };
         if (index < U32(map->ColorCount))
            colour = map->Colors[index];
         pixel[0] = colour.Red;
         pixel[1] = colour.Green;
         pixel[2] = colour.Blue;
         // Only RGBA has a fourth byte; writing pixel[3] in an RGB bitmap would hit the next
         // pixel.
         if (transparent)
         {
            if (index == background)
               pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
            else
               pixel[3] = 255;
         }
      }
   }
   Platform::free(indices);
   // The decoder is closed after the loop because `image` and `map` point into its memory.
   gifClose(gif);
   return true;
}
