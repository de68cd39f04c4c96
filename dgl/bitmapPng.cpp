// bitmapPng.cpp -- PNG reading (plain or scrambled) and scrambled PNG writing through libpng.
#include "dgl/gBitmap.h"

#include "console/consoleOutput.h"
#include "core/cryptoStream.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stream.h"
#include "dgl/bitmapStreamIO.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

// libpng reports errors through pngError, which longjmps back to the setjmp
// in pngDecode or pngEncode.  Those functions, and the callbacks libpng calls
// from inside them, keep only plain records on their frames, so the jump
// skips no destructor; the scrambling stream and every message live in the
// C++ callers around them.
//
// libpng's memory comes from the frame allocator (blocks that do not fit there
// come from the heap); frees are ignored and everything is given back when
// the call ends, in success or failure.

namespace
{
   const U8 PngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

   /// Header of every block handed to libpng: heap blocks are chained so that
   /// they can be freed at the end.  16 bytes keep the payload aligned.
   struct PngBlock
   {
      PngBlock* nextHeapBlock;
      U64       heap;
   };
   static_assert(sizeof(PngBlock) == 16, "payload alignment");

   struct PngMemory
   {
      U32       savedLevel;
      PngBlock* heapBlocks;
   };

   void pngBeginMemory(PngMemory* memory)
   {
      memory->savedLevel = FrameAllocator::getFillLevel();
      memory->heapBlocks = nullptr;
   }

   void pngEndMemory(PngMemory* memory)
   {
      while (PngBlock* block = memory->heapBlocks)
      {
         memory->heapBlocks = block->nextHeapBlock;
         Platform::free(block);
      }
      FrameAllocator::setFillLevel(memory->savedLevel);
   }

   /// The most memory one ancillary chunk (text, colour profile) may take.
   constexpr png_alloc_size_t MaxPngChunkBytes = 8u << 20;

   png_voidp pngMalloc(png_structp png, png_alloc_size_t size)
   {
      PngMemory* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
      if (size > 0x7FFFFFF0)
         return nullptr;
      const U32 total = U32(size) + sizeof(PngBlock);
      PngBlock* block = static_cast<PngBlock*>(FrameAllocator::tryAlloc(total, 16));
      if (block)
         block->heap = 0;
      else
      {
         block = static_cast<PngBlock*>(Platform::malloc(total));
         if (!block)
            return nullptr;
         block->heap = 1;
         block->nextHeapBlock = memory->heapBlocks;
         memory->heapBlocks = block;
      }
      return block + 1;
   }

   void pngFree(png_structp, png_voidp) {}

   /// The error text of one call; plain data for the longjmp regions.
   struct PngError
   {
      char message[256];
   };

   void pngError(png_structp png, png_const_charp text)
   {
      PngError* error = static_cast<PngError*>(png_get_error_ptr(png));
      U32 i = 0;
      for (; text && text[i] && i + 1 < sizeof(error->message); i++)
         error->message[i] = text[i];
      error->message[i] = 0;
      png_longjmp(png, 1);
   }

   void pngWarning(png_structp, png_const_charp) {}

   void pngReadData(png_structp png, png_bytep data, size_t length)
   {
      Stream* stream = static_cast<Stream*>(png_get_io_ptr(png));
      if (length > 0xFFFFFFFF || bitmapStreamRead(*stream, data, U32(length)) != length)
         png_error(png, "the file is cut short");
   }

   void pngWriteData(png_structp png, png_bytep data, size_t length)
   {
      Stream* stream = static_cast<Stream*>(png_get_io_ptr(png));
      if (length > 0xFFFFFFFF || bitmapStreamWrite(*stream, data, U32(length)) != length)
         png_error(png, "the stream refused the data");
   }

   void pngFlush(png_structp) {}

   // ---- Reading ---------------------------------------------------------------

