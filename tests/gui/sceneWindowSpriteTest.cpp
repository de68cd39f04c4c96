// sceneWindowSpriteTest.cpp -- static and animated sprites drawn by a scene window through the quad batch (golden picture).
//
// The golden picture lives in tests/gui/data/golden; rewrite it with
//    OMBRASTEL_UPDATE_GOLDEN=1 build-test/tests/test_gui --gtest_filter='SceneWindowSprite*'
// and look at it before committing.
#include "sceneWindowFixture.h"

#include "dgl/dgl.h"
#include "dgl/goldenPicture.h"
#include "scene2d/qelSceneObject.h"


namespace
{
   class SceneWindowSpriteTest : public SceneWindowFixture
   {
   protected:
      void SetUp() override
      {
         SceneWindowFixture::SetUp();
         if (IsSkipped() || HasFatalFailure())
            return;
         addGridCells();
         eval("datablock qelAnimationDatablock(Walk) { imageMap = Cells; animationFrames = \"0 1 2 3\";"
              "   animationTime = 0.4; };");
      }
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
   drawWindow();
   glScene::expectFlatState();
   EXPECT_EQ(dglGetBatchStats().queuedQuads, 0u);   // flushed by the scene after each layer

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
   drawWindow();
   EXPECT_EQ(glScene::rgb(glScene::readBack().at(70, 20)), "192,0,200");
}
