// sceneWindowSpriteTest.cpp -- static and animated sprites drawn by a scene window through the quad batch (golden picture).
//
// The golden picture lives in tests/gui/data/golden; rewrite it with
//    OMBRASTEL_UPDATE_GOLDEN=1 build-test/tests/test_gui --gtest_filter='SceneWindowSprite*'
// and look at it before committing.
#include "guiRenderSupport.h"

#include "dgl/goldenPicture.h"
#include "gui/scene2d/qelSceneWindow.h"
#include "scene2d/qelQuadBatch.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

#include <filesystem>

namespace
{
   class SceneWindowSpriteTest : public guiRender::GuiRenderTest
   {
   protected:
      void SetUp() override
      {
         GuiRenderTest::SetUp();
         if (IsSkipped() || HasFatalFailure())
            return;
         // grid.png: sixteen 16 x 16 cells, cell (cx, cy) rgb(cx*64, cy*64, 200) with a white top-left texel.
         std::filesystem::copy_file(std::string(OMBRASTEL_SOURCE_DIR) + "/tests/scene2d/data/imageMap/grid.png",
                                    path("grid.png"));
         ResourceManager::get()->addResPath(path("").c_str());   // finds the new file
         Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "0");
         Con::setVariable("$pref::QEL::imageMapPreloadDefault", "1");
         eval(("datablock qelImageMapDatablock(Cells) { imageName = \"" + path("grid.png") +
               "\"; cellWidth = 16; cellHeight = 16; filterMode = NONE; };"
               "datablock qelAnimationDatablock(Walk) { imageMap = Cells; animationFrames = \"0 1 2 3\";"
               "   animationTime = 0.4; };"
               "new qelSceneGraph(Scene);"
               "new qelSceneWindow(Window) { Extent = \"96 64\"; };"
               "Window.setSceneGraph(Scene);"
               "Window.setCurrentCameraArea(0, 0, 96, 64);")
                 .c_str());
         window = dynamic_cast<qelSceneWindow*>(Sim::findObject("Window"));
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(window, nullptr);
      }
      void render()
      {
         glClear(GL_COLOR_BUFFER_BIT);
         window->onRender(Point2I(0, 0), RectI(0, 0, 96, 64));
      }

      qelSceneWindow* window = nullptr;
      qelSceneGraph* scene = nullptr;
   };
}

TEST_F(SceneWindowSpriteTest, StaticAndAnimatedSpritesDrawTheirFramesWithTheirBlend)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // Rock: frame 5, cell (1, 1), at twice its size; Glass: frame 0 tinted half-clear red, in front of
   // the rock's corner; Runner: the walk from frame 2, cell (2, 0); Flipped: frame 3 flipped sideways.
   eval("new qelStaticSprite(Rock) { scenegraph = Scene; imageMap = Cells; frame = 5; Layer = 2; };"
        "Rock.setArea(4, 4, 36, 36);"
        "new qelStaticSprite(Glass) { scenegraph = Scene; imageMap = Cells; frame = 0; Layer = 1; };"
        "Glass.setArea(28, 28, 44, 44); Glass.setBlendColor(1, 0, 0, 0.5);"
        "new qelAnimatedSprite(Runner) { scenegraph = Scene; };"
        "Runner.setArea(56, 4, 88, 36); Runner.playAnimation(Walk, false, 2);"
        "new qelStaticSprite(Flipped) { scenegraph = Scene; imageMap = Cells; frame = 3; };"
        "Flipped.setArea(8, 44, 24, 60); Flipped.setFlip(true, false);");
   scene->stepFixedTick();
   render();
   glScene::expectFlatState();
   EXPECT_EQ(qelQuadBatch::standard().getQuadCount(), 0u);   // flushed by the scene after each layer

   glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(20, 20)), "64,64,200");     // the rock's cell
   EXPECT_EQ(glScene::rgb(picture.at(4, 4)), "255,255,255");     // its white top-left texel, 2 x 2 pixels
   EXPECT_EQ(glScene::rgb(picture.at(5, 5)), "255,255,255");
   const ColorI glass = picture.at(32, 32);                      // (0, 0, 200) x red, half over the rock
   EXPECT_NEAR(glass.red, 32, 2);
   EXPECT_NEAR(glass.green, 32, 2);
   EXPECT_NEAR(glass.blue, 100, 2);
   EXPECT_EQ(glScene::rgb(picture.at(40, 40)), "0,0,0");         // the glass alone: red x blue, half over black
   EXPECT_EQ(glScene::rgb(picture.at(70, 20)), "128,0,200");     // the runner's frame
   EXPECT_EQ(glScene::rgb(picture.at(23, 44)), "255,255,255");   // the flipped white texel on the right
   glScene::expectGoldenPicture(glScene::goldenFile("sceneWindowSprites.png"), 96, 64);

   // The next frame of the walk shows after its time.
   for (U32 i = 0; i < 4; i++)
      scene->stepFixedTick();
   render();
   EXPECT_EQ(glScene::rgb(glScene::readBack().at(70, 20)), "192,0,200");
}
