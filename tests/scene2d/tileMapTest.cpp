// tileMapTest.cpp -- tile maps and layers: shared nodes, set operations, resizing, refused sizes, map and layer lifetimes, pan.
#include "tileTestSupport.h"

#include "console/consoleRegistration.h"

namespace
{
   /// Counts constructions, so a test can tell whether a class name was built.
   class TileProbe : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(TileProbe);
      TileProbe() { constructed()++; }
      // The function-local static is initialised on first use, so the count is valid however early
      // a construction happens.
      static S32& constructed()
      {
         static S32 count = 0;
         return count;
      }
   };
   // Registration makes the name known to the console, so a refusal of "TileProbe" later comes
   // from its type and not from an unknown class.
   IMPLEMENT_CONOBJECT(TileProbe);
}

TEST_F(TileTest, EqualTilesShareOneNodeThatGoesWithTheLastOfThem)
{
   qelTileLayer* layer = newLayer(4, 4);
   // Read as a baseline, so the checks below measure only the locks that tiles add, not those
   // already held on the map.
   const S32 locksBefore = map("Cells")->getLockCount();
   ASSERT_TRUE(layer->setStaticTile(0, 0, "Cells", 2));
   ASSERT_TRUE(layer->setStaticTile(1, 0, "Cells", 2));
   ASSERT_TRUE(layer->setStaticTile(2, 0, "Cells", 3));
   // Three cells show two distinct frames, 2 and 3, which gives two nodes.
   EXPECT_EQ(tileMap->getNodeCount(), 2u);
   EXPECT_EQ(map("Cells")->getLockCount(), locksBefore + 2);   // one lock per node, not per cell

   layer->clearTile(0, 0);
   // Cell (1, 0) still shows frame 2, so clearing (0, 0) must not release the node they shared.
   EXPECT_EQ(tileMap->getNodeCount(), 2u);
   layer->clearTile(1, 0);
   layer->clearTile(2, 0);
   EXPECT_EQ(tileMap->getNodeCount(), 0u);
   EXPECT_EQ(map("Cells")->getLockCount(), locksBefore);

   // Animations share a controller unless a cell asks for its own.
   ASSERT_TRUE(layer->setAnimatedTile(0, 1, "Walk", false));
   ASSERT_TRUE(layer->setAnimatedTile(1, 1, "Walk", false));
   EXPECT_EQ(tileMap->getControllerCount(), 1u);
   ASSERT_TRUE(layer->setAnimatedTile(2, 1, "Walk", true));
   ASSERT_TRUE(layer->setAnimatedTile(3, 1, "Walk", true));
   // One controller is shared by the first two cells, and the two cells that asked for their own
   // add one each: 1 + 2 = 3.
   EXPECT_EQ(tileMap->getControllerCount(), 3u);
   // The position may come as one "x y" string or, as in the next check, as two numbers. An empty
   // cell yields an empty string.
   EXPECT_EQ(value("Layer.getTileType(\"1 1\");"), "animated Walk");
   EXPECT_EQ(value("Layer.getTileType(2, 2);"), "");
}

