// videoTestSupport.h -- movie fixtures, reference frames decoded by ffmpeg, and an engine set up for movie textures.
#pragma once

#include "audio/audio.h"
#include "console/consoleCapture.h"
#include "core/resourceManager.h"
#include "core/resourceTestSupport.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace videoTest
{
   using resourceTest::readFile;
   using resourceTest::TempFolder;
   using resourceTest::writeFile;

   inline std::string dataPath(const std::string& name)
   {
      return std::string(OMBRASTEL_TEST_DATA) + "/" + name;
   }

   /// The fixtures' picture: 40 x 30, 20 frames at 20 fps, a key frame every 5.
   constexpr U32 Width = 40;
   constexpr U32 Height = 30;
   constexpr U32 Frames = 20;

   struct Layout
   {
      const char* name;   ///< "420", "422", "444"
      U32 xShift;
      U32 yShift;
   };
   constexpr Layout Layouts[] = {{"420", 1, 1}, {"422", 1, 0}, {"444", 0, 0}};

   /// The integer BT.601 conversion written out per pixel, independently of
   /// the engine's tables.
   inline U8 clampByte(S32 value)
   {
      return U8(value < 1 ? 0 : value > 255 ? 255 : value);
   }
   inline void referencePixel(S32 y, S32 u, S32 v, U8* rgb)
   {
      const S32 l = (298 * y - 4768) >> 8;
      rgb[0] = clampByte(l + ((409 * v - 52224) >> 8));
      rgb[1] = clampByte(l - (((100 * u - 12672) >> 8) + ((208 * v - 26496) >> 8)));
      rgb[2] = clampByte(l + ((516 * u - 65920) >> 8));
   }

   /// ffmpeg's decode of a fixture (makeFixtures.sh): planar Y'CbCr frames and
   /// rgb24 frames of the 40 x 30 picture.
   struct Reference
   {
      Layout layout;
      std::string yuv;
      std::string rgb;

      explicit Reference(const Layout& which) : layout(which)
      {
         yuv = readFile(dataPath(std::string("video") + which.name + ".yuv"));
         rgb = readFile(dataPath(std::string("video") + which.name + ".rgb"));
      }
      U32 chromaWidth() const { return Width >> layout.xShift; }
      U32 chromaHeight() const { return Height >> layout.yShift; }
      U32 yuvFrameSize() const { return Width * Height + 2 * chromaWidth() * chromaHeight(); }
      U32 frameCount() const { return U32(yuv.size() / yuvFrameSize()); }

      /// The frame through the integer conversion: what the engine must show exactly.
      std::vector<U8> converted(U32 frame) const
      {
         const U8* base = reinterpret_cast<const U8*>(yuv.data()) + size_t(frame) * yuvFrameSize();
         const U8* u = base + Width * Height;
         const U8* v = u + chromaWidth() * chromaHeight();
         std::vector<U8> out(Width * Height * 3);
         for (U32 y = 0; y < Height; y++)
            for (U32 x = 0; x < Width; x++)
            {
               const U32 c = (y >> layout.yShift) * chromaWidth() + (x >> layout.xShift);
               referencePixel(base[y * Width + x], u[c], v[c], &out[(y * Width + x) * 3]);
            }
         return out;
      }
      /// ffmpeg's own RGB of the frame.
      std::vector<U8> ffmpegRgb(U32 frame) const
      {
         const U8* base = reinterpret_cast<const U8*>(rgb.data()) + size_t(frame) * Width * Height * 3;
         return std::vector<U8>(base, base + Width * Height * 3);
      }
   };

   /// The 40 x 30 picture at the bitmap's top-left corner.
   inline std::vector<U8> picture(const GBitmap& bitmap)
   {
      std::vector<U8> out;
      for (U32 y = 0; y < Height && y < bitmap.getHeight(); y++)
      {
         const U8* row = bitmap.getAddress(0, S32(y));
         out.insert(out.end(), row, row + std::min(Width, bitmap.getWidth()) * 3);
      }
      return out;
   }

   /// Largest difference of two pictures, and how many bytes differ by more than limit.
   struct Difference
   {
      S32 largest = 0;
      U32 over = 0;
   };
   inline Difference compare(const std::vector<U8>& a, const std::vector<U8>& b, S32 limit)
   {
      Difference d;
      for (size_t i = 0; i < std::min(a.size(), b.size()); i++)
      {
         const S32 diff = std::abs(S32(a[i]) - S32(b[i]));
         d.largest = std::max(d.largest, diff);
         if (diff > limit)
            d.over++;
      }
      return d;
   }

   /// Length of the Ogg page at offset, 0 when it does not fit.
   inline size_t pageLength(const std::string& bytes, size_t offset)
   {
      if (offset + 27 > bytes.size())
         return 0;
      const U32 segments = U8(bytes[offset + 26]);
      if (offset + 27 + segments > bytes.size())
         return 0;
      size_t length = 27 + segments;
      for (U32 i = 0; i < segments; i++)
         length += U8(bytes[offset + 27 + i]);
      return offset + length <= bytes.size() ? length : 0;
   }

   /// Recomputes the checksum of the Ogg page at offset (CRC-32, polynomial
   /// 0x04C11DB7, not reflected, computed with the checksum field zeroed).
   inline bool resealPage(std::string& bytes, size_t offset)
   {
      const size_t length = offset == std::string::npos ? 0 : pageLength(bytes, offset);
      if (length == 0)
         return false;
      for (size_t i = 22; i < 26; i++)
         bytes[offset + i] = 0;
      U32 crc = 0;
      for (size_t i = 0; i < length; i++)
      {
         crc ^= U32(U8(bytes[offset + i])) << 24;
         for (int bit = 0; bit < 8; bit++)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
      }
      for (size_t i = 0; i < 4; i++)
         bytes[offset + 22 + i] = char((crc >> (8 * i)) & 0xFF);
      return true;
   }

   /// Flips bytes in the body of every page from `from` on; with reseal the
   /// pages keep valid checksums (the codecs see the damage), without it
   /// libogg drops them (holes in the streams).
   inline std::string damagePages(std::string bytes, size_t from, bool reseal)
   {
      for (size_t at = bytes.find("OggS", from); at != std::string::npos; at = bytes.find("OggS", at + 4))
      {
         const size_t length = pageLength(bytes, at);
         if (length == 0)
            break;
         const size_t body = 27 + U8(bytes[at + 26]);
         for (size_t i = body + 3; i < length; i += 41)
            bytes[at + i] = char(bytes[at + i] ^ 0xA5);
         if (reseal)
            resealPage(bytes, at);
         at += length - 4;
      }
      return bytes;
   }

   /// Waits (1 ms steps, at most timeoutMs) until done() holds.
   template <typename Done>
   bool waitFor(Done done, U32 timeoutMs)
   {
      const U32 start = Platform::systemMilliseconds();
      while (!done())
      {
         if (Platform::systemMilliseconds() - start > timeoutMs)
            return false;
         Platform::sleepMilliseconds(1);
      }
      return true;
   }

   /// Shows what the engine printed (after a failure).
   inline void printConsole()
   {
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         std::printf("console: %s\n", line.text.c_str());
   }

   /// The console, the resource tree over the fixtures and a temporary
   /// folder, the texture manager (no GL: uploads are skipped) and the sound
   /// system on the null device.
   class MovieTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         ResourceManager::create();
         ASSERT_TRUE(ResourceManager::get()->addPath(OMBRASTEL_TEST_DATA, false, true));
         ASSERT_TRUE(ResourceManager::get()->addPath(mTemp.path().c_str(), true, true));
         TextureManager::create();
         ASSERT_TRUE(alxOpen());
         mConsole.clear();
      }
      void TearDown() override
      {
         alxClose();
         TextureManager::preDestroy();
         TextureManager::destroy();
         ResourceManager::destroy();
         if (HasFailure())
            printConsole();
      }

      /// Writes bytes into the temporary folder and enters the file into the tree.
      std::string addFile(const std::string& name, const std::string& bytes)
      {
         const std::string path = mTemp / name;
         writeFile(path, bytes);
         ResourceManager::get()->addPath(mTemp.path().c_str(), true, true);
         return path;
      }

      bool sawContaining(const std::string& text) const
      {
         for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
            if (line.text.find(text) != std::string::npos)
               return true;
         return false;
      }

      ConsoleCapture mConsole;
      TempFolder mTemp;
   };
}
