// textureManagerTest.cpp -- the texture cache: lookups by key, holds, power-of-two uploads, release and restore, drawn under llvmpipe.
#include "glSceneSupport.h"

#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/resourceTestSupport.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"

#include <string>

using glScene::GLSceneTest;

namespace
{
   /// A texture manager and a resource manager over a fresh folder of images.
   class TextureCacheTest : public GLSceneTest
   {
   protected:
      // Both members outlive TearDown, so the captured lines can still be printed there and the
      // image files exist until the managers are gone.
      ConsoleCapture console;
      resourceTest::TempFolder folder;

      void SetUp() override
      {
         GLSceneTest::SetUp();
         // A skip in the base SetUp returns only from that function, so it has to be checked here
         // before managers are created.
         if (IsSkipped())
            return;
         ResourceManager::create();
         TextureManager::create();
      }
      void TearDown() override
      {
         // TearDown also runs for a skipped test, where no manager was created and there is
         // nothing to destroy.
         if (!TextureManager::isCreated())
            return;   // skipped
         // The texture manager goes first, in the reverse of the creation order, with preDestroy
         // ahead of destroy.
         TextureManager::preDestroy();
         TextureManager::destroy();
         ResourceManager::destroy();
         if (HasFailure())
            for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
               std::printf("console: %s\n", line.text.c_str());
      }

      /// An RGB image of the given size whose pixel (x, y) is (x * 10, y * 10, 200), as PNG.
      void writeImage(const std::string& name, U32 width, U32 height)
      {
         GBitmap bitmap(width, height, false, GBitmap::RGB);
         for (U32 y = 0; y < height; ++y)
            for (U32 x = 0; x < width; ++x)
            {
               U8* p = bitmap.getAddress(S32(x), S32(y));
               // The cast wraps from 26 on: x = 26 gives 260, stored as 4. Tests that compare
               // pixels therefore use images of a few pixels only.
               p[0] = U8(x * 10);
               p[1] = U8(y * 10);
               p[2] = 200;
            }
         std::string path = folder / name;
         // Names such as "ui/button.png" need their folder made before the file can be opened.
         std::filesystem::create_directories(std::filesystem::path(path).parent_path());
         FileStream stream;
         ASSERT_TRUE(stream.open(path.c_str(), FileStream::Write));
         ASSERT_TRUE(bitmap.writePNG(stream));
         stream.close();
      }
      // Call it after writing the images. A failed assertion leaves only this helper, and the test
      // body carries on.
      void scan() { ASSERT_TRUE(ResourceManager::get()->addResPath(folder.path().c_str())); }
      std::string name(const std::string& relative) { return folder / relative; }

      bool sawContaining(const std::string& text)
      {
         for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
            if (line.text.find(text) != std::string::npos)
               return true;
         return false;
      }
   };

   // Global, so it keeps its contents between tests; a test that compares events clears it first.
   std::vector<U32> gEvents;
   void recordEvent(U32 code, void*) { gEvents.push_back(code); }
}

TEST_F(TextureCacheTest, NamesFindTheirFilesWalkingUpAndMissingOnesFailWithAMessage)
{
   writeImage("ui/button.png", 100, 60);
   scan();

   TextureHandle button(name("ui/button").c_str());
   ASSERT_FALSE(button.isNull());
   EXPECT_EQ(button.getWidth(), 100u);
   EXPECT_EQ(button.getHeight(), 60u);
   // The handle reports the image's own size, while the texture is rounded up to powers of two:
   // 100 becomes 128 and 60 becomes 64.
   EXPECT_EQ(button.getTextureObject()->texWidth, 128u);
   EXPECT_EQ(button.getTextureObject()->texHeight, 64u);
   EXPECT_NE(button.getGLName(), 0u);
   EXPECT_EQ(button.getBitmap(), nullptr);   // a BitmapTexture drops its bitmap once downloaded

   // A name in a folder that has no such file finds the one a folder up.
   TextureHandle walked(name("ui/skins/dark/button").c_str());
   // The search climbs from ui/skins/dark through ui/skins to ui. It ends at the same object, so
   // the longer name does not load the file twice.
   EXPECT_EQ(walked.getTextureObject(), button.getTextureObject());

   TextureHandle missing(name("ui/nothing").c_str());
   EXPECT_TRUE(missing.isNull());
   EXPECT_EQ(missing.getGLName(), 0u);
   EXPECT_TRUE(console.saw("Could not locate texture: " + name("ui/nothing")));
   EXPECT_TRUE(TextureHandle("").isNull());
}

TEST_F(TextureCacheTest, HandlesShareObjectsByKeyAndCountHolds)
{
   writeImage("a.png", 4, 4);
   scan();
   // Counts are compared with this starting value, so the test does not depend on how many objects
   // exist beforehand.
   const U32 before = TextureManager::getObjectCount();
   {
      TextureHandle first(name("a").c_str());
      TextureHandle second(name("a").c_str());
      // Same file but clamped. Clamping is part of the key, so this handle gets an object of its
      // own.
      TextureHandle clamped(name("a").c_str(), BitmapTexture, true);
      EXPECT_EQ(first.getTextureObject(), second.getTextureObject());
      EXPECT_NE(first.getTextureObject(), clamped.getTextureObject());
      EXPECT_EQ(first.getTextureObject()->refCount, 2);
      TextureHandle copy = first;
      EXPECT_EQ(first.getTextureObject()->refCount, 3);
      // Assignment gives up the old hold before or after taking the new one: the first object
      // drops from 3 back to 2.
      copy = clamped;
      EXPECT_EQ(first.getTextureObject()->refCount, 2);
      // Four handles but two objects, one plain and one clamped. Both vanish when the handles
      // leave scope.
      EXPECT_EQ(TextureManager::getObjectCount(), before + 2);
   }
   EXPECT_EQ(TextureManager::getObjectCount(), before);

   // A held texture outlives its holds until clearTextureHolds.
   {
      TextureHandle held(name("a").c_str(), HeldTexture);
      ASSERT_FALSE(held.isNull());
   }
   EXPECT_EQ(TextureManager::getObjectCount(), before + 1);
   // Returns how many textures it freed, here the single one whose handle is already gone.
   EXPECT_EQ(TextureManager::clearTextureHolds(), 1u);
   EXPECT_EQ(TextureManager::getObjectCount(), before);
}