TEST_F(TileTest, SettingOverATileKeepsItsSettingsAndRerunsItsScript)
{
   qelTileLayer* layer = newLayer(2, 2);
   ASSERT_TRUE(layer->setStaticTile(1, 1, "Cells", 0));
   const Point2F triangle[3] = { Point2F(-1, -1), Point2F(1, -1), Point2F(0, 1) };
   layer->setTileCollisionActive(1, 1, true);
   layer->setTileCollisionPolyCustom(1, 1, 3, triangle);
   layer->setTileScript(1, 1, "boom");
   layer->setTileCustomData(1, 1, "gold");
   layer->setTileFlip(1, 1, true, false);
   // Set by hand to stand for a script that has already run; the next set must clear it, or the
   // kept script would not run again on the new tile.
   cell(layer, 1, 1)->scriptActioned = true;

   ASSERT_TRUE(layer->setAnimatedTile(1, 1, "Walk", false));
   qelTileLayer::cTileCell* c = cell(layer, 1, 1);
   ASSERT_NE(c, nullptr);
   EXPECT_TRUE(c->collisionActive);
   // The three points given above are read back from the tile's body, which shows that the custom
   // polygon outlived the change from a static to an animated tile.
   EXPECT_EQ(layer->tileBody(*c).getBasisPolygon().size(), 3u);
   EXPECT_STREQ(c->script, "boom");
   EXPECT_FALSE(c->scriptActioned);
   EXPECT_STREQ(c->customData, "gold");
   EXPECT_TRUE(c->flipX);
   EXPECT_STREQ(layer->tileBody(*c).getReferenceName(), "1 1");

   // A refused set leaves the cell empty: the old tile is gone.
   EXPECT_FALSE(layer->setStaticTile(1, 1, "NoSuchMap", 0));
   EXPECT_TRUE(printed("qelTileLayer::setStaticTile() - qelImageMapDatablock Datablock is invalid! (NoSuchMap)"));
   EXPECT_EQ(cell(layer, 1, 1), nullptr);
   // The node for "Walk" is gone too, because the old tile is released even though nothing
   // replaces it.
   EXPECT_EQ(tileMap->getNodeCount(), 0u);
   // "Cells" has eight frames, numbered 0 to 7, so 8 is the first one out of range.
   EXPECT_FALSE(layer->setStaticTile(0, 0, "Cells", 8));
   EXPECT_TRUE(printed("Invalid Frame selected for qelImageMapDatablock Datablock! (Cells, 8)"));
   // Position (0, 0) lies inside the grid but holds no tile, while x = 2 below is outside a 2 x 2
   // grid; the two cases report different messages.
   EXPECT_FALSE(layer->setTileScript(0, 0, "x"));
   EXPECT_TRUE(printed("qelTileLayer::setTileScript() - Empty Tile Position! (0, 0)"));
   EXPECT_FALSE(layer->setTileFlip(2, 0, true, true));
   EXPECT_TRUE(printed("qelTileLayer::setTileFlip() - Invalid Tile Position! (2, 0)"));
}

TEST_F(TileTest, ResizeKeepsTheOverlapAndReleasesTheRest)
{
   qelTileLayer* layer = newLayer(4, 4);
   // Each column gets its own frame, so the node count after the resize tells which columns were
   // released.
   for (U32 x = 0; x < 4; x++)
      for (U32 y = 0; y < 4; y++)
         ASSERT_TRUE(layer->setStaticTile(x, y, "Cells", x));
   layer->resizeLayer(2, 6);
   EXPECT_EQ(layer->getTileCountX(), 2u);
   EXPECT_EQ(layer->getTileCountY(), 6u);
   // The old rows 0 to 3 survive in the two remaining columns; the added rows 4 and 5 start empty.
   for (U32 x = 0; x < 2; x++)
      for (U32 y = 0; y < 6; y++)
         EXPECT_EQ(cell(layer, x, y) != nullptr, y < 4) << x << " " << y;
   EXPECT_EQ(tileMap->getNodeCount(), 2u);   // frames 2 and 3 went with their columns

   layer->resizeLayer(0, 5);
   EXPECT_TRUE(printed("qelTileLayer::resizeLayer() - There must be at least a single tile in each axis!"));
   EXPECT_EQ(layer->getTileCountX(), 2u);
   // Drops the message of the previous refusal, which would otherwise make the check for its
   // absence below fail.
   capture.clear();
   eval("Layer.resizeLayer(100000, 100000);");
   EXPECT_TRUE(printed("qelTileLayer::resizeLayer() - A grid of 100000 x 100000 tiles is too large; at most 16777216 tiles."));
   EXPECT_FALSE(printed("at least a single tile"));
   EXPECT_EQ(layer->getTileCountX(), 2u);
}

