// bitmapJpeg.cpp -- JPEG reading and writing through libjpeg (API 62) over engine streams.
#include "dgl/gBitmap.h"

#include "console/consoleOutput.h"
#include "core/stream.h"
#include "dgl/bitmapStreamIO.h"

#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

// libjpeg reports fatal errors by calling error_exit, which must not return:
// it longjmps back to the setjmp in jpegDecode or jpegEncode.  Those two
// functions and every frame between them and libjpeg hold only plain C
// records, so the jump skips no destructor.  All C++ work (messages,
// freeing the bitmap) happens in the callers after the record is filled.

namespace
{
   constexpr U32 IoBlockSize = 4096;

   // `pub` must stay the first member: libjpeg hands back a pointer to it, and jpegErrorExit casts
   // that to the whole record. The source and destination records rely on the same layout.
   struct JpegErrorManager
   {
      jpeg_error_mgr pub;
      jmp_buf        jump;
      // Filled only by jpegErrorExit. If it is still empty after a failed write, libjpeg raised no
      // error and the stream was at fault.
      char           message[JMSG_LENGTH_MAX];
   };

   struct JpegSource
   {
      jpeg_source_mgr pub;
      Stream*         stream;
      bool            atEnd;   ///< the stream is exhausted: only made-up end markers follow
      JOCTET          buffer[IoBlockSize];
   };

   struct JpegDestination
   {
      jpeg_destination_mgr pub;
      Stream*              stream;
      // Set by the two write callbacks and never cleared by them, so one refused block marks the
      // whole write as failed.
      bool                 failed;
      JOCTET               buffer[IoBlockSize];
   };

   /// What one decode needs and gives back; plain data only.
   struct JpegReadJob
   {
      Stream*  stream;
      GBitmap* bitmap;
      JpegErrorManager error;
      // Points either at a literal or into error.message of this same record, so it stays valid
      // after jpegDecode has returned.
      const char* failure;   ///< null on success
   };

   struct JpegWriteJob
   {
      Stream*        stream;
      const GBitmap* bitmap;
      U32            quality;
      JpegErrorManager error;
      bool           ok;
   };

   // The text is formatted before the jump because the libjpeg record it is built from is
   // destroyed on the other side. The jump value 1 makes setjmp return non-zero, which selects the
   // cleanup branch.
   void jpegErrorExit(j_common_ptr info)
   {
      JpegErrorManager* error = reinterpret_cast<JpegErrorManager*>(info->err);
      (*info->err->format_message)(info, error->message);
      longjmp(error->jump, 1);
   }

   /// Warnings (corrupt data that libjpeg can step over) are not printed.
   void jpegOutputMessage(j_common_ptr) {}

   void jpegInitErrors(JpegErrorManager* error)
   {
      // jpeg_std_error fills in every handler, so the two replacements have to follow it.
      jpeg_std_error(&error->pub);
      error->pub.error_exit = &jpegErrorExit;
      error->pub.output_message = &jpegOutputMessage;
      error->message[0] = 0;
   }

   // ---- Source ----------------------------------------------------------------

   void jpegInitSource(j_decompress_ptr) {}

   // Refills the buffer from its start. A short read is fine, since bytes_in_buffer carries the
   // real count; only a read of zero bytes counts as the end. It always returns TRUE, so libjpeg
   // never suspends and the decode loop need not handle a scanline call that yields no row.
   boolean jpegFillInput(j_decompress_ptr info)
   {
      JpegSource* source = reinterpret_cast<JpegSource*>(info->src);
      U32 count = bitmapStreamRead(*source->stream, source->buffer, IoBlockSize);
      if (count == 0)
      {
         source->atEnd = true;
         // A cut file ends in a made-up end marker: libjpeg then fills the
         // rest of the picture and warns instead of failing.
         WARNMS(info, JWRN_JPEG_EOF);
         source->buffer[0] = 0xFF;
         source->buffer[1] = JPEG_EOI;
         count = 2;
      }
      source->pub.next_input_byte = source->buffer;
      source->pub.bytes_in_buffer = count;
      return TRUE;
   }

