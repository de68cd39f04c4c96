// goldenPicture.h -- test helper: an area of a drawn picture compared with a golden PNG picture (or rewritten as one).
//
// Golden pictures are plain PNG files beside the tests that draw them.  After
// a deliberate change of what is drawn, rewrite them by running the test with
// OMBRASTEL_UPDATE_GOLDEN=1 and look at them before committing.
#pragma once

#include "dgl/glSceneSupport.h"
#include "dglTestSupport.h"

#include "core/fileStream.h"
#include "dgl/gBitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace glScene
{
   /// Channels may differ by this much when llvmpipe rounds otherwise on
   /// another processor; anything more is a different picture.
   constexpr S32 GoldenTolerance = 2;
   /// Pictures with text: font rasterisers differ a little between machines.
   constexpr S32 TextGoldenTolerance = 24;

   /// The area of the picture as an RGB bitmap, top row first.
   inline std::unique_ptr<GBitmap> areaBitmap(const Picture& picture, const RectI& area)
   {
      auto bitmap = std::make_unique<GBitmap>(U32(area.extent.x), U32(area.extent.y), false, GBitmap::RGB);
      for (S32 y = 0; y < area.extent.y; ++y)
         for (S32 x = 0; x < area.extent.x; ++x)
         {
            const ColorI c = picture.at(area.point.x + x, area.point.y + y);
            U8* p = bitmap->getAddress(x, y);
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
         }
      return bitmap;
   }

   /// The golden picture `name` (with its ".png") of the test folder being built.
   inline std::string goldenFile(const std::string& name) { return std::string(OMBRASTEL_TEST_DATA) + "/golden/" + name; }

   /// Compares the area of the picture with the golden picture at `path`:
   /// exactly, or else within `tolerance` per channel (reported, not
   /// failed).  With OMBRASTEL_UPDATE_GOLDEN set the golden picture is
   /// written instead; on a mismatch the drawn area is kept as
   /// <name>.actual.png in the test's temporary folder.
   inline void expectGoldenPicture(const Picture& picture, const RectI& area, const std::string& path,
                                   S32 tolerance = GoldenTolerance)
   {
      std::unique_ptr<GBitmap> drawn = areaBitmap(picture, area);
      const std::string name = std::filesystem::path(path).stem().string();
      const auto writePlain = [&](const std::string& file) {
         FileStream out;
         return out.open(file.c_str(), FileStream::Write) && drawn->writePlainPNG(out);
      };
      if (std::getenv("OMBRASTEL_UPDATE_GOLDEN"))
      {
         EXPECT_TRUE(writePlain(path)) << "writing " << path;
         std::printf("wrote %s\n", path.c_str());
         return;
      }
      std::vector<U8> bytes = dglTest::readBytes(path);
      ASSERT_FALSE(bytes.empty()) << "no golden picture " << path;
      GBitmap golden;
      ASSERT_TRUE(dglTest::readWith(golden, bytes, &GBitmap::readPNG)) << path;
      ASSERT_GE(golden.getBytesPerPixel(), 3u) << path;
      ASSERT_EQ(golden.getWidth(), U32(area.extent.x)) << path;
      ASSERT_EQ(golden.getHeight(), U32(area.extent.y)) << path;

      S32 differing = 0, worst = 0, firstX = -1, firstY = -1;
      for (S32 y = 0; y < area.extent.y; ++y)
         for (S32 x = 0; x < area.extent.x; ++x)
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
         const std::string actual = std::string(::testing::TempDir()) + "/" + name + ".actual.png";
         writePlain(actual);
         EXPECT_LE(worst, tolerance) << name << ": " << differing << " pixels differ, first at " << firstX << ","
                                     << firstY << "; drawn picture in " << actual;
         if (worst <= tolerance)
            std::printf("%s: %d pixels within %d of the golden picture (not identical)\n", name.c_str(), differing,
                        worst);
      }
   }

   /// The width x height top-left corner of the back buffer against the golden picture at `path`.
   inline void expectGoldenPicture(const std::string& path, S32 width, S32 height)
   {
      expectGoldenPicture(readBack(), RectI(0, 0, width, height), path);
   }
}