   struct PngReadJob
   {
      Stream*     stream;     ///< positioned after the 8 signature bytes
      GBitmap*    bitmap;
      PngMemory   memory;
      PngError    error;
      const char* failure;    ///< null on success
      png_bytep   rows[GBitmap::MaxPngReadRows];
   };

   void pngDecode(PngReadJob* job)
   {
      job->error.message[0] = 0;
      png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &job->error, &pngError, &pngWarning,
                                                 &job->memory, &pngMalloc, &pngFree);
      if (!png)
      {
         job->failure = "cannot start the PNG library";
         return;
      }
      png_infop info = png_create_info_struct(png);
      if (!info)
      {
         png_destroy_read_struct(&png, nullptr, nullptr);
         job->failure = "cannot start the PNG library";
         return;
      }
      if (setjmp(png_jmpbuf(png)))
      {
         // Everything libpng holds lives in the call's memory, released by
         // the caller; destroying the structs only clears pointers.
         png_destroy_read_struct(&png, &info, nullptr);
         job->failure = job->error.message[0] ? job->error.message : "corrupt data";
         return;
      }
      png_set_read_fn(png, job->stream, &pngReadData);
      png_set_sig_bytes(png, 8);
      // A chunk's length comes from the file: libpng would take that much
      // memory for a text or profile chunk before reading a byte of it.
      // Larger ancillary chunks are skipped with a warning.
      png_set_chunk_malloc_max(png, MaxPngChunkBytes);
      // Text and metadata chunks are never read here, and libpng takes the
      // memory a text chunk's length claims (then clears it) before it
      // reads a byte: skipped, a claimed length costs only the bytes there.
      static const png_byte unreadChunks[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0',
                                              'i', 'C', 'C', 'P', '\0', 's', 'P', 'L', 'T', '\0', 'e', 'X', 'I', 'f', '\0'};
      png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unreadChunks, int(sizeof(unreadChunks) / 5));
      png_read_info(png, info);

      png_uint_32 width = 0, height = 0;
      int bitDepth = 0, colourType = 0;
      png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
      if (height > GBitmap::MaxPngReadRows)
      {
         png_destroy_read_struct(&png, &info, nullptr);
         job->failure = "cannot load PNGs taller than 2048 pixels";
         return;
      }

      if (bitDepth == 16)
         png_set_strip_16(png);
      const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
      if (transparency)
         png_set_expand(png);

      GBitmap::BitmapFormat format = GBitmap::RGB;
      switch (colourType)
      {
         case PNG_COLOR_TYPE_GRAY:
            png_set_expand(png);
            if (transparency)
            {
               // Expanded transparency would give two bytes per pixel, which
               // no one-byte format holds: take it as colour with alpha.
               png_set_gray_to_rgb(png);
               format = GBitmap::RGBA;
            }
            else
               format = GBitmap::Alpha;
            break;
         case PNG_COLOR_TYPE_RGB:
            format = transparency ? GBitmap::RGBA : GBitmap::RGB;
            break;
         case PNG_COLOR_TYPE_PALETTE:
            png_set_expand(png);
            format = transparency ? GBitmap::RGBA : GBitmap::RGB;
            break;
         case PNG_COLOR_TYPE_GRAY_ALPHA:
            png_set_expand(png);
            png_set_gray_to_rgb(png);
            format = GBitmap::RGBA;
            break;
         case PNG_COLOR_TYPE_RGB_ALPHA:
            format = GBitmap::RGBA;
            break;
         default:
            format = GBitmap::RGB;
            break;
      }
      png_set_interlace_handling(png);
      png_read_update_info(png, info);

      const U32 bytesPerPixel = GBitmap::bytesPerPixelOf(format);
      if (png_get_rowbytes(png, info) != png_size_t(width) * bytesPerPixel)
      {
         png_destroy_read_struct(&png, &info, nullptr);
         job->failure = "unsupported pixel layout";
         return;
      }
      job->bitmap->deleteImage();
      if (!job->bitmap->allocateBitmap(width, height, false, format))
      {
         png_destroy_read_struct(&png, &info, nullptr);
         job->failure = "the picture is too large";
         return;
      }
      for (U32 row = 0; row < height; row++)
         job->rows[row] = job->bitmap->getAddress(0, S32(row));
      png_read_image(png, job->rows);
      png_read_end(png, nullptr);
      png_destroy_read_struct(&png, &info, nullptr);
      job->failure = nullptr;
   }

   // ---- Writing ---------------------------------------------------------------

   struct PngWriteJob
   {
      Stream*        stream;   ///< the scrambling stream
      const GBitmap* bitmap;
      U32            level;
      U32            strategy;
      U32            filters;
      PngMemory      memory;
      PngError       error;
      bool           ok;
      png_bytep      rows[GBitmap::MaxPngWriteRows];
   };

   void pngEncode(PngWriteJob* job)
   {
      job->ok = false;
      job->error.message[0] = 0;
      png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &job->error, &pngError, &pngWarning,
                                                  &job->memory, &pngMalloc, &pngFree);
      if (!png)
         return;
      png_infop info = png_create_info_struct(png);
      if (!info)
      {
         png_destroy_write_struct(&png, nullptr);
         return;
      }
      if (setjmp(png_jmpbuf(png)))
      {
         png_destroy_write_struct(&png, &info);
         return;
      }
      png_set_write_fn(png, job->stream, &pngWriteData, &pngFlush);
      png_set_compression_strategy(png, int(job->strategy));
      png_set_compression_window_bits(png, 15);
      png_set_compression_level(png, int(job->level));
      png_set_filter(png, 0, int(job->filters));

      const GBitmap* bitmap = job->bitmap;
      int colourType = PNG_COLOR_TYPE_GRAY;
      if (bitmap->getFormat() == GBitmap::RGB)
         colourType = PNG_COLOR_TYPE_RGB;
      else if (bitmap->getFormat() == GBitmap::RGBA)
         colourType = PNG_COLOR_TYPE_RGB_ALPHA;
      png_set_IHDR(png, info, bitmap->getWidth(), bitmap->getHeight(), 8, colourType, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      for (U32 row = 0; row < bitmap->getHeight(); row++)
         job->rows[row] = const_cast<U8*>(bitmap->getAddress(0, S32(row)));
      png_write_image(png, job->rows);
      png_write_end(png, nullptr);
      png_destroy_write_struct(&png, &info);
      job->ok = true;
   }

   /// One write with the given options, scrambled unless `plain`; no console
   /// output.
   bool pngEncodeTo(Stream& target, const GBitmap& bitmap, U32 level, U32 strategy, U32 filters, char* failure,
                    U32 failureSize, bool plain = false)
   {
      XORStream scrambled(&target, GBitmap::getPngScrambleKey());
      PngWriteJob* job = new PngWriteJob;
      job->stream = plain ? &target : static_cast<Stream*>(&scrambled);
      job->bitmap = &bitmap;
      job->level = level;
      job->strategy = strategy;
      job->filters = filters;
      pngBeginMemory(&job->memory);
      pngEncode(job);
      pngEndMemory(&job->memory);
      const bool ok = job->ok;
      if (!ok && failure)
         Platform::strcpyCut(failure, failureSize, job->error.message[0] ? job->error.message : "cannot start the PNG library");
      delete job;
      return ok;
   }
}

