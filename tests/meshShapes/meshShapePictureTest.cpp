// meshShapePictureTest.cpp -- a bordered quad drawn by a scene window, against its golden picture.
//
// The golden picture lives in tests/meshShapes/data/golden; rewrite it with
//    OMBRASTEL_UPDATE_GOLDEN=1 build-test/tests/test_meshShapes --gtest_filter='MeshShapePicture*'
// and look at it before committing.
#include "gui/guiRenderSupport.h"

#include "dgl/goldenPicture.h"
#include "scene2d/qelSceneObject.h"
#include "gui/scene2d/qelSceneWindow.h"
#include "scene2d/qelSceneGraph.h"

namespace
{
   class MeshShapePictureTest : public guiRender::GuiRenderTest
   {
   };
}

TEST_F(MeshShapePictureTest, RaisedQuadShowsItsTwoToneBorderRoundItsFill)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // One world unit per pixel over a 96 x 64 window; the quad spans (16, 12) .. (80, 52)
   // with a 4-unit border: yellow top and left, grey right and bottom, a blue fill.
   eval("new qelSceneGraph(Scene);"
        "new qelSceneWindow(Window) { Extent = \"96 64\"; };"
        "Window.setSceneGraph(Scene);"
        "Window.setCurrentCameraArea(0, 0, 96, 64);"
        "new m2dQuad(Badge) { scenegraph = Scene; Position = \"48 32\"; Size = \"64 40\"; };"
        "Badge.setBlendColour(0, 0, 1);"
        "Badge.setLineWidth(4); Badge.setLineColourMode(RAISE);"
        "Badge.setBlendColourLineDrop(\"255 255 0\"); Badge.setBlendColourLineRaise(\"128 128 128\");");
   auto* window = dynamic_cast<qelSceneWindow*>(Sim::findObject("Window"));
   auto* scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
   ASSERT_TRUE(window && scene);
   glClear(GL_COLOR_BUFFER_BIT);
   scene->stepFixedTick();
   window->onRender(Point2I(0, 0), RectI(0, 0, 96, 64));
   glScene::expectFlatState();

   const glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(48, 13)), "255,255,0");     // top band
   EXPECT_EQ(glScene::rgb(picture.at(17, 32)), "255,255,0");     // left band
   EXPECT_EQ(glScene::rgb(picture.at(78, 32)), "128,128,128");   // right band
   EXPECT_EQ(glScene::rgb(picture.at(48, 50)), "128,128,128");   // bottom band
   EXPECT_EQ(glScene::rgb(picture.at(48, 32)), "0,0,255");       // fill
   EXPECT_EQ(glScene::rgb(picture.at(21, 17)), "0,0,255");       // just inside the border
   EXPECT_EQ(glScene::rgb(picture.at(8, 32)), "0,0,0");          // outside the quad
   EXPECT_EQ(glScene::rgb(picture.at(48, 56)), "0,0,0");
   glScene::expectGoldenPicture(glScene::goldenFile("raisedQuad.png"), 96, 64);
}
