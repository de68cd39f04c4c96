// imageMapGLTest.cpp -- image map pages as real GL textures: a sprite quad drawn through the quad batch shows its frame, and again after a display reset.
#include "dgl/glSceneSupport.h"

#include "console/objects/simManager.h"
#include "core/resourceManager.h"
#include "core/resourceTestSupport.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/sprites/qelSpriteDraw.h"

#include <filesystem>

namespace
{
   class ImageMapGLTest : public glScene::GLSceneTest
   {
   protected:
      ConsoleCapture console;
      resourceTest::TempFolder folder;

      void SetUp() override
      {
         GLSceneTest::SetUp();
         if (IsSkipped() || HasFatalFailure())
            return;
         Sim::init();
         std::filesystem::copy_file(OMBRASTEL_TEST_DATA "/imageMap/grid.png", folder / "grid.png");
         ResourceManager::create();
         ResourceManager::get()->addResPath(folder.path().c_str());
         TextureManager::create();
         Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "0");
         Con::setVariable("$pref::QEL::imageMapPreloadDefault", "1");
      }
      void TearDown() override
      {
         if (!Sim::isInitialized())
            return;
         Sim::shutdown();
         TextureManager::preDestroy();
         TextureManager::destroy();
         ResourceManager::destroy();
      }

      /// Draws frame 5 of the map (cell (1, 1): rgb(64, 64, 200) with a white top-left texel) at 4x over 64 x 64 pixels.
      glScene::Picture drawFrame(const qelImageMapDatablock* map)
      {
         glClear(GL_COLOR_BUFFER_BIT);
         const Point2F corners[4] = { { 0.0f, 0.0f }, { 64.0f, 0.0f }, { 64.0f, 64.0f }, { 0.0f, 64.0f } };
         DglBlend blend;
         blend.enabled = false;
         qelSpriteQuad quad;
         qelMakeSpriteQuad(corners, map->getFrameTexture(5), map->getFrameArea(5), blend, quad);
         qelBatchSpriteQuad(quad);
         dglFlush();
         return glScene::readBack();
      }
   };
}

TEST_F(ImageMapGLTest, PagesDrawAndAreRebuiltAfterTheTexturesAreLost)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   Con::evaluate((std::string("datablock qelImageMapDatablock(Cells) { imageName = \"") + (folder / "grid.png") +
                  "\"; cellWidth = 16; cellHeight = 16; filterMode = NONE; };")
                    .c_str(),
                 false, "test.cs");
   qelImageMapDatablock* map = nullptr;
   ASSERT_TRUE(Sim::findObject("Cells", map));
   ASSERT_TRUE(map->getIsValid());
   ASSERT_NE(map->getFrameTexture(5).getGLName(), 0u);

   glScene::Picture picture = drawFrame(map);
   EXPECT_EQ(glScene::rgb(picture.at(32, 32)), "64,64,200");
   EXPECT_EQ(glScene::rgb(picture.at(1, 1)), "255,255,255");

   // The page textures have no file to reload from: the map builds them again.
   TextureManager::releaseGLTextures();
   TextureManager::restoreGLTextures();
   ASSERT_NE(map->getFrameTexture(5).getGLName(), 0u);
   picture = drawFrame(map);
   EXPECT_EQ(glScene::rgb(picture.at(32, 32)), "64,64,200");
   EXPECT_EQ(glScene::rgb(picture.at(1, 1)), "255,255,255");
}
