// tileDrawTest.cpp -- tile layers drawn by a scene window (pan, wrap, clipping, flips, cursor, grid) and without one (golden pictures); tile scripts.
//
// The golden pictures live in tests/scene2d/data/golden; rewrite it with
//    OMBRASTEL_UPDATE_GOLDEN=1 build-test/tests/test_scene2d --gtest_filter='TileDraw*'
// and look at it before committing.
#include "gui/sceneWindowFixture.h"

#include "dgl/dgl.h"
#include "dgl/goldenPicture.h"
#include "scene2d/tiles/qelTileLayer.h"

#include <filesystem>

namespace
{
   class TileDrawTest : public SceneWindowFixture
   {
   protected:
      void SetUp() override
      {
         SceneWindowFixture::SetUp();
         if (IsSkipped() || HasFatalFailure())
            return;
         addGridCells();
         // A 4 x 2 layer of 16-unit tiles over (8, 8) .. (72, 40); cell (x, y)
         // shows frame x + 4y, so its colour is rgb(x*64, y*64, 200).
         eval("%id = Scene.getGlobalTileMap().createTileLayer(4, 2, 16, 16); %id.setName(Layer);"
              "Layer.setArea(8, 8, 72, 40);"
              "for (%x = 0; %x < 4; %x++) for (%y = 0; %y < 2; %y++) Layer.setStaticTile(%x, %y, Cells, %x + 4 * %y);"
              "function qelTileMap::onTileScript(%this, %layer, %cell, %script) { $ran = $ran @ %cell @ \":\" @ %script @ \";\"; }");
         layer = dynamic_cast<qelTileLayer*>(Sim::findObject("Layer"));
         ASSERT_NE(layer, nullptr);
      }
      void render()
      {
         scene->stepFixedTick();
         drawWindow();
      }

      static std::string value(const std::string& expression)
      {
         return Con::evaluate(("return " + expression).c_str(), false, "test.cs");
      }

      qelTileLayer* layer = nullptr;
   };
}

TEST_F(TileDrawTest, PannedWrappedLayerDrawsInsideItsAreaWithCursorAndGrid)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // Half a cell of pan with wrap X: column 0's right half first, column 0's left half last.
   eval("Layer.setPanPosition(8, 0); Layer.setWrap(true, false); Layer.setTileFlip(2, 1, true, false);"
        "Layer.setTileIcons(Cells); Layer.setCursorIconActive(true, 100); Layer.setCursorPosition(1, 1);");
   render();
   glScene::expectFlatState();
   EXPECT_EQ(dglGetBatchStats().queuedQuads, 0u);

   glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(12, 20)), "0,0,200");      // column 0, right half
   EXPECT_EQ(glScene::rgb(picture.at(20, 20)), "64,0,200");     // column 1
   EXPECT_EQ(glScene::rgb(picture.at(68, 20)), "0,0,200");      // column 0 again, wrapped
   EXPECT_EQ(glScene::rgb(picture.at(4, 20)), "0,0,0");         // outside the layer's area
   EXPECT_EQ(glScene::rgb(picture.at(76, 20)), "0,0,0");
   EXPECT_EQ(glScene::rgb(picture.at(20, 44)), "0,0,0");
   EXPECT_EQ(glScene::rgb(picture.at(47, 24)), "255,255,255");  // flipped cell (2, 1): white texel on the right
   EXPECT_EQ(glScene::rgb(picture.at(20, 30)), "192,0,200");    // the cursor (frame 3 of the icons) over cell (1, 1)

   // Grid lines on the cell edges inside the area, over the same picture.
   eval("Layer.setGridActive(true);");
   render();
   picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(20, 24)), "0,0,128");
   EXPECT_EQ(glScene::rgb(picture.at(31, 30)), "0,0,128");   // the line at x = 32 fills the pixel column before it
   EXPECT_EQ(glScene::rgb(picture.at(8, 30)), "0,64,200");   // no line for the column edge left of the area
   EXPECT_EQ(glScene::rgb(picture.at(4, 24)), "0,0,0");
   glScene::expectGoldenPicture(glScene::goldenFile("tileLayer.png"), 96, 64);
}

TEST_F(TileDrawTest, TileScriptsRunOnFirstDrawEvenWhenTheyChangeTheLayer)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   eval("$ran = \"\"; Layer.setTileScript(1, 0, \"open\"); Layer.setTileScript(3, 1, \"shut\");");
   render();
   EXPECT_STREQ(Con::getVariable("$ran"), "1 0:open;3 1:shut;");
   render();
   EXPECT_STREQ(Con::getVariable("$ran"), "1 0:open;3 1:shut;");
   eval("Layer.resetLayer();");
   render();
   EXPECT_STREQ(Con::getVariable("$ran"), "1 0:open;3 1:shut;1 0:open;3 1:shut;");

   // A script that shrinks the layer and then deletes it, while later scripts wait.
   eval("function qelTileMap::onTileScript(%this, %layer, %cell, %script) { %layer.resizeLayer(1, 1); %layer.delete(); }"
        "Layer.resetLayer();");
   render();
   EXPECT_EQ(Sim::findObject("Layer"), nullptr);
   render();
}

