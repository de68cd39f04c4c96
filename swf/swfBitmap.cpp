// swfBitmap.cpp -- decoding the bitmap tags: JPEG through libjpeg, the lossless forms through zlib.
#include "swf/swfCharacter.h"

#include "swf/swfKit.h"
#include "swf/swfMovieDefinition.h"
#include "swf/swfReader.h"

#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace swf
{
   namespace
   {
      // Decodes a movie's bitmap data into RGB or RGBA images and turns them into textures. A
      // request for a texture triggers decoding once; the encoding then selects plain JPEG, JPEG
      // with a separate zlib alpha plane, or zlib-packed pixels. JPEG goes through libjpeg, whose
      // fatal errors jump back to the decoder with a message held in this struct. Sizes are
      // checked before pixel memory is allocated, and failures are logged and reported as false or
      // null.
      struct JpegError
      {
         jpeg_error_mgr pub;
         std::jmp_buf jump;
         char message[JMSG_LENGTH_MAX];
      };

      // libjpeg requires that this handler does not return, so it jumps to the setjmp in
      // decodeJpegInto. The cast works because pub is the first member of JpegError. The text is
      // formatted first, while the library's error state is at hand.
      void jpegErrorExit(j_common_ptr info)
      {
         JpegError* error = reinterpret_cast<JpegError*>(info->err);
         info->err->format_message(info, error->message);
         std::longjmp(error->jump, 1);
      }
      // Drops warnings and trace messages, which do not stop decoding.
      void jpegSilence(j_common_ptr, int) {}

      // Multiplies as size_t, after both sides are known to be positive and within the side limit,
      // so the product is not formed in int.
      bool sizeAllowed(int width, int height)
      {
         return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
                size_t(width) * size_t(height) <= MaxImagePixels;
      }

      /// Decodes a complete JPEG stream into RGB; the error text on failure.
      /// No C++ object lives across the setjmp, so the long jump skips no destructor.
      bool decodeJpegInto(const uint8_t* data, size_t size, Image* image, char* error, size_t errorSize)
      {
         jpeg_decompress_struct info;
         JpegError jerr;
         // Fills in the default handlers, so it must come before the two overrides.
         info.err = jpeg_std_error(&jerr.pub);
         jerr.pub.error_exit = &jpegErrorExit;
         jerr.pub.emit_message = &jpegSilence;
         // Returns 0 when set and nonzero after an error jump. It has to precede the library
         // calls, since they may fail and jump here.
         if (setjmp(jerr.jump))
         {
            std::snprintf(error, errorSize, "%s", jerr.message);
            jpeg_destroy_decompress(&info);
            return false;
         }
         jpeg_create_decompress(&info);
         jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
         jpeg_read_header(&info, TRUE);
         // Reading the header picks default output settings, so the colour space is set after it
         // and before decompression starts.
         info.out_color_space = JCS_RGB;
         // Works out the output size early, so that an oversized picture is refused before memory
         // is allocated for it.
         jpeg_calc_output_dimensions(&info);
         if (!sizeAllowed(int(std::min(info.output_width, 65535u)), int(std::min(info.output_height, 65535u))))
         {
            std::snprintf(error, errorSize, "image of %ux%u pixels", info.output_width, info.output_height);
            jpeg_destroy_decompress(&info);
            return false;
         }
         jpeg_start_decompress(&info);
         // Three bytes per pixel match the RGB output chosen above, as rows are written straight
         // into the image.
         image->allocate(int(info.output_width), int(info.output_height), 3);
         while (info.output_scanline < info.output_height)
         {
            JSAMPROW row = image->row(int(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
         }
         jpeg_finish_decompress(&info);
         jpeg_destroy_decompress(&info);
         return true;
      }

      /// Inflates exactly `expected` bytes; false when the data is not zlib or
      /// ends early.  The output grows with what the data really holds, so a
      /// header that claims a huge picture costs nothing until it delivers.
      bool inflateAll(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t expected)
      {
         out.clear();
         // Zeroed fields make zlib use its default allocators.
         z_stream z{};
         if (inflateInit(&z) != Z_OK)
            return false;
         z.next_in = const_cast<Bytef*>(data);
         z.avail_in = uInt(size);
         uint8_t chunk[16384];
         int result = Z_OK;
         while (result == Z_OK && out.size() < expected)
         {
            z.next_out = chunk;
            // Asking for no more than is still missing keeps the output from passing expected:
            // 20000 bytes arrive as 16384 and then 3616. Data beyond that is left unread and is no
            // error.
            z.avail_out = uInt(std::min(sizeof(chunk), expected - out.size()));
            const uInt asked = z.avail_out;
            result = inflate(&z, Z_NO_FLUSH);
            out.insert(out.end(), chunk, chunk + (asked - z.avail_out));
            if (asked == z.avail_out && result == Z_OK)
               break;   // no progress: the input ran out
         }
         inflateEnd(&z);
         return out.size() == expected;
      }

   }

   // Decodes to RGB; on failure it logs the reason and leaves an empty image.
   bool decodeJpeg(const uint8_t* data, size_t size, Image& image)
   {
      // Old movies (and ffmpeg's) start the stream with an empty
      // "start of image, end of image" pair before the real one.
      if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF && data[3] == 0xD9)
         data += 4, size -= 4;
      char error[JMSG_LENGTH_MAX + 32] = "";
      // A stream under 4 bytes never reaches the decoder, so the error text stays empty and the
      // log says "too short".
      if (size < 4 || !decodeJpegInto(data, size, &image, error, sizeof(error)))
      {
         log_error("bad JPEG data (%s)\n", error[0] ? error : "too short");
         // Decoding may have failed after the image was allocated, so partly filled rows are
         // discarded.
         image = Image();
         return false;
      }
      return true;
   }

   // Makes one stream from shared JPEG tables and an image that lacks them. Tables FF D8 T FF D9
   // and image FF D8 I FF D9 become FF D8 T I FF D9. If fewer than 4 table bytes remain after
   // stripping, the image is returned without them.
   std::vector<uint8_t> joinJpegTables(const std::vector<uint8_t>& tables, const uint8_t* data, size_t size)
   {
      // Removes a leading empty start and end pair; left in, its end marker would close the joined
      // stream at once.
      const auto strip = [](const uint8_t*& p, size_t& n) {
         if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF && p[3] == 0xD9)
            p += 4, n -= 4;
      };
      const uint8_t* t = tables.data();
      size_t tn = tables.size();
      strip(t, tn);
      strip(data, size);
      std::vector<uint8_t> out;
      if (tn >= 4)
      {
         // The tables without their end marker, then the image without its start marker.
         out.assign(t, t + tn - ((t[tn - 2] == 0xFF && t[tn - 1] == 0xD9) ? 2 : 0));
         if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
            data += 2, size -= 2;
      }
      out.insert(out.end(), data, data + size);
      return out;
   }

   // Does the work on the first call only. mTried is set before decoding, so bad data is not
   // decoded and logged again on later calls, which return the stored result.
   bool BitmapCharacter::decode()
   {
      if (mTried)
         return mDecoded;
      mTried = true;
      if (mEncoding == Jpeg)
         mDecoded = decodeJpeg(mData.data(), mData.size(), mImage);
      else if (mEncoding == JpegAlpha)
      {
         // The data is a 32-bit JPEG size, that many JPEG bytes, then the zlib alpha plane with
         // one byte per pixel.
         Reader in(mData.data(), mData.size());
         const uint32_t jpegSize = in.u32();
         if (in.overrun() || jpegSize > in.remaining())
         {
            log_error("bitmap %d: JPEG size %u beyond its tag\n", id(), jpegSize);
            return false;
         }
         Image rgb;
         if (!decodeJpeg(in.current(), jpegSize, rgb))
            return false;
         std::vector<uint8_t> alpha;
         const size_t pixels = size_t(rgb.width) * size_t(rgb.height);
         in.skip(jpegSize);
         mImage.allocate(rgb.width, rgb.height, 4);
         const bool hasAlpha = inflateAll(in.current(), in.remaining(), alpha, pixels);
         // Bad alpha does not fail the bitmap: the colours are kept and each pixel gets alpha 255.
         if (!hasAlpha)
            log_error("bitmap %d: bad alpha data, drawn opaque\n", id());
         for (int y = 0; y < rgb.height; ++y)
            for (int x = 0; x < rgb.width; ++x)
            {
               uint8_t* p = mImage.row(y) + x * 4;
               std::memcpy(p, rgb.row(y) + x * 3, 3);
               p[3] = hasAlpha ? alpha[size_t(y) * size_t(rgb.width) + size_t(x)] : 255;
            }
         mDecoded = true;
      }
      else
      {
         Reader in(mData.data(), mData.size());
         const int format = in.u8();
         const int width = in.u16(), height = in.u16();
         // Only format 3 has a colour table. Its size is stored minus one, so a byte of 255 means
         // 256 entries.
         const int tableSize = format == 3 ? in.u8() + 1 : 0;
         const bool alpha = mEncoding == Lossless2;
         if (in.overrun() || !sizeAllowed(width, height) || (format != 3 && format != 4 && format != 5))
         {
            log_error("bitmap %d: unreadable lossless header (format %d, %dx%d)\n", id(), format, width, height);
            return false;
         }
         const size_t entry = alpha ? 4 : 3;
         // Rows of formats 3 and 4 are padded to a multiple of 4 bytes: 5 pixels take 8 bytes in
         // format 3 and 12 in format 4. Format 5 uses 4 bytes per pixel and needs no padding.
         const size_t rowBytes = format == 3 ? (size_t(width) + 3) & ~size_t(3)
                                 : format == 4 ? (size_t(width) * 2 + 3) & ~size_t(3)
                                               : size_t(width) * 4;
         // Table and rows are inflated together. With 16 entries of 3 bytes and two 8-byte rows,
         // this is 48 + 16 = 64.
         const size_t expected = size_t(tableSize) * entry + rowBytes * size_t(height);
         std::vector<uint8_t> raw;
         if (!inflateAll(in.current(), in.remaining(), raw, expected))
         {
            log_error("bitmap %d: bad or short zlib data\n", id());
            return false;
         }
         mImage.allocate(width, height, alpha ? 4 : 3);
         const uint8_t* table = raw.data();
         // Pixels start right after the table; for the other formats the table is empty and they
         // start at 0.
         const uint8_t* pixels = raw.data() + size_t(tableSize) * entry;
         for (int y = 0; y < height; ++y)
         {
            const uint8_t* src = pixels + rowBytes * size_t(y);
            uint8_t* dst = mImage.row(y);
            for (int x = 0; x < width; ++x, dst += mImage.bytesPerPixel)
            {
               uint8_t r, g, b, a = 255;
               if (format == 3)
               {
                  const int index = src[x];
                  // An index past the table must not be looked up; it gives black, fully
                  // transparent if the bitmap has alpha.
                  if (index >= tableSize)
                     r = g = b = 0, a = alpha ? 0 : 255;
                  else
                  {
                     const uint8_t* c = table + size_t(index) * entry;
                     r = c[0], g = c[1], b = c[2], a = alpha ? c[3] : 255;
                  }
               }
               else if (format == 4)
               {
                  // High byte first, with 5 bits per colour below an unused top bit. Each is
                  // scaled to 0..255: 31 gives 255 and 16 gives 131.
                  const unsigned v = unsigned(src[x * 2]) << 8 | src[x * 2 + 1];
                  r = uint8_t(((v >> 10) & 31) * 255 / 31);
                  g = uint8_t(((v >> 5) & 31) * 255 / 31);
                  b = uint8_t((v & 31) * 255 / 31);
               }
               else
               {
                  // The first byte is alpha, used only in the alpha encoding; red, green and blue
                  // follow.
                  const uint8_t* c = src + x * 4;
                  a = alpha ? c[0] : 255;
                  r = c[1], g = c[2], b = c[3];
               }
               // Alpha 0 is left out to avoid dividing by zero, and 255 would change nothing. A
               // stored 64 at alpha 128 becomes 127, and the minimum caps colours larger than
               // their alpha.
               if (alpha && a != 0 && a != 255)
               {
                  // Stored premultiplied; the handler blends straight alpha.
                  r = uint8_t(std::min(255, r * 255 / a));
                  g = uint8_t(std::min(255, g * 255 / a));
                  b = uint8_t(std::min(255, b * 255 / a));
               }
               dst[0] = r, dst[1] = g, dst[2] = b;
               if (alpha)
                  dst[3] = a;
            }
         }
         mDecoded = true;
      }
      return mDecoded;
   }

   // Creates the texture on first use and returns the cached one afterwards. Without a handler or
   // a decoded image the result is null. If the handler yields no texture, nothing is cached and
   // the next call asks again.
   bitmap_info* BitmapCharacter::texture(render_handler* handler, MovieDefinition& owner)
   {
      if (mTexture)
         return mTexture.get();
      if (!handler || !decode())
         return nullptr;
      mTexture = mImage.bytesPerPixel == 4 ? handler->makeRgbaTexture(mImage) : handler->makeRgbTexture(mImage);
      // The definition is handed the texture as well, once, when it is created.
      if (mTexture)
         owner.keepTexture(mTexture);
      return mTexture.get();
   }
}
