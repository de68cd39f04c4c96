// goldenPicture.h -- test helper: the top-left corner of the back buffer compared with a golden PNG picture (or rewritten as one).
//
// Golden pictures are plain PNG files beside the tests that draw them.  After
// a deliberate change of what is drawn, rewrite them by running the test with
// OMBRASTEL_UPDATE_GOLDEN=1 and look at them before committing.
#pragma once

#include "dgl/glSceneSupport.h"
#include "dglTestSupport.h"

#include "core/memStream.h"
#include "dgl/gBitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace glScene
{
   /// Channels may differ by this much when llvmpipe rounds otherwise on
   /// another processor; anything more is a different picture.
   constexpr S32 GoldenTolerance = 2;

   /// The width x height corner of the back buffer as an RGB bitmap, top row first.
   inline std::unique_ptr<GBitmap> cornerBitmap(S32 width, S32 height)
   {
      Picture picture = readBack();
      auto bitmap = std::make_unique<GBitmap>(U32(width), U32(height), false, GBitmap::RGB);
      for (S32 y = 0; y < height; ++y)
         for (S32 x = 0; x < width; ++x)
         {
            ColorI c = picture.at(x, y);
            U8* p = bitmap->getAddress(x, y);
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
         }
      return bitmap;
   }

   /// Writes the bitmap as a plain (unscrambled) PNG file.
   inline void writePlainPng(const GBitmap& bitmap, const std::string& path)
   {
      std::vector<U8> block(1 << 20);
      MemStream stream(U32(block.size()), block.data(), false, true);
      ASSERT_TRUE(bitmap.writePNG(stream));
      block.resize(stream.getPosition());
      for (U8& byte : block)
         byte ^= GBitmap::getPngScrambleKey();
      dglTest::writeBytes(path, block);
   }

   /// Compares the corner with the golden picture at `path`: exactly, or else
   /// within GoldenTolerance per channel (reported, not failed).
   inline void expectGoldenPicture(const std::string& path, S32 width, S32 height)
   {
      std::unique_ptr<GBitmap> drawn = cornerBitmap(width, height);
      const std::string name = std::filesystem::path(path).stem().string();
      if (std::getenv("OMBRASTEL_UPDATE_GOLDEN"))
      {
         writePlainPng(*drawn, path);
         std::printf("wrote %s\n", path.c_str());
         return;
      }
      std::vector<U8> bytes = dglTest::readBytes(path);
      ASSERT_FALSE(bytes.empty()) << "no golden picture " << path;
      GBitmap golden;
      ASSERT_TRUE(dglTest::readWith(golden, bytes, &GBitmap::readPNG)) << path;
      ASSERT_EQ(golden.getFormat(), GBitmap::RGB);
      ASSERT_EQ(golden.getWidth(), U32(width));
      ASSERT_EQ(golden.getHeight(), U32(height));

      S32 differing = 0, worst = 0, firstX = -1, firstY = -1;
      for (S32 y = 0; y < height; ++y)
         for (S32 x = 0; x < width; ++x)
         {
            const U8* a = drawn->getAddress(x, y);
            const U8* b = golden.getAddress(x, y);
            S32 diff = 0;
            for (S32 c = 0; c < 3; ++c)
               diff = std::max(diff, std::abs(S32(a[c]) - S32(b[c])));
            if (diff)
            {
               if (!differing++)
               {
                  firstX = x;
                  firstY = y;
               }
               worst = std::max(worst, diff);
            }
         }
      if (differing)
      {
         writePlainPng(*drawn, std::string(::testing::TempDir()) + "/" + name + ".actual.png");
         EXPECT_LE(worst, GoldenTolerance) << name << ": " << differing << " pixels differ, first at " << firstX
                                           << "," << firstY << "; drawn picture in " << ::testing::TempDir();
         if (worst <= GoldenTolerance)
            std::printf("%s: %d pixels within %d of the golden picture (not identical)\n", name.c_str(), differing,
                        worst);
      }
   }
}