   // Skips may be longer than the buffer. With 100 bytes left and 5000 to skip, 4900 remain after
   // the first pass; a full refill of 4096 leaves 804, and the next refill is advanced by 804,
   // keeping 3292 bytes for libjpeg. A count of zero or less does nothing.
   void jpegSkipInput(j_decompress_ptr info, long count)
   {
      JpegSource* source = reinterpret_cast<JpegSource*>(info->src);
      while (count > 0)
      {
         if (long(source->pub.bytes_in_buffer) >= count)
         {
            source->pub.next_input_byte += count;
            source->pub.bytes_in_buffer -= size_t(count);
            return;
         }
         count -= long(source->pub.bytes_in_buffer);
         jpegFillInput(info);
         if (source->atEnd)
            return;   // nothing left to skip over: leave the end marker in place
      }
   }

   // Bytes read ahead into the buffer are not handed back, so after a decode the stream may stand
   // beyond the end of the picture.
   void jpegTermSource(j_decompress_ptr) {}

   // ---- Destination -----------------------------------------------------------

   void jpegInitDestination(j_compress_ptr info)
   {
      JpegDestination* destination = reinterpret_cast<JpegDestination*>(info->dest);
      destination->pub.next_output_byte = destination->buffer;
      destination->pub.free_in_buffer = IoBlockSize;
   }

   // libjpeg calls this when the buffer is full and expects all of it to be written, whatever
   // free_in_buffer says. A refused write still returns TRUE: compression runs on to its end and
   // the failure is reported through `failed`.
   boolean jpegEmptyOutput(j_compress_ptr info)
   {
      JpegDestination* destination = reinterpret_cast<JpegDestination*>(info->dest);
      if (bitmapStreamWrite(*destination->stream, destination->buffer, IoBlockSize) != IoBlockSize)
         destination->failed = true;
      destination->pub.next_output_byte = destination->buffer;
      destination->pub.free_in_buffer = IoBlockSize;
      return TRUE;
   }

   // Writes the remainder that never filled a block: with 4000 bytes free, the last 96 go out.
   // jpeg_finish_compress makes this call.
   void jpegTermDestination(j_compress_ptr info)
   {
      JpegDestination* destination = reinterpret_cast<JpegDestination*>(info->dest);
      const U32 count = U32(IoBlockSize - destination->pub.free_in_buffer);
      if (count && bitmapStreamWrite(*destination->stream, destination->buffer, count) != count)
         destination->failed = true;
   }

   // ---- The two longjmp regions ---------------------------------------------

   void jpegDecode(JpegReadJob* job)
   {
      jpeg_decompress_struct info;
      JpegSource source;
      // The error manager must be in place before jpeg_create_decompress, which can itself report
      // an error, and the setjmp must come before it for the same reason.
      info.err = &job->error.pub;
      jpegInitErrors(&job->error);
      if (setjmp(job->error.jump))
      {
         jpeg_destroy_decompress(&info);
         job->failure = job->error.message;
         return;
      }
      jpeg_create_decompress(&info);
      source.stream = job->stream;
      source.atEnd = false;
      source.pub.init_source = &jpegInitSource;
      source.pub.fill_input_buffer = &jpegFillInput;
      source.pub.skip_input_data = &jpegSkipInput;
      source.pub.resync_to_restart = &jpeg_resync_to_restart;
      source.pub.term_source = &jpegTermSource;
      // An empty buffer makes libjpeg call jpegFillInput for its very first byte.
      source.pub.bytes_in_buffer = 0;
      source.pub.next_input_byte = nullptr;
      info.src = &source.pub;

      jpeg_read_header(&info, TRUE);
      // Works out the output size and component count without starting the decompression, so the
      // format can be refused and the bitmap allocated first.
      jpeg_calc_output_dimensions(&info);
      GBitmap::BitmapFormat format;
      // Colour pictures stored as YCbCr arrive here as RGB, libjpeg's default output for them.
      // Four-component pictures such as CMYK match neither case and are refused.
      if (info.out_color_space == JCS_GRAYSCALE && info.output_components == 1)
         format = GBitmap::Alpha;
      else if (info.out_color_space == JCS_RGB && info.output_components == 3)
         format = GBitmap::RGB;
      else
      {
         jpeg_destroy_decompress(&info);
         job->failure = "only grayscale and RGB pictures are supported";
         return;
      }
      job->bitmap->deleteImage();
      if (!job->bitmap->allocateBitmap(info.output_width, info.output_height, false, format))
      {
         jpeg_destroy_decompress(&info);
         job->failure = "the picture is too large";
         return;
      }
      jpeg_start_decompress(&info);
      while (info.output_scanline < info.output_height)
      {
         // Each row is decoded straight into the bitmap, so the format chosen above must have as
         // many bytes per pixel as output_components. jpeg_read_scanlines advances
         // output_scanline, which ends the loop.
         JSAMPROW row = job->bitmap->getAddress(0, S32(info.output_scanline));
         jpeg_read_scanlines(&info, &row, 1);
      }
      jpeg_finish_decompress(&info);
      jpeg_destroy_decompress(&info);
      job->failure = nullptr;
   }

