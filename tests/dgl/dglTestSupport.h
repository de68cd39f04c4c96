// dglTestSupport.h -- fixtures, temporary folders and streams over bytes for the bitmap and font tests.
#pragma once

#include "console/consoleCapture.h"
#include "core/resourceTestSupport.h"
#include "core/memStream.h"
#include "dgl/gBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dglTest
{
   namespace fs = std::filesystem;

   inline std::vector<U8> readBytes(const std::string& path)
   {
      std::ifstream in(path, std::ios::binary);
      return std::vector<U8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   }

   inline std::vector<U8> fixture(const std::string& name)
   {
      std::vector<U8> bytes = readBytes(std::string(OMBRASTEL_TEST_DATA) + "/" + name);
      EXPECT_FALSE(bytes.empty()) << name;
      return bytes;
   }

   inline void writeBytes(const std::string& path, const std::vector<U8>& bytes)
   {
      fs::create_directories(fs::path(path).parent_path());
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
   }

   /// A reader run over an exact-size heap copy of the bytes (so that any read
   /// past the end is caught by the sanitizer).
   template <typename Reader>
   bool readWith(GBitmap& bitmap, const std::vector<U8>& bytes, Reader reader)
   {
      std::vector<U8> copy(bytes);
      MemStream stream(U32(copy.size()), copy.empty() ? nullptr : copy.data(), true, false);
      return (bitmap.*reader)(stream);
   }

   /// The pixel bytes of level 0.
   inline std::vector<U8> pixels(const GBitmap& bitmap)
   {
      const U8* bits = bitmap.getBits();
      const U32 size = bitmap.getSurfaceSize(0);
      return bits ? std::vector<U8>(bits, bits + size) : std::vector<U8>();
   }

   using resourceTest::TempFolder;

   /// True when some captured line at the level contains the text.
   inline bool sawContaining(S32 level, const std::string& text)
   {
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         if (line.level == level && line.text.find(text) != std::string::npos)
            return true;
      return false;
   }
}