TEST_F(TextureCacheTest, UploadsPadToPowersOfTwoByRepeatingTheLastPixel)
{
   writeImage("odd.png", 3, 2);
   scan();
   TextureHandle odd(name("odd").c_str(), BitmapKeepTexture);
   ASSERT_NE(odd.getGLName(), 0u);
   ASSERT_NE(odd.getBitmap(), nullptr);   // kept

   glBindTexture(GL_TEXTURE_2D, odd.getGLName());
   U8 texels[4 * 2 * 3] = {};
   // Rows must come back without padding, because the index (y * 4 + x) * 3 below assumes 12 bytes
   // per row.
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
   for (U32 y = 0; y < 2; ++y)
      for (U32 x = 0; x < 4; ++x)
      {
         const U8* p = texels + (y * 4 + x) * 3;
         // Column 3 is the padding of the 3-pixel image and repeats column 2, so its red is 20
         // rather than 30.
         U32 source = x < 3 ? x : 2;
         EXPECT_EQ(p[0], source * 10) << x << "," << y;
         EXPECT_EQ(p[1], y * 10) << x << "," << y;
         EXPECT_EQ(p[2], 200) << x << "," << y;
      }

   // Drawn unscaled, the texture shows exactly the bitmap's pixels.
   dglDrawBitmap(odd.getObject(), Point2I(5, 7));
   glScene::expectFlatState();
   glScene::Picture picture = glScene::readBack();
   for (S32 y = 0; y < 2; ++y)
      for (S32 x = 0; x < 3; ++x)
         EXPECT_EQ(glScene::rgb(picture.at(5 + x, 7 + y)),
                   std::to_string(x * 10) + "," + std::to_string(y * 10) + ",200");
   // x = 8 is the first column right of the image drawn at 5. It stays black, so the padding
   // column is not drawn.
   EXPECT_EQ(glScene::rgb(picture.at(8, 7)), "0,0,0");
}

TEST_F(TextureCacheTest, ReleaseAndRestoreDownloadAgainAndAMissingFileOnlyFailsItsTexture)
{
   writeImage("keep.png", 2, 2);
   writeImage("gone.png", 2, 2);
   scan();
   gEvents.clear();
   // The key is needed at the end to unregister the callback.
   U32 key = TextureManager::registerEventCallback(recordEvent, nullptr);
   TextureHandle keep(name("keep").c_str());
   TextureHandle gone(name("gone").c_str());
   ASSERT_NE(keep.getGLName(), 0u);

   TextureManager::releaseGLTextures();
   EXPECT_TRUE(TextureManager::isZombie());
   EXPECT_EQ(keep.getGLName(), 0u);
   TextureManager::releaseGLTextures();   // already released: nothing
   // Releasing reports event 0 and restoring reports 1. A single 0 shows that the second release
   // sent nothing.
   EXPECT_EQ(gEvents, (std::vector<U32>{0}));

   // Removed while the texture is released, so the restore has to go back to the file and fails
   // for this one. The other texture must still return.
   std::filesystem::remove(name("gone.png"));
   TextureManager::restoreGLTextures();
   EXPECT_FALSE(TextureManager::isZombie());
   EXPECT_NE(keep.getGLName(), 0u);
   EXPECT_EQ(gone.getGLName(), 0u);
   EXPECT_TRUE(sawContaining("Error resurrecting the texture cache"));
   EXPECT_EQ(gEvents, (std::vector<U32>{0, 1}));

   dglDrawBitmap(keep.getTextureObject(), Point2I(0, 0));
   // Pixel (1, 1) of the written image is 10,10,200, so the restored texture has its content back
   // and not just a new GL name.
   EXPECT_EQ(glScene::rgb(glScene::readBack().at(1, 1)), "10,10,200");

   // flushTextureCache is the same pair from script.
   Con::evaluate("flushTextureCache();", false, nullptr);
   EXPECT_EQ(gEvents, (std::vector<U32>{0, 1, 0, 1}));
   TextureManager::unregisterEventCallback(key);
}

TEST_F(TextureCacheTest, MipReductionsClampFromScript)
{
   Con::evaluate("setOpenGLMipReduction(9); setOpenGLSkyMipReduction(-1); setOpenGLInteriorMipReduction(3);", false,
                 nullptr);
   // The accepted range ends at 0 and 5: 9 is lowered to 5, -1 is raised to 0, and 3 passes
   // unchanged.
   EXPECT_EQ(TextureManager::getMipReduction(), 5);
   EXPECT_EQ(TextureManager::getSkyMipReduction(), 0);
   EXPECT_EQ(TextureManager::getInteriorMipReduction(), 3);
   // Puts the changed values back to 0 so they do not carry over; the sky value is already 0 after
   // clamping.
   TextureManager::setMipReduction(0);
   TextureManager::setInteriorMipReduction(0);
}