TEST_F(TileDrawTest, ActiveTilesDrawThemselvesIntoTheirCells)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // A turret facing a target straight below it turns its frame half round: the white
   // top-left texel of frame 0 ends at the cell's bottom right.  A test tile fills its cell.
   eval("$turret = Layer.setActiveTile(1, 0, qelGunTurret); $turret.setImageMap(Cells, 0);"
        "new qelSceneObject(Target) { scenegraph = Scene; Position = \"32 60\"; };"
        "$turret.setTrackObject(Target);"
        "Layer.setActiveTile(2, 0, qelTestTile);");
   render();
   glScene::expectFlatState();
   glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(39, 23)), "255,255,255");   // cell (1, 0) spans (24, 8) .. (40, 24)
   EXPECT_EQ(glScene::rgb(picture.at(24, 8)), "0,0,200");
   EXPECT_EQ(picture.at(44, 12), picture.at(52, 20));   // one flat colour over cell (2, 0)
   EXPECT_EQ(glScene::rgb(picture.at(60, 16)), "192,0,200");   // the static tile after it is untouched

   eval("Target.delete();");   // a turret without a target draws nothing
   render();
   EXPECT_EQ(glScene::rgb(glScene::readBack().at(39, 23)), "0,0,0");
}

TEST_F(TileDrawTest, RotatedLayersLayTheGridAlongTheirEdges)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // Half a turn: cell (0, 0) lies at the bottom right, its white texel in its bottom-right corner.
   eval("Layer.setRotation(180);");
   render();
   glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(60, 30)), "0,0,200");
   EXPECT_EQ(glScene::rgb(picture.at(71, 39)), "255,255,255");
   EXPECT_EQ(glScene::rgb(picture.at(12, 12)), "192,64,200");
   EXPECT_EQ(value("Layer.pickTile(70, 38);"), "0 0");
   EXPECT_EQ(value("Layer.pickTile(10, 10);"), "3 1");

   // Panned two cells without wrap: the last two columns show, nothing repeats after them.
   eval("Layer.setPanPosition(32, 0);");
   render();
   picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(60, 30)), "128,0,200");
   EXPECT_EQ(glScene::rgb(picture.at(44, 30)), "192,0,200");
   EXPECT_EQ(glScene::rgb(picture.at(28, 30)), "0,0,0");
   EXPECT_EQ(glScene::rgb(picture.at(12, 30)), "0,0,0");
}

TEST_F(TileDrawTest, WithoutASceneWindowTheWholeGridStretchesOverTheArea)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // An 80 x 48 area for the 4 x 2 grid: 20 x 24 cells from (8, 8).  Pan, wrap, cursor, grid
   // and scripts belong to a scene window's view and are left out; flips and active tiles stay.
   eval("Layer.setArea(8, 8, 88, 56); Layer.setPanPosition(8, 0); Layer.setWrap(true, false);"
        "Layer.setTileFlip(2, 1, true, false); Layer.setTileIcons(Cells); Layer.setCursorIconActive(true, 100);"
        "Layer.setCursorPosition(1, 1); Layer.setGridActive(true); $ran = \"\"; Layer.setTileScript(1, 0, \"open\");");
   scene->stepFixedTick();
   ASSERT_EQ(scene->getRenderingWindow(), nullptr);
   const auto drawAlone = [&] {
      glViewport(0, 0, glScene::Width, glScene::Height);
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glLoadIdentity();
      glOrtho(0, glScene::Width, glScene::Height, 0, -1, 1);   // one world unit per pixel, y down
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glClear(GL_COLOR_BUFFER_BIT);
      layer->draw(RectF(0, 0, 96, 64), layer->getWorldClipRect());
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      return glScene::readBack();
   };

   glScene::Picture picture = drawAlone();
   glScene::expectFlatState();
   EXPECT_EQ(dglGetBatchStats().queuedQuads, 0u);   // drawn before the call returned
   EXPECT_STREQ(Con::getVariable("$ran"), "");
   const struct
   {
      S32 x, y;
      const char* rgb;
   } cases[] = {
      { 8, 8, "255,255,255" },    // cell (0, 0) from the area's corner, unpanned: its white texel
      { 12, 20, "0,0,200" },
      { 27, 20, "0,0,200" },      // no grid line on the cell edge at x = 28
      { 30, 20, "64,0,200" },
      { 80, 30, "192,0,200" },    // cell (3, 0) reaches the area's right edge, nothing wraps in
      { 40, 44, "64,64,200" },    // cell (1, 1) without the cursor
      { 67, 32, "255,255,255" },  // flipped cell (2, 1): white texel on the right
      { 90, 20, "0,0,0" },        // outside the area
      { 20, 58, "0,0,0" },
   };
   for (const auto& c : cases)
      EXPECT_EQ(glScene::rgb(picture.at(c.x, c.y)), c.rgb) << c.x << ", " << c.y;
   glScene::expectGoldenPicture(glScene::goldenFile("tileLayerStretched.png"), 96, 64);

   // A test tile (of a random colour) fills its stretched cell (0, 1) with one colour.
   eval("Layer.setActiveTile(0, 1, qelTestTile);");
   picture = drawAlone();
   EXPECT_EQ(picture.at(8, 32), picture.at(27, 55));
   EXPECT_NE(glScene::rgb(picture.at(8, 32)), "0,64,200");
   EXPECT_EQ(glScene::rgb(picture.at(30, 34)), "64,64,200");
}