bool GBitmap::readPNG(Stream& stream)
{
   // The signature tells the two forms apart; a scrambled file is read on
   // through a descrambling stream, without seeking back.
   U8 signature[8];
   if (!bitmapStreamReadExact(stream, signature, sizeof(signature)))
   {
      Con::errorf("GBitmap::readPNG() - not a PNG file.");
      return false;
   }
   bool scrambled = false;
   if (Platform::memcmp(signature, PngSignature, sizeof(signature)) != 0)
   {
      const U8 key = getPngScrambleKey();
      for (U8& byte : signature)
         byte ^= key;
      if (Platform::memcmp(signature, PngSignature, sizeof(signature)) != 0)
      {
         Con::errorf("GBitmap::readPNG() - not a PNG file.");
         return false;
      }
      scrambled = true;
   }

   XORStream descrambled(&stream, getPngScrambleKey());
   PngReadJob* job = new PngReadJob;
   job->stream = scrambled ? static_cast<Stream*>(&descrambled) : &stream;
   job->bitmap = this;
   job->failure = nullptr;
   pngBeginMemory(&job->memory);
   pngDecode(job);
   pngEndMemory(&job->memory);
   const bool ok = !job->failure;
   if (!ok)
   {
      Con::errorf("GBitmap::readPNG() - Error reading PNG file: %s.", job->failure);
      deleteImage();
   }
   delete job;
   return ok;
}