   void jpegEncode(JpegWriteJob* job)
   {
      jpeg_compress_struct info;
      JpegDestination destination;
      info.err = &job->error.pub;
      jpegInitErrors(&job->error);
      // Reached a second time when jpegErrorExit jumps; the half-built compressor is then released
      // here.
      if (setjmp(job->error.jump))
      {
         jpeg_destroy_compress(&info);
         job->ok = false;
         return;
      }
      jpeg_create_compress(&info);
      destination.stream = job->stream;
      destination.failed = false;
      destination.pub.init_destination = &jpegInitDestination;
      destination.pub.empty_output_buffer = &jpegEmptyOutput;
      destination.pub.term_destination = &jpegTermDestination;
      info.dest = &destination.pub;

      const GBitmap* bitmap = job->bitmap;
      info.image_width = bitmap->getWidth();
      info.image_height = bitmap->getHeight();
      // The component count and the colour space must agree: 3 with JCS_RGB, 1 with JCS_GRAYSCALE.
      // writeJPEG has already refused formats other than RGB and Alpha.
      info.input_components = int(bitmap->getBytesPerPixel());
      info.in_color_space = bitmap->getFormat() == GBitmap::RGB ? JCS_RGB : JCS_GRAYSCALE;
      // The defaults depend on in_color_space, so that is set first; the quality follows because
      // the defaults would overwrite its tables.
      jpeg_set_defaults(&info);
      // FALSE lets low qualities use quantisation values above 255 instead of clamping them to the
      // baseline range.
      jpeg_set_quality(&info, int(job->quality), FALSE);
      jpeg_start_compress(&info, TRUE);
      while (info.next_scanline < info.image_height)
      {
         // The cast only satisfies libjpeg's row type, which is not const; the compressor reads
         // the row without changing it.
         JSAMPROW row = const_cast<U8*>(bitmap->getAddress(0, S32(info.next_scanline)));
         jpeg_write_scanlines(&info, &row, 1);
      }
      jpeg_finish_compress(&info);
      jpeg_destroy_compress(&info);
      // Read only after jpeg_finish_compress, since the last block is written there and may still
      // fail.
      job->ok = !destination.failed;
   }
}

// On failure the bitmap ends up empty, even if some rows were already decoded. A file cut inside
// its pixels can still count as a success, because jpegFillInput supplies the end marker.
bool GBitmap::readJPEG(Stream& stream)
{
   JpegReadJob job;
   job.stream = &stream;
   job.bitmap = this;
   job.failure = nullptr;
   jpegDecode(&job);
   if (job.failure)
   {
      Con::errorf("GBitmap::readJPEG() - %s.", job.failure);
      deleteImage();
      return false;
   }
   return true;
}

// The bitmap is checked before anything is written, so a refusal here leaves the stream untouched.
// A failure during encoding does not: blocks already written stay there.
bool GBitmap::writeJPEG(Stream& stream) const
{
   if (!getBits() || (getFormat() != RGB && getFormat() != Alpha))
   {
      Con::errorf("GBitmap::writeJPEG() - only RGB and Alpha bitmaps can be written as JPEG.");
      return false;
   }
   if (getHeight() > MaxJpegWriteRows)
   {
      Con::errorf("GBitmap::writeJPEG() - %u rows (at most %u).", getHeight(), MaxJpegWriteRows);
      return false;
   }
   JpegWriteJob job;
   job.stream = &stream;
   job.bitmap = this;
   job.quality = getJpegQuality();
   job.ok = false;
   jpegEncode(&job);
   if (!job.ok)
      Con::errorf("GBitmap::writeJPEG() - %s.", job.error.message[0] ? job.error.message : "the stream refused the data");
   return job.ok;
}
