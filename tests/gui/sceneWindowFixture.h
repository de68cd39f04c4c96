// sceneWindowFixture.h -- test helper: a 96 x 64 scene window over the scene "Scene" on a real GL context, one world unit a pixel.
#pragma once

#include "guiRenderSupport.h"

#include "core/resourceManager.h"
#include "gui/scene2d/qelSceneWindow.h"
#include "scene2d/qelSceneGraph.h"

#include <filesystem>
#include <string>

/// Every test starts with the scene "Scene" and the window "Window"
/// (96 x 64, its camera over (0, 0) .. (96, 64)); a test's own SetUp adds
/// its files, datablocks and objects after this one's.
class SceneWindowFixture : public GuiRenderTest
{
protected:
   static constexpr S32 Width = 96, Height = 64;

   void SetUp() override
   {
      GuiRenderTest::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      eval("new qelSceneGraph(Scene);"
           "new qelSceneWindow(Window) { Extent = \"96 64\"; };"
           "Window.setSceneGraph(Scene);"
           "Window.setCurrentCameraArea(0, 0, 96, 64);");
      window = dynamic_cast<qelSceneWindow*>(Sim::findObject("Window"));
      scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
      ASSERT_NE(window, nullptr);
      ASSERT_NE(scene, nullptr);
   }

   /// The image map "Cells" over grid.png: sixteen 16 x 16 cells, cell
   /// (cx, cy) rgb(cx*64, cy*64, 200) with a white top-left texel.
   void addGridCells()
   {
      std::filesystem::copy_file(std::string(OMBRASTEL_SOURCE_DIR) + "/tests/scene2d/data/imageMap/grid.png",
                                 path("grid.png"));
      ResourceManager::get()->addResPath(path("").c_str());   // finds the new file
      Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "0");
      Con::setVariable("$pref::QEL::imageMapPreloadDefault", "1");
      eval(("datablock qelImageMapDatablock(Cells) { imageName = \"" + path("grid.png") +
            "\"; cellWidth = 16; cellHeight = 16; filterMode = NONE; };")
              .c_str());
   }

   /// Clears the back buffer and draws the window into it.
   void drawWindow()
   {
      glClear(GL_COLOR_BUFFER_BIT);
      window->onRender(Point2I(0, 0), RectI(0, 0, Width, Height));
   }

   qelSceneWindow* window = nullptr;
   qelSceneGraph* scene = nullptr;
};
