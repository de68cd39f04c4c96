// tileTestSupport.h -- test helper: a scene with its tile map, an eight-frame image map, an animation and named tile layers.
#pragma once

#include "imageMapTestSupport.h"

#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelTileMap.h"
#include "scene2d/tiles/qelTileLayer.h"

#include <string>

/// "Scene" with its global tile map, the map "Cells" (eight 16 x 16 frames of
/// grid.png) and the animation "Walk" over its first four frames.
class TileTest : public ImageMapTest
{
protected:
   void SetUp() override
   {
      ImageMapTest::SetUp();
      makeMap("Cells", "grid.png", "cellWidth = 16; cellHeight = 16; cellCountY = 2;");
      eval("new qelSceneGraph(Scene);"
           "datablock qelAnimationDatablock(Walk) { imageMap = Cells; animationFrames = \"0 1 2 3\"; };");
      scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
      ASSERT_NE(scene, nullptr);
      tileMap = dynamic_cast<qelTileMap*>(scene->getGlobalTileMap());
      ASSERT_NE(tileMap, nullptr);
   }

   /// A layer "Layer" of the scene's map with 1 x 1 tiles, over the area (0, 0) .. (countX, countY).
   qelTileLayer* newLayer(U32 countX, U32 countY, const char* name = "Layer")
   {
      const std::string id = value("Scene.getGlobalTileMap().createTileLayer(" + std::to_string(countX) + ", " +
                                  std::to_string(countY) + ", 1, 1);");
      qelTileLayer* layer = dynamic_cast<qelTileLayer*>(Sim::findObject(id.c_str()));
      EXPECT_NE(layer, nullptr);
      if (layer)
      {
         layer->assignName(name);
         layer->setArea(Point2F(0.0f, 0.0f), Point2F(F32(countX), F32(countY)));
         layer->updateSpatialBins(false);
      }
      return layer;
   }

   /// The value of a script expression.
   static std::string value(const std::string& expression) { return call("return " + expression); }

   static qelTileLayer::cTileCell* cell(qelTileLayer* layer, U32 x, U32 y)
   {
      qelTileLayer::cTileCell* found = nullptr;
      layer->getTileCell(x, y, found);
      return found;
   }

   void step() { scene->stepFixedTick(); }

   qelSceneGraph* scene = nullptr;
   qelTileMap* tileMap = nullptr;
};
