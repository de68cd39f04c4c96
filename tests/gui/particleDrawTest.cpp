// particleDrawTest.cpp -- particle effects drawn by a scene window through the quad batch: frames, colours and emitter order.
//
// The golden picture lives in tests/gui/data/golden; rewrite it with
//    OMBRASTEL_UPDATE_GOLDEN=1 build-test/tests/test_gui --gtest_filter='ParticleDraw*'
// and look at it before committing.
#include "sceneWindowFixture.h"

#include "dgl/dgl.h"
#include "dgl/goldenPicture.h"
#include "scene2d/qelSceneObject.h"


namespace
{
   class ParticleDrawTest : public SceneWindowFixture
   {
   protected:
      void SetUp() override
      {
         SceneWindowFixture::SetUp();
         if (IsSkipped() || HasFatalFailure())
            return;
         addGridCells();
      }
   };
}

TEST_F(ParticleDrawTest, TheFirstEmitterDrawsOnTopWithItsFrameAndColour)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // One still particle per emitter at the effect's centre: Small (frame 5, 20 wide) first in the
   // list, Large (frame 10, 40 wide, no red, half its life colour) behind it.
   eval("new qelParticleEffect(Fx) { scenegraph = Scene; position = \"48 32\"; };"
        "%s = Fx.addEmitter(); %s.setImageMap(Cells, 5); %s.setSingleParticle(1);"
        "%s.selectGraph(sizex_base); %s.setDataKeyValue(0, 20);"
        "%l = Fx.addEmitter(); %l.setImageMap(Cells, 10); %l.setSingleParticle(1);"
        "%l.selectGraph(sizex_base); %l.setDataKeyValue(0, 40);"
        "%l.selectGraph(red_life); %l.setDataKeyValue(0, 0);"
        "Fx.playEffect();");
   scene->stepFixedTick();
   drawWindow();
   glScene::expectFlatState();
   EXPECT_EQ(dglGetBatchStats().queuedQuads, 0u);

   glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(50, 34)), "64,64,200");   // the small particle, on top
   EXPECT_EQ(glScene::rgb(picture.at(64, 34)), "0,128,200");   // only the large one, red taken out
   EXPECT_EQ(glScene::rgb(picture.at(2, 2)), "0,0,0");         // outside both

   // Stopped: nothing of the particles is drawn.
   eval("Fx.stopEffect(false);");
   drawWindow();
   EXPECT_EQ(glScene::rgb(glScene::readBack().at(50, 34)), "0,0,0");
}

TEST_F(ParticleDrawTest, DrawingOrderAndIntenseBlendingMatchTheGoldenPicture)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // Two rows of overlapping particles flying right, red when born and green when old: the top row
   // draws the newest on top, the bottom row (first in front) the oldest.  A third effect in front
   // pours blue particles down across both rows with additive ("intense") blending.
   eval("function makeStream(%name, %x, %y, %angle) {"
        "   %fx = new qelParticleEffect(%name) { scenegraph = Scene; position = %x SPC %y; Layer = 1; };"
        "   %fx.selectGraph(emissionangle_base); %fx.setDataKeyValue(0, %angle);"
        "   %fx.selectGraph(emissionarc_base); %fx.setDataKeyValue(0, 0);"
        "   %e = %fx.addEmitter(); %e.setImageMap(Cells, 15);"
        "   %e.selectGraph(quantity_base); %e.setDataKeyValue(0, 8);"
        "   %e.selectGraph(particlelife_base); %e.setDataKeyValue(0, 1.6);"
        "   %e.selectGraph(sizex_base); %e.setDataKeyValue(0, 14);"
        "   %e.selectGraph(speed_base); %e.setDataKeyValue(0, 1);"
        "   %fx.selectGraph(emissionforce_base); %fx.setDataKeyValue(0, 50);"
        "   %e.selectGraph(red_life); %e.setDataKeyValue(0, 1); %e.addDataKey(1, 0);"
        "   %e.selectGraph(green_life); %e.setDataKeyValue(0, 0); %e.addDataKey(1, 1);"
        "   %e.selectGraph(blue_life); %e.setDataKeyValue(0, 0);"
        "   return %e; }"
        "makeStream(Behind, 8, 18, 90).setFirstInFrontOrder(0);"
        "makeStream(InFront, 8, 46, 90).setFirstInFrontOrder(1);"
        "%rain = makeStream(Rain, 64, 0, 180); %rain.setIntenseParticles(1); Rain.Layer = 0;"
        "%rain.selectGraph(red_life); %rain.setDataKeyValue(0, 0); %rain.setDataKeyValue(1, 0);"
        "%rain.selectGraph(green_life); %rain.setDataKeyValue(0, 0); %rain.setDataKeyValue(1, 0);"
        "%rain.selectGraph(blue_life); %rain.setDataKeyValue(0, 1);"
        "Behind.playEffect(); InFront.playEffect(); Rain.playEffect();");
   for (U32 i = 0; i < 40; i++)
      scene->stepFixedTick();
   drawWindow();
   glScene::expectFlatState();
   glScene::expectGoldenPicture(glScene::goldenFile("particleStreams.png"), 96, 64);
}
