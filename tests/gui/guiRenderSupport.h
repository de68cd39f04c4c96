// guiRenderSupport.h -- test helper: GuiTest on a real GL context (SDL off-screen, llvmpipe), pixel checks and the pictures golden-image tests draw from.
#pragma once

#include "guiTestSupport.h"

#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "dgl/glSceneSupport.h"
#include "dgl/goldenPicture.h"
#include "dgl/textureManager.h"

#include <algorithm>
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
      sOpen = DisplayStartup::startVideo(glScene::Width, glScene::Height, "gui render");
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

   /// The colours the tests paint their pictures in: far enough apart (and
   /// from black and white) for one sampled pixel to tell which piece it is.
   inline const ColorI Red(220, 30, 30), Green(30, 200, 30), Blue(30, 30, 220), Yellow(230, 220, 40);

   inline bool sameRgb(const ColorI& a, const ColorI& b)
   {
      return a.red == b.red && a.green == b.green && a.blue == b.blue;
   }

   /// True when some pixel of the area passes the test (a ColorI predicate).
   template <class Test>
   bool anyPixel(const glScene::Picture& picture, const RectI& area, Test test)
   {
      for (S32 y = area.point.y; y < area.point.y + area.extent.y; y++)
         for (S32 x = area.point.x; x < area.point.x + area.extent.x; x++)
            if (test(picture.at(x, y)))
               return true;
      return false;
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
}