TEST_F(TileTest, CountsAndSizesThatCannotMakeAGridAreRefused)
{
   // Each row holds the script arguments (count x, count y, size x, size y) and the part of the
   // message that follows the method name.
   struct Case
   {
      const char* args;
      const char* message;
   } cases[] = {
      { "0, 5, 1, 1", "Invalid Tile Count [0/5]" },
      { "-1, 2, 1, 1", "Invalid Tile Count [-1/2]" },           // a huge unsigned count
      { "65536, 65536, 1, 1", "Invalid Tile Count [65536/65536]" },   // 2^32 cells: 0 in 32 bits
      { "2, 2, 0, 1", "Invalid Tile Size [0.000000/1.000000]" },
      { "2, 2, 1, -3", "Invalid Tile Size [1.000000/-3.000000]" },
   };
   for (const Case& c : cases)
   {
      capture.clear();
      // A refused creation returns 0 to the script, where a successful one returns the id of the
      // new layer.
      EXPECT_EQ(value(std::string("Scene.getGlobalTileMap().createTileLayer(") + c.args + ");"), "0") << c.args;
      EXPECT_TRUE(printed(std::string("qelTileMap::createTileLayer() - ") + c.message)) << c.args;
   }
   EXPECT_EQ(tileMap->getTileLayerCount(), 0u);

   // The layer's own createLayer keeps its grid when refused.
   qelTileLayer* layer = newLayer(3, 2);
   // The first call fails on its counts. The second has good counts but a zero size, so a count of
   // 4 afterwards would mean the grid was changed before the size was checked.
   eval("Layer.createLayer(-1, -1, 1, 1); Layer.createLayer(4, 4, 0, 0);");
   EXPECT_EQ(layer->getTileCountX(), 3u);
   EXPECT_EQ(layer->getTileSize().x, 1.0f);
   eval("Layer.setTileSize(0);");
   EXPECT_EQ(layer->getTileSize().x, 1.0f);
}

TEST_F(TileTest, LayersAndMapsOutliveEachOtherSafely)
{
   qelTileLayer* layer = newLayer(2, 2);
   ASSERT_TRUE(layer->setStaticTile(0, 0, "Cells", 1));
   // Kept so that the layer can be looked up after its map is deleted, before the pointer is used
   // again.
   const SimObjectId layerId = layer->getId();

   // Removed: the tiles go, the layer stays in the scene and refuses new tiles.
   eval("Scene.getGlobalTileMap().removeTileLayer(Layer);");
   EXPECT_EQ(tileMap->getTileLayerCount(), 0u);
   EXPECT_EQ(tileMap->getNodeCount(), 0u);
   EXPECT_EQ(layer->getSceneGraph(), scene);
   EXPECT_FALSE(layer->setStaticTile(0, 0, "Cells", 1));
   EXPECT_TRUE(printed("qelTileLayer::setStaticTile() - Layer is not in a Tile Map!"));

   // The map goes first: the removed layer keeps no pointer to it.
   eval("Scene.getGlobalTileMap().delete();");
   ASSERT_EQ(Sim::findObjectById(layerId), layer);
   EXPECT_EQ(layer->getTileMap(), nullptr);
   EXPECT_FALSE(layer->setStaticTile(0, 0, "Cells", 1));
   // Both calls run on a layer without a map, so clearing and deleting must cope with the null map
   // pointer.
   eval("Layer.clearLayer(); Layer.delete();");

   // A map deleted with its layers in it deletes them; a deleted layer leaves the list.
   eval("new qelTileMap(Second) { scenegraph = Scene; };"
        "$a = Second.createTileLayer(2, 2, 1, 1); $b = Second.createTileLayer(2, 2, 1, 1);"
        "$a.setName(A); $b.setName(B); A.setStaticTile(0, 0, Cells, 0); B.setActiveTile(1, 1, qelActiveTile);");
   // One layer holds a static tile and the other an active tile, so the two deletions below cover
   // the release of both kinds.
   EXPECT_EQ(value("Second.getTileLayerCount();"), "2");
   eval("A.delete();");
   EXPECT_EQ(value("Second.getTileLayerCount();"), "1");
   // B was created second and moves down to index 0 once A has left the list.
   EXPECT_EQ(value("Second.getTileLayer(0);"), value("B.getId();"));
   eval("Second.delete();");
   EXPECT_EQ(Sim::findObject("B"), nullptr);
}

