// tileCollisionTest.cpp -- picking cells, the bodies tiles lend to the collision system, layer-wide polygons.
#include "tileTestSupport.h"

// Each case sets pan and wrap, then asks the script for the cell under a world point; an empty
// string means that no cell lies there.
TEST_F(TileTest, PickTileFollowsPanAndWrap)
{
   qelTileLayer* layer = newLayer(4, 2);
   struct Case
   {
      Point2F pan;
      bool wrapX;
      Point2F point;
      const char* cell;
   } cases[] = {
      { Point2F(0, 0), false, Point2F(0, 0), "0 0" },
      { Point2F(0, 0), false, Point2F(3.5f, 1.5f), "3 1" },
      { Point2F(1, 0), true, Point2F(0, 0), "1 0" },
      { Point2F(0, 0), false, Point2F(-0.01f, 0), "" },
      { Point2F(-0.5f, 0), true, Point2F(0.25f, 0.5f), "3 0" },
      { Point2F(-0.5f, 0), false, Point2F(0.25f, 0.5f), "" },
      { Point2F(0.5f, 0), false, Point2F(0.25f, 0.5f), "0 0" },
      { Point2F(-8.0f, 0), true, Point2F(0.5f, 0.5f), "0 0" },   // a whole negative pan, two grids back
   };
   // The pan shifts the point before the cell is found. With pan -0.5 the point 0.25 becomes
   // -0.25: wrapped over four columns that is 3.75, so column 3, and without wrap it is off the
   // grid.
   for (const Case& c : cases)
   {
      layer->setPanPosition(c.pan);
      layer->setWrap(c.wrapX, false);
      char text[96];
      std::snprintf(text, sizeof(text), "Layer.pickTile(\"%g %g\");", F64(c.point.x), F64(c.point.y));
      EXPECT_EQ(value(text), c.cell) << text << " pan " << c.pan.x;
   }
}

TEST_F(TileTest, CollisionBodiesComeFromActiveTilesUnderTheQuery)
{
   qelTileLayer* layer = newLayer(4, 4);
   for (U32 x = 0; x < 4; x++)
      for (U32 y = 0; y < 4; y++)
      {
         layer->setStaticTile(x, y, "Cells", 0);
         layer->setTileCollisionActive(x, y, x != 3);
      }
   // The query runs from 1.25 to 2.25 on both axes, so it touches columns and rows 1 and 2 and
   // gives four bodies. The order matters below: the first is cell (1, 1), the last is cell (2,
   // 2).
   Vector<qelPhysics*> bodies = layer->getCollisionBodies(RectF(1.25f, 1.25f, 1.0f, 1.0f));
   ASSERT_EQ(bodies.size(), 4u);
   EXPECT_EQ(bodies[0]->getPosition(), Point2F(1.5f, 1.5f));
   EXPECT_STREQ(bodies[3]->getReferenceName(), "2 2");
   EXPECT_EQ(bodies[3]->getPosition(), Point2F(2.5f, 2.5f));

   // Asked again in the same tick, a body is not moved back.
   bodies[0]->setPosition(Point2F(50, 50));
   layer->getCollisionBodies(RectF(1.25f, 1.25f, 1.0f, 1.0f));
   EXPECT_EQ(bodies[0]->getPosition(), Point2F(50, 50));
   EXPECT_EQ(layer->getCollisionBodies(RectF(2.5f, 0.0f, 2.0f, 4.0f)).size(), 4u);   // column 3 is inactive
   EXPECT_EQ(layer->getCollisionBodies(RectF(10, 10, 1, 1)).size(), 0u);

   // Cell (3, 0) was never given a polygon and still reports one: the 4 is the point count, and
   // the corners of a square from -1 to 1 follow.
   EXPECT_EQ(value("Layer.getTileCollision(3, 0);"),
             "0 1.000000 1.000000 4 -1.000000 -1.000000 1.000000 -1.000000 1.000000 1.000000 -1.000000 1.000000 ");
   EXPECT_EQ(value("Layer.getTileCollision(0, 9);"), "");
}

TEST_F(TileTest, MoversCollideWithTilesAndHearWhichCell)
{
   qelTileLayer* layer = newLayer(4, 4);
   layer->setStaticTile(2, 1, "Cells", 0);
   layer->setStaticTile(1, 1, "Cells", 0);   // not collision-active: passed through
   layer->setTileCollisionActive(2, 1, true);
   eval("Layer.setCollisionActive(0, 1);"
        "function Box::onCollision(%this, %hit, %src, %dst) { $hit = %hit.getName() @ \"/\" @ %dst; }"
        "new qelSceneObject(Box) { class = Box; scenegraph = Scene; Position = \"-1 1.5\"; Size = \"0.5 0.5\";"
        "  LinearVelocity = \"40 0\"; CollisionActiveSend = 1; CollisionCallback = 1; };");
   // At 40 units a second and 32 ms a tick the box moves 1.28 units a tick. Its right edge starts
   // at -0.75 and has to reach x = 2, which takes three ticks, so four are enough.
   for (int i = 0; i < 4 && !Con::getVariable("$hit")[0]; i++)
      step();
   EXPECT_STREQ(Con::getVariable("$hit"), "Layer/2 1");
   EXPECT_LT(dynamic_cast<qelSceneObject*>(Sim::findObject("Box"))->getPosition().x, 2.0f);
}

TEST_F(TileTest, LayerWidePolygonsAreCutIntoTheCellsTheyCover)
{
   qelTileLayer* layer = newLayer(2, 1);
   layer->setStaticTile(0, 0, "Cells", 0);
   layer->setStaticTile(1, 0, "Cells", 0);
   // The polygon spans -1 to 1 over the whole layer, and the left cell covers -1 to 0 of it. A
   // point x becomes 2x + 1 in that cell, so -0.2 turns into 0.6.
   eval("Layer.setCollisionPolyCustom(3, \"-1 -1\", \"-0.2 -1\", \"-1 1\");");
   qelTileLayer::cTileCell* left = cell(layer, 0, 0);
   qelTileLayer::cTileCell* right = cell(layer, 1, 0);
   EXPECT_TRUE(left->collisionActive);
   const qelPolygon& polygon = layer->tileBody(*left).getBasisPolygon();
   ASSERT_GE(polygon.size(), 3u);
   for (const Point2F& p : polygon)   // the triangle scaled to the left cell: x from -1 to 0.6
      EXPECT_LE(p.x, 0.6f + 1e-4f);
   // The triangle ends at x = -0.2, short of the right cell, which therefore stays inactive and
   // keeps the four-cornered default.
   EXPECT_FALSE(right->collisionActive);
   EXPECT_EQ(layer->tileBody(*right).getBasisPolygon().size(), 4u);

   eval("Layer.setCollisionPolyCustom(65, 0);");   // refused before any cell is touched
   EXPECT_TRUE(printed("Cannot generate a 65 edged collision polygon."));
}
