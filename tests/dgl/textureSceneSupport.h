// textureSceneSupport.h -- test helper: a GL scene with a resource manager over a temporary folder and a texture manager.
#pragma once

#include "glSceneSupport.h"

#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/resourceTestSupport.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"

#include <filesystem>
#include <functional>
#include <string>

namespace glScene
{
   /// Each test gets fresh managers and an empty folder of images.
   class TexturedSceneTest : public GLSceneTest
   {
   protected:
      ConsoleCapture console;
      resourceTest::TempFolder folder;

      void SetUp() override
      {
         GLSceneTest::SetUp();
         ResourceManager::create();
         TextureManager::create();
      }
      void TearDown() override
      {
         TextureManager::preDestroy();
         TextureManager::destroy();
         ResourceManager::destroy();
         if (HasFailure())
            for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
               std::printf("console: %s\n", line.text.c_str());
      }

      /// An RGB or RGBA bitmap whose pixels come from the function of (x, y).
      static GBitmap* makeBitmap(U32 width, U32 height, const std::function<ColorI(U32, U32)>& pixel,
                                 GBitmap::BitmapFormat format = GBitmap::RGB)
      {
         GBitmap* bitmap = new GBitmap(width, height, false, format);
         const U32 bytes = bitmap->getBytesPerPixel();
         for (U32 y = 0; y < height; ++y)
            for (U32 x = 0; x < width; ++x)
            {
               ColorI c = pixel(x, y);
               U8* p = bitmap->getAddress(S32(x), S32(y));
               p[0] = c.red;
               p[1] = c.green;
               p[2] = c.blue;
               if (bytes == 4)
                  p[3] = c.alpha;
            }
         return bitmap;
      }

      /// Writes the bitmap as a PNG file under the folder (the bitmap stays the caller's).
      void writePNG(const std::string& relative, const GBitmap& bitmap)
      {
         std::string path = folder / relative;
         std::filesystem::create_directories(std::filesystem::path(path).parent_path());
         FileStream stream;
         ASSERT_TRUE(stream.open(path.c_str(), FileStream::Write));
         ASSERT_TRUE(bitmap.writePNG(stream));
         stream.close();
      }
      void writeSolidPNG(const std::string& relative, U32 width, U32 height, const ColorI& color)
      {
         GBitmap* bitmap = makeBitmap(width, height, [&](U32, U32) { return color; });
         writePNG(relative, *bitmap);
         delete bitmap;
      }
      void scan() { ASSERT_TRUE(ResourceManager::get()->addResPath(folder.path().c_str())); }
      std::string path(const std::string& relative) { return folder / relative; }

      bool saw(const std::string& text)
      {
         for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
            if (line.text.find(text) != std::string::npos)
               return true;
         return false;
      }
   };
}