TEST_F(TileTest, ActiveTileClassesAreCheckedBeforeAnythingIsBuilt)
{
   qelTileLayer* layer = newLayer(2, 1);
   const S32 before = TileProbe::constructed();
   // TileProbe derives from SimObject and not from qelActiveTile. The unchanged count shows that
   // the class is rejected without constructing an instance to inspect.
   EXPECT_EQ(layer->setActiveTile(0, 0, "TileProbe", ""), 0);
   EXPECT_EQ(TileProbe::constructed(), before);
   EXPECT_TRUE(printed("qelTileMap::createActiveTileNode() - Couldn't create qelActiveTile class (TileProbe)"));
   // The map reports the reason first, and the layer then adds its own message about the failed
   // set.
   EXPECT_TRUE(printed("qelTileLayer::setActiveTile() - Couldn't find create ActiveTile!"));

   const S32 id = layer->setActiveTile(1, 0, "qelActiveTile", "");
   ASSERT_NE(id, 0);
   EXPECT_EQ(tileMap->getActiveTileCount(), 1u);
   EXPECT_EQ(value("Layer.getTileType(1, 0);"), "active qelActiveTile");
   layer->clearTile(1, 0);
   // The cell's active tile is a registered object, and clearing the cell deletes it, so its id no
   // longer resolves.
   EXPECT_EQ(Sim::findObjectById(SimObjectId(id)), nullptr);
   EXPECT_EQ(tileMap->getActiveTileCount(), 0u);
}

TEST_F(TileTest, PanFollowsAutoPanAndTheTickBlendsIt)
{
   qelTileLayer* layer = newLayer(2, 2);
   layer->setAutoPan(Point2F(0.0f, 0.00005f));   // below the zero threshold
   step();
   // Compared exactly: even one tick at this tiny speed would leave a value above zero if it were
   // applied.
   EXPECT_EQ(layer->getPanPosition().y, 0.0f);

   struct Polar
   {
      F32 angle, speed;
      // Angles are in degrees, with 0 pointing to negative y and 90 to positive x, so the pan is
      // (speed * sin, -speed * cos). An angle of 450 wraps to 90, which gives (1, 0) at speed 1.
      Point2F expected;
   } polar[] = { { 90, 2, Point2F(2, 0) }, { 0, 2, Point2F(0, -2) }, { 450, 1, Point2F(1, 0) } };
   for (const Polar& p : polar)
   {
      eval(("Layer.setAutoPanPolar(" + std::to_string(p.angle) + ", " + std::to_string(p.speed) + ");").c_str());
      EXPECT_NEAR(layer->getAutoPan().x, p.expected.x, 1e-5) << p.angle;
      EXPECT_NEAR(layer->getAutoPan().y, p.expected.y, 1e-5) << p.angle;
   }

   // Starts the pan from zero, so the distance checked below comes from the two ticks alone.
   layer->setPanPosition(Point2F(0, 0));
   layer->setAutoPan(Point2F(10.0f, 0.0f));
   step();
   step();
   const F32 perTick = 10.0f * qelSceneGraph::TickSeconds;
   EXPECT_NEAR(layer->getPanPosition().x, 2 * perTick, 1e-4);
   layer->blendBetweenTicks(0.5f);
   // Halfway between the pan after the first tick (1 * perTick) and after the second (2 * perTick)
   // lies 1.5 * perTick.
   EXPECT_NEAR(layer->getRenderPan().x, 1.5f * perTick, 1e-4);
   layer->setPanPosition(Point2F(7, 7));
   EXPECT_EQ(layer->getRenderPan().x, 7.0f);   // a jump is not blended
}