bool GBitmap::writePNGWithOptions(Stream& stream, U32 zlibLevel, U32 zlibStrategy, U32 filterSet) const
{
   return writePNGFile(stream, zlibLevel, zlibStrategy, filterSet, false);
}

bool GBitmap::writePlainPNG(Stream& stream) const
{
   return writePNGFile(stream, 6, Z_DEFAULT_STRATEGY, PNG_ALL_FILTERS, true);
}

bool GBitmap::writePNGFile(Stream& stream, U32 zlibLevel, U32 zlibStrategy, U32 filterSet, bool plain) const
{
   if (!getBits() || (getFormat() != RGB && getFormat() != RGBA && getFormat() != Alpha))
   {
      Con::errorf("GBitmap::writePNG() - only RGB, RGBA and Alpha bitmaps can be written as PNG.");
      return false;
   }
   if (getHeight() >= MaxPngWriteRows)
   {
      Con::errorf("GBitmap::writePNG() - %u rows (fewer than %u allowed).", getHeight(), MaxPngWriteRows);
      return false;
   }
   char failure[256];
   if (!pngEncodeTo(stream, *this, zlibLevel, zlibStrategy, filterSet, failure, sizeof(failure), plain))
   {
      Con::errorf("GBitmap::writePNG() - Error writing PNG file: %s.", failure);
      return false;
   }
   return true;
}

bool GBitmap::writePNG(Stream& stream, bool compressHard) const
{
   if (!compressHard)
      return writePNGWithOptions(stream, 6, Z_DEFAULT_STRATEGY, PNG_ALL_FILTERS);
   if (!getBits() || (getFormat() != RGB && getFormat() != RGBA && getFormat() != Alpha) ||
       getHeight() >= MaxPngWriteRows)
      return writePNGWithOptions(stream, 6, Z_DEFAULT_STRATEGY, PNG_ALL_FILTERS);   // reports the refusal

   // Every combination is written into one memory block; the first smallest
   // wins.  A trial that does not fit the block is out of the race.
   static const U32 filterSets[] = { PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                                     PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS };
   constexpr U32 TrialBytes = 4 * 1024 * 1024;
   U8* block = static_cast<U8*>(Platform::malloc(TrialBytes));
   U32 bestSize = 0xFFFFFFFF;
   U32 bestLevel = 6, bestStrategy = Z_DEFAULT_STRATEGY, bestFilters = PNG_ALL_FILTERS;
   if (block)
   {
      for (U32 level = 0; level <= 9; level++)
         for (U32 strategy = 0; strategy <= 1; strategy++)
            for (U32 filters : filterSets)
            {
               MemStream trial(TrialBytes, block, false, true);
               trial.setPosition(0);
               if (!pngEncodeTo(trial, *this, level, strategy, filters, nullptr, 0))
                  continue;
               if (trial.getPosition() < bestSize)
               {
                  bestSize = trial.getPosition();
                  bestLevel = level;
                  bestStrategy = strategy;
                  bestFilters = filters;
               }
            }
      Platform::free(block);
   }
   return writePNGWithOptions(stream, bestLevel, bestStrategy, bestFilters);
}
