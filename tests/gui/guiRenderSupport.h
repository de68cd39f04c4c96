// guiRenderSupport.h -- test helper: GuiTest on a real GL context (SDL off-screen, llvmpipe), pixel checks and golden-image comparison.
#pragma once

#include "guiTestSupport.h"

#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "dgl/glSceneSupport.h"
#include "dgl/textureManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

/// A GuiTest whose suite opens the 640 x 480 display once; every test
/// starts with a texture manager and a black back buffer.
class GuiRenderTest : public GuiTest
{
protected:
   static void SetUpTestSuite()
   {
      ConsoleCapture console;
      Con::setVariable("$pref::Video::fullScreen", "0");
      Con::setVariable("$pref::Video::windowedRes", "640 480 32");
      sOpen = Platform::startVideo(glScene::Width, glScene::Height, "gui render");
   }
   static void TearDownTestSuite()
   {
      Platform::terminateWindowing();
      OpenGLBinding::unloadLibraries();
   }
   void SetUp() override
   {
      if (!sOpen)
         OMBRASTEL_WITHOUT_GL_CONTEXT("no GL context could be made");
      TextureManager::create();   // fonts draw from their sheet textures
      GuiTest::SetUp();
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
   }
   void TearDown() override
   {
      GuiTest::TearDown();
      if (TextureManager::isCreated())
      {
         TextureManager::preDestroy();
         TextureManager::destroy();
      }
   }

   /// Renders one frame without swapping and reads the back buffer.
   glScene::Picture frame()
   {
      canvas->renderFrame(false, false);
      return glScene::readBack();
   }

   inline static bool sOpen = false;
};

namespace guiRender
{
   using GuiRenderTest = ::GuiRenderTest;
   inline bool sameRgb(const ColorI& a, const ColorI& b)
   {
      return a.red == b.red && a.green == b.green && a.blue == b.blue;
   }

   /// Writes a PNG of one band of solid pieces (sizes given, colours by
   /// index) on the magenta separator colour, piece 0 at the left edge; with
   /// a single piece and noSeparators it is a plain solid picture.
   inline bool writePieces(const std::string& path, const std::vector<Point2I>& sizes,
                           const std::vector<ColorI>& colors, bool noSeparators = false)
   {
      S32 width = 0, height = 0;
      for (const Point2I& size : sizes)
      {
         width += size.x + (noSeparators ? 0 : 1);
         height = std::max(height, size.y + (noSeparators ? 0 : 2));
      }
      GBitmap bitmap;
      bitmap.allocateBitmap(U32(width), U32(height), false, GBitmap::RGB);
      for (S32 y = 0; y < height; y++)
         for (S32 x = 0; x < width; x++)
         {
            U8* p = bitmap.getAddress(x, y);
            p[0] = 255, p[1] = 0, p[2] = 255;
         }
      S32 left = 0;
      for (size_t i = 0; i < sizes.size(); i++)
      {
         const S32 top = noSeparators ? 0 : 1;
         for (S32 y = top; y < top + sizes[i].y; y++)
            for (S32 x = left; x < left + sizes[i].x; x++)
            {
               U8* p = bitmap.getAddress(x, y);
               p[0] = colors[i].red, p[1] = colors[i].green, p[2] = colors[i].blue;
            }
         left += sizes[i].x + 1;
      }
      FileStream stream;
      return stream.open(path.c_str(), FileStream::Write) && bitmap.writePNG(stream);
   }

   /// Compares an area of the picture with the golden PNG of that name in
   /// tests/gui/data/golden; channels within `tolerance` count as equal (font
   /// rasterisers differ a little between machines).  With
   /// OMBRASTEL_UPDATE_GOLDEN set the golden image is written instead.  On a
   /// mismatch the area is kept as <name> in the working folder.  Returns
   /// the number of differing pixels, -1 when the golden image is missing or
   /// of another size.
   inline S32 compareWithGolden(const glScene::Picture& picture, const RectI& area, const std::string& name,
                                S32 tolerance = 24)
   {
      GBitmap shot;
      shot.allocateBitmap(U32(area.extent.x), U32(area.extent.y), false, GBitmap::RGB);
      for (S32 y = 0; y < area.extent.y; y++)
         for (S32 x = 0; x < area.extent.x; x++)
         {
            const ColorI c = picture.at(area.point.x + x, area.point.y + y);
            U8* p = shot.getAddress(x, y);
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
         }
      const std::string golden = std::string(OMBRASTEL_TEST_DATA) + "/golden/" + name;
      // Golden images are plain PNGs (the engine's own writer scrambles), made
      // with ImageMagick from the raw pixels.
      auto write = [&](const std::string& path) {
         const std::string raw = path + ".rgb";
         {
            FileStream out;
            if (!out.open(raw.c_str(), FileStream::Write) ||
                !out.write(U32(area.extent.x * area.extent.y * 3), shot.getAddress(0, 0)))
               return false;
         }
         const std::string command = "convert -size " + std::to_string(area.extent.x) + "x" +
                                     std::to_string(area.extent.y) + " -depth 8 'rgb:" + raw + "' -strip 'PNG24:" +
                                     path + "' 2>/dev/null";
         const bool made = std::system(command.c_str()) == 0;
         std::remove(raw.c_str());
         return made;
      };
      if (std::getenv("OMBRASTEL_UPDATE_GOLDEN"))
      {
         EXPECT_TRUE(write(golden)) << "writing " << golden << " needs ImageMagick's convert";
      }

      GBitmap expected;
      FileStream in;
      S32 differing = -1;
      if (in.open(golden.c_str(), FileStream::Read) && expected.readPNG(in) &&
          S32(expected.getWidth()) == area.extent.x && S32(expected.getHeight()) == area.extent.y)
      {
         differing = 0;
         const U32 bpp = expected.getBytesPerPixel();
         for (S32 y = 0; y < area.extent.y; y++)
            for (S32 x = 0; x < area.extent.x; x++)
            {
               const U8* e = expected.getAddress(x, y);
               const U8* a = shot.getAddress(x, y);
               for (U32 c = 0; c < 3 && c < bpp; c++)
                  if (std::abs(S32(e[c]) - S32(a[c])) > tolerance)
                  {
                     differing++;
                     break;
                  }
            }
      }
      if (differing != 0)
         write(name);
      return differing;
   }
}
