// particleDrawTest.cpp -- particle effects drawn by a scene window through the quad batch: frames, colours and emitter order.
#include "guiRenderSupport.h"

#include "dgl/goldenPicture.h"
#include "gui/scene2d/qelSceneWindow.h"
#include "scene2d/qelQuadBatch.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

#include <filesystem>

namespace
{
   class ParticleDrawTest : public guiRender::GuiRenderTest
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
         ResourceManager::get()->addResPath(path("").c_str());
         Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "0");
         Con::setVariable("$pref::QEL::imageMapPreloadDefault", "1");
         eval(("datablock qelImageMapDatablock(Cells) { imageName = \"" + path("grid.png") +
               "\"; cellWidth = 16; cellHeight = 16; filterMode = NONE; };"
               "new qelSceneGraph(Scene);"
               "new qelSceneWindow(Window) { Extent = \"96 64\"; };"
               "Window.setSceneGraph(Scene);"
               "Window.setCurrentCameraArea(0, 0, 96, 64);")
                 .c_str());
         window = dynamic_cast<qelSceneWindow*>(Sim::findObject("Window"));
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(window, nullptr);
      }

      qelSceneWindow* window = nullptr;
      qelSceneGraph* scene = nullptr;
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
   glClear(GL_COLOR_BUFFER_BIT);
   window->onRender(Point2I(0, 0), RectI(0, 0, 96, 64));
   glScene::expectFlatState();
   EXPECT_EQ(qelQuadBatch::standard().getQuadCount(), 0u);

   glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(50, 34)), "64,64,200");   // the small particle, on top
   EXPECT_EQ(glScene::rgb(picture.at(64, 34)), "0,128,200");   // only the large one, red taken out
   EXPECT_EQ(glScene::rgb(picture.at(2, 2)), "0,0,0");         // outside both

   // Stopped: nothing of the particles is drawn.
   eval("Fx.stopEffect(false);");
   glClear(GL_COLOR_BUFFER_BIT);
   window->onRender(Point2I(0, 0), RectI(0, 0, 96, 64));
   EXPECT_EQ(glScene::rgb(glScene::readBack().at(50, 34)), "0,0,0");
}
