// tileActiveTest.cpp -- active tiles: gun turrets and test tiles, their steps, targets and streams inside layer files.
#include "tileTestSupport.h"

#include "core/bitStream.h"
#include "scene2d/tiles/qelGunTurret.h"
#include "scene2d/tiles/qelTestTile.h"

TEST_F(TileTest, GunTurretsCheckTheirMapFrameAndTarget)
{
   qelTileLayer* layer = newLayer(2, 1);
   const S32 id = layer->setActiveTile(0, 0, "qelGunTurret", "");
   qelGunTurret* turret = dynamic_cast<qelGunTurret*>(Sim::findObjectById(SimObjectId(id)));
   ASSERT_NE(turret, nullptr);
   const std::string t = std::to_string(id);
   EXPECT_EQ(value(t + ".setFrame(1);"), "0");
   EXPECT_TRUE(printed("qelGunTurret::setFrame() - Cannot set Frame without existing qelImageMapDatablock Datablock!"));
   EXPECT_EQ(value(t + ".setImageMap(Cells, 8);"), "0");
   EXPECT_TRUE(printed("qelGunTurret::setImageMap() - Invalid Frame #8 for qelImageMapDatablock Datablock! (Cells)"));
   EXPECT_EQ(value(t + ".setImageMap(\"\");"), "0");
   EXPECT_EQ(value(t + ".setImageMap(Cells, 7);"), "1");
   EXPECT_EQ(value(t + ".setFrame(8);"), "0");
   EXPECT_TRUE(printed("Invalid Frame #8 for qelImageMapDatablock Datablock! (" + t + ")"));
   EXPECT_EQ(value(t + ".setTrackObject(Cells);"), "0");
   EXPECT_TRUE(printed("qelGunTurret::setTrackObject() - Track Object is invalid! (Cells)"));

   // The target's deletion clears it; a new one takes its place.
   eval("new qelSceneObject(Target) { scenegraph = Scene; Position = \"5 5\"; };"
        "new qelSceneObject(Other) { scenegraph = Scene; };");
   EXPECT_EQ(value(t + ".setTrackObject(Target);"), "1");
   EXPECT_EQ(turret->getTrackObject(), Sim::findObject("Target"));
   eval("Target.delete();");
   EXPECT_EQ(turret->getTrackObject(), nullptr);
   EXPECT_EQ(value(t + ".setTrackObject(Other);"), "1");
   // Replacing the target and then deleting the turret release the earlier registrations.
   layer->clearTile(0, 0);
   eval("Other.delete();");

   // Straight up (negative Y) leaves the frame unturned; straight down turns it half round.
   struct Facing
   {
      Point2F target;
      F32 degrees;
   } facings[] = { { Point2F(0, -5), 0.0f }, { Point2F(5, 0), 90.0f }, { Point2F(0, 5), 180.0f }, { Point2F(-5, 0), -90.0f } };
   for (const Facing& f : facings)
      EXPECT_NEAR(qelGunTurret::facingAngle(Point2F(0, 0), f.target), f.degrees, 1e-4) << f.target.x << " " << f.target.y;
}

TEST_F(TileTest, TestTilesPulseOnceASecondAndStepWithTheMap)
{
   qelTileLayer* layer = newLayer(2, 1);
   const S32 id = layer->setActiveTile(1, 0, "qelTestTile", "");
   qelTestTile* tile = dynamic_cast<qelTestTile*>(Sim::findObjectById(SimObjectId(id)));
   ASSERT_NE(tile, nullptr);
   EXPECT_EQ(tile->getPhase(), 0.0f);
   const F32 offset = tile->getBrightness();
   // Ticks of 32 ms: the factor climbs from the offset, wraps to 0 within the second and is back after it.
   bool wrapped = false;
   F32 last = offset;
   for (int i = 0; i < 31; i++)
   {
      step();
      const F32 b = tile->getBrightness();
      EXPECT_LT(b, 1.0f);
      if (b < last)
         wrapped = true;
      last = b;
   }
   EXPECT_TRUE(wrapped || offset + 31 * qelSceneGraph::TickSeconds < 1.0f);
   EXPECT_NEAR(tile->getPhase(), 31 * qelSceneGraph::TickSeconds, 1e-4);
   layer->resetLayer();
   EXPECT_EQ(tile->getPhase(), 0.0f);
}

TEST_F(TileTest, ActiveTileStreamsTravelInsideLayerBlocks)
{
   // Two single-cell layers, one tile each: the layer block minus the empty-layer block is the cell.
   auto cellBytes = [&](const char* className) {
      qelTileLayer* layer = newLayer(1, 1, (std::string(className) + "Layer").c_str());
      std::string withTile, without;
      {
         InfiniteBitStream out;
         layer->saveStream(out, scene->nextSaveKey(), 1);
         without.assign(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
      }
      layer->setActiveTile(0, 0, className, "");
      InfiniteBitStream out;
      layer->saveStream(out, scene->nextSaveKey(), 1);
      withTile.assign(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
      return withTile.substr(without.size() - 1);   // from the occupied flag on
   };
   const std::string turret = cellBytes("qelGunTurret");
   const std::string test = cellBytes("qelTestTile");
   // occupied, type 2, class name, empty datablock name, then the tile's own stream.
   const size_t turretStream = 1 + 4 + 1 + std::strlen("qelGunTurret") + 1;
   const size_t testStream = 1 + 4 + 1 + std::strlen("qelTestTile") + 1;
   EXPECT_EQ(turret.substr(turretStream, 16), std::string("2DAT\1\0\0\0" "2DAT\1\0\0\0", 16));
   EXPECT_EQ(turret.find("2DPM"), turretStream + 16);
   EXPECT_EQ(test.find("2DPM"), testStream + 20);

   // Loaded back into another layer, the tiles are made again by class.
   const std::string file = mFolder / "actives.tl";
   eval(("qelTestTileLayer.saveTileLayer(\"" + file + "\");").c_str());
   qelTileLayer* copy = newLayer(1, 1, "Copy");
   EXPECT_TRUE(copy->loadTileLayer(file.c_str()));
   EXPECT_EQ(value("Copy.getTileType(0, 0);"), "active qelTestTile");
   EXPECT_EQ(tileMap->getActiveTileCount(), 3u);
}
