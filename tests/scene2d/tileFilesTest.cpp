// tileFilesTest.cpp -- tile layer and tile map blocks and files: layout, round trips, old versions and damaged input.
#include "tileTestSupport.h"

#include "core/bitStream.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "scene2d/animation/qelAnimationController.h"
#include "scene2d/qelStreamBlocks.h"

#include <fstream>
#include <iterator>

namespace
{
   // Offers two ways to the same data: saveLayer and loadLayer work on byte strings in memory,
   // which a test can cut or patch, while withFile and readFile go through script calls and real
   // files in the test folder.
   class TileFilesTest : public TileTest
   {
   protected:
      std::string saveLayer(qelTileLayer* layer)
      {
         // The string is built from the stream position as its length, since a record holds zero
         // bytes and can't be treated as a C string.
         InfiniteBitStream out;
         EXPECT_TRUE(layer->saveStream(out, scene->nextSaveKey(), 1));
         return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
      }
      bool loadLayer(qelTileLayer* layer, std::string bytes)
      {
         // The bytes come in by value, so the stream gets a writable pointer into a private copy
         // and the caller's record stays intact. An empty record, as the first truncation gives,
         // is passed as a null buffer of size 0.
         MemStream in(U32(bytes.size()), bytes.empty() ? nullptr : &bytes[0], true, false);
         qelStreamLoadContext context;
         context.graph = scene;
         context.keepLayerOrderKey = true;
         return layer->loadStream(in, context);
      }
      /// Offset of the "2DTL" head in a layer record.
      static size_t layerHead(const std::string& bytes) { return bytes.find("2DTL"); }
      std::string path(const std::string& name) { return mFolder / name; }
      /// A script call with a file argument: "<before>\"<folder>/<name>\"<after>".
      std::string withFile(const std::string& before, const std::string& name, const std::string& after = ");")
      {
         // The script's result comes back as text, so callers compare with "1" and "0" rather than
         // with a bool.
         return value(before + "\"" + path(name) + "\"" + after);
      }
      std::string readFile(const std::string& name)
      {
         std::ifstream in(mFolder / name, std::ios::binary);
         return std::string(std::istreambuf_iterator<char>(in), {});
      }

      /// A 2 x 2 layer with three tiles: a static one with script and data,
      /// two animated ones sharing a controller, plus flips and collision.
      qelTileLayer* filledLayer()
      {
         // Cell (0, 1) is left empty on purpose, so that saved blocks also contain an unoccupied
         // cell.
         qelTileLayer* layer = newLayer(2, 2);
         layer->setStaticTile(0, 0, "Cells", 5);
         layer->setTileScript(0, 0, "open door");
         layer->setTileCustomData(0, 0, "key=3");
         layer->setAnimatedTile(1, 0, "Walk", false);
         layer->setAnimatedTile(1, 1, "Walk", false);
         layer->setTileCollisionActive(1, 1, true);
         layer->setTileFlip(1, 1, false, true);
         layer->setWrap(true, false);
         layer->setPanPosition(Point2F(0.5f, -2.0f));
         layer->setAutoPan(Point2F(3.0f, 0.0f));
         // Set directly, as if the script had already run, so that a load or a reset has a flag to
         // clear.
         cell(layer, 0, 0)->scriptActioned = true;
         return layer;
      }
   };
}

TEST_F(TileFilesTest, LayerBlockWritesItsHeaderAndCellsColumnByColumn)
{
   const std::string bytes = saveLayer(filledLayer());
   const size_t head = layerHead(bytes);
   ASSERT_NE(head, std::string::npos);
   // Reading starts at the layer's own head, because the record has other data before it.
   MemStream in(U32(bytes.size() - head), const_cast<char*>(&bytes[head]), true, false);
   S32 id = 0, version = 0;
   U32 countX = 0, countY = 0;
   Point2F size, pan, autoPan;
   U8 wrapX = 0, wrapY = 0;
   // The order of these reads is the file layout. The chain stops at the first read that fails,
   // and the assertion then ends the test before any value is compared.
   ASSERT_TRUE(in.readS32(&id) && in.readS32(&version) && in.readU32(&countX) && in.readU32(&countY) &&
               qelReadPoint(in, size) && in.readU8(&wrapX) && in.readU8(&wrapY) && qelReadPoint(in, pan) &&
               qelReadPoint(in, autoPan));
   EXPECT_EQ(version, 3);
   EXPECT_EQ(countX, 2u);
   EXPECT_EQ(countY, 2u);
   EXPECT_EQ(size, Point2F(1.0f, 1.0f));
   EXPECT_EQ(wrapX, 1);
   EXPECT_EQ(wrapY, 0);
   EXPECT_EQ(pan, Point2F(0.5f, -2.0f));
   EXPECT_EQ(autoPan, Point2F(3.0f, 0.0f));
   // Cell (0, 0): occupied, static, "Cells", frame 5, then its body block.
   U8 occupied = 0;
   S32 type = -1, frame = -1;
   char name[256];
   ASSERT_TRUE(in.readU8(&occupied) && in.readS32(&type) && qelReadShortString(in, name) && in.readS32(&frame));
   EXPECT_EQ(occupied, 1);
   EXPECT_EQ(type, 0);
   EXPECT_STREQ(name, "Cells");
   EXPECT_EQ(frame, 5);
   // Column 0 has (0, 0) then the empty (0, 1): one empty-cell byte 0 sits between two bodies.
   const size_t firstBody = bytes.find("2DPM", head);
   // Each search starts four bytes on, past the tag just found; otherwise it would find the same
   // one again. Three occupied cells must give exactly three bodies.
   const size_t secondBody = bytes.find("2DPM", firstBody + 4);
   const size_t thirdBody = bytes.find("2DPM", secondBody + 4);
   EXPECT_NE(thirdBody, std::string::npos);
   EXPECT_EQ(bytes.find("2DPM", thirdBody + 4), std::string::npos);
   // Shared animations write "own controller" false.
   const size_t walk = bytes.find("Walk");
   ASSERT_NE(walk, std::string::npos);
   // "Walk" has four letters, so the byte at offset 4 after its start is the flag that follows the
   // name.
   EXPECT_EQ(bytes[walk + 4], 0);
}

TEST_F(TileFilesTest, LayerFilesRoundTripAndResetScripts)
{
   // A tile's script and data are values: they keep their case, even where
   // the engine knows a name of other case.
   StringTable::insert("onAdd");
   // Both names must be in the table before the tiles get their texts; put in later, they could
   // not show whether an existing entry replaces the spelling of a new one.
   StringTable::insert("onRemove");
   qelTileLayer* layer = filledLayer();
   layer->setTileScript(1, 1, "ONADD");
   layer->setTileCustomData(1, 1, "OnRemove");
   EXPECT_EQ(value("Layer.getTileScript(1, 1);"), "ONADD");
   EXPECT_EQ(value("Layer.getTileCustomData(1, 1);"), "OnRemove");
   EXPECT_EQ(withFile("Layer.saveTileLayer(", "layer.tl"), "1");
   EXPECT_NE(value("Layer.LayerFile;").find("layer.tl"), std::string::npos);
   const std::string saved = readFile("layer.tl");

   // The copy starts as 1 x 1, so the column count of 2 below can only come from the file.
   qelTileLayer* copy = newLayer(1, 1, "Copy");
   EXPECT_EQ(withFile("Copy.loadTileLayer(", "layer.tl"), "1");
   EXPECT_EQ(copy->getTileCountX(), 2u);
   EXPECT_TRUE(copy->getWrapX());
   EXPECT_EQ(copy->getPanPosition(), Point2F(0.5f, -2.0f));
   EXPECT_EQ(value("Copy.getTileType(0, 0);"), "static Cells 5");
   EXPECT_EQ(value("Copy.getTileCustomData(0, 0);"), "key=3");
   EXPECT_EQ(value("Copy.getTileScript(0, 0);"), "open door");
   EXPECT_EQ(value("Copy.getTileScript(1, 1);"), "ONADD");
   EXPECT_EQ(value("Copy.getTileCustomData(1, 1);"), "OnRemove");
   EXPECT_EQ(value("Copy.getTileScriptActioned(0, 0);"), "0");   // the load resets the layer
   EXPECT_EQ(value("Copy.getTileFlip(1, 1);"), "0 1");
   EXPECT_TRUE(cell(copy, 1, 1)->collisionActive);
   // Comparing the node pointers proves the sharing; two separate controllers playing the same
   // animation would give the same script output.
   EXPECT_EQ(cell(copy, 1, 0)->node, cell(copy, 1, 1)->node);   // still one shared controller
   EXPECT_EQ(cell(copy, 0, 1), nullptr);

   // Once both are reset, the copy writes the original's bytes (the records differ only in the object ids).
   eval("Layer.resetLayer();");
   // The reset is needed because the copy lost its script flag in the load while the original
   // still had it set, and that flag would make the blocks differ.
   EXPECT_EQ(withFile("Layer.saveTileLayer(", "layer.tl"), "1");
   EXPECT_EQ(withFile("Copy.saveTileLayer(", "copy.tl"), "1");
   const std::string original = readFile("layer.tl");
   const std::string again = readFile("copy.tl");
   EXPECT_EQ(original.substr(layerHead(original)), again.substr(layerHead(again)));
}

TEST_F(TileFilesTest, TileMapFilesCarryEveryLayer)
{
   filledLayer();
   newLayer(3, 1, "Strip")->setStaticTile(2, 0, "Cells", 7);
   EXPECT_EQ(withFile("Scene.getGlobalTileMap().saveTileMap(", "level.tm"), "1");
   // The map still holds both layers when it loads its own file, so a count of 2 shows that they
   // are replaced and not added to.
   EXPECT_EQ(withFile("Scene.getGlobalTileMap().loadTileMap(", "level.tm"), "1");
   ASSERT_EQ(tileMap->getTileLayerCount(), 2u);
   EXPECT_EQ(value("getWord(Scene.getGlobalTileMap().getTileLayer(1).getTileType(2, 0), 2);"), "7");
   // The three nodes are frame 5, the controller shared by two cells, and frame 7 of the strip.
   EXPECT_EQ(tileMap->getNodeCount(), 3u);

   eval("Scene.getGlobalTileMap().deleteAllLayers();");
   EXPECT_EQ(withFile("Scene.getGlobalTileMap().saveTileMap(", "empty.tm"), "0");
   EXPECT_TRUE(printed("qelTileMap::saveTileMap() - Cannot Save without at least a single Tile Layer!"));
   // The save must be refused before the file is opened, or an empty file would be left behind.
   EXPECT_FALSE(std::filesystem::exists(mFolder / "empty.tm"));
   eval(("datablock qelSceneObjectDatablock(LevelData) { tilemapFile = \"" + path("missing.tm") + "\"; };").c_str());
   EXPECT_EQ(value("Scene.getGlobalTileMap().loadTileMapDataBlock(LevelData);"), "0");
   EXPECT_TRUE(printed("qelTileMap::loadTileMap() - Could not Open File"));
}

TEST_F(TileFilesTest, FilesBeginWithObjectNumberZeroAndOnesWithOneStillLoad)
{
   filledLayer();
   struct Case
   {
      const char* save;
      const char* load;
      const char* file;
   };
   const Case cases[] = {
      {"Layer.saveTileLayer(", "Layer.loadTileLayer(", "layer.tl"},
      {"Scene.getGlobalTileMap().saveTileMap(", "Scene.getGlobalTileMap().loadTileMap(", "level.tm"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.file);
      ASSERT_EQ(withFile(c.save, c.file), "1");
      std::string bytes = readFile(c.file);
      // The length 8 is given because the text begins with zero bytes. The literal is split in two
      // because "\0" directly followed by "2" would be read as the single octal escape "\02".
      EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\0" "2DSO", 8));
      // Earlier files hold the object number 1 there.
      bytes[0] = 1;
      // The stream is a temporary, so it is closed at the end of this statement and the file is
      // complete before the load below.
      std::ofstream(mFolder / c.file, std::ios::binary) << bytes;
      EXPECT_EQ(withFile(c.load, c.file), "1");
      EXPECT_EQ(value("Scene.getGlobalTileMap().getTileLayer(0).getTileType(0, 0);"), "static Cells 5");
   }
}

TEST_F(TileFilesTest, OldVersionsLoadAndDamagedBlocksFailCleanly)
{
   qelTileLayer* layer = filledLayer();
   const std::string good = saveLayer(layer);
   const size_t head = layerHead(good);
   qelTileLayer* target = newLayer(1, 1, "Target");

   // Version 2 has no custom data: a 1 x 1 layer whose only cell ends in
   // custom data "" (one zero byte), script "S", then four flags.
   {
      qelTileLayer* single = newLayer(1, 1, "Single");
      single->setStaticTile(0, 0, "Cells", 4);
      single->setTileScript(0, 0, "S");
      std::string v2 = saveLayer(single);
      // The version follows the four-byte head, so offset 4 is its lowest byte.
      v2[layerHead(v2) + 4] = 2;
      // Counted from the end: four flags, two bytes for the script "S" (length and letter) and one
      // for the empty custom data make 7. The check guards the erase below against a changed cell
      // layout.
      ASSERT_EQ(v2[v2.size() - 7], 0);
      v2.erase(v2.size() - 7, 1);
      Con::setVariable("$pref::QEL::warnFileDeprecated", "1");
      EXPECT_TRUE(loadLayer(target, v2));
      EXPECT_TRUE(printed("qelTileLayer::loadStream() - Loading Deprecated Version 2! (Save as higher version!)"));
      EXPECT_STREQ(cell(target, 0, 0)->script, "S");
      EXPECT_STREQ(cell(target, 0, 0)->customData, "");
   }
   // Damaged input: every truncation fails without a crash (a file that
   // ends where an occupied flag should be is cut short too), an unknown
   // node type names itself.
   for (size_t cut = 0; cut < good.size(); cut++)
      EXPECT_FALSE(loadLayer(target, good.substr(0, cut))) << cut;
   std::string badType = good;
   // The sum walks the header: head and version 8, counts 8, tile size 8, wrap flags 2, pan 8,
   // auto pan 8, then the occupied flag 1. Offset 43 is thus the low byte of the first cell's
   // type.
   const size_t typeAt = head + 8 + 8 + 8 + 2 + 8 + 8 + 1;
   badType[typeAt] = 9;
   capture.clear();
   EXPECT_FALSE(loadLayer(target, badType));
   EXPECT_TRUE(printed("Unknown Tile Node Type 9"));
   // The eight bytes after the version are both tile counts, so each becomes 0xffffffff and must
   // be refused before a grid of that size is made.
   std::string hugeCounts = good;
   for (int i = 0; i < 8; i++)
      hugeCounts[head + 8 + size_t(i)] = char(0xff);
   EXPECT_FALSE(loadLayer(target, hugeCounts));
   EXPECT_TRUE(printed("qelTileLayer::createLayer() - Invalid Tile Count"));
   std::string badId = good;
   badId[head] = 'X';
   EXPECT_FALSE(loadLayer(target, badId));
   EXPECT_TRUE(printed("qelTileLayer::loadStream() - Invalid Stream Header ID!"));
}

TEST_F(TileFilesTest, LayerFileFieldLoadsThroughTheSceneMapAndReleasesOldTiles)
{
   filledLayer();
   EXPECT_EQ(withFile("Layer.saveTileLayer(", "layer.tl"), "1");
   qelTileLayer* other = newLayer(2, 1, "Other");
   other->setStaticTile(0, 0, "Cells", 6);
   // Three nodes at this point: frame 5, the shared controller and frame 6.
   const U32 nodes = tileMap->getNodeCount();
   eval(("Other.LayerFile = \"" + path("layer.tl") + "\";").c_str());
   EXPECT_EQ(other->getTileCountX(), 2u);
   EXPECT_EQ(other->getTileCountY(), 2u);
   EXPECT_EQ(tileMap->getNodeCount(), nodes - 1);   // frame 6 released; frame 5 and the controller shared
   EXPECT_EQ(value("Other.getTileType(0, 0);"), "static Cells 5");
   // A dash empties the field only; the tiles loaded before stay, as the column count shows.
   eval("Other.LayerFile = \"-\";");
   EXPECT_EQ(value("Other.LayerFile;"), "");
   EXPECT_EQ(other->getTileCountX(), 2u);

   // A layer made from script text loads its file once it is registered.
   eval(("new qelTileLayer(Fresh) { scenegraph = Scene; LayerFile = \"" + path("layer.tl") + "\"; };").c_str());
   EXPECT_EQ(value("Fresh.getTileType(0, 0);"), "static Cells 5");
   // Layer, Other and Fresh: a layer made from script text joins the scene's global map as well.
   EXPECT_EQ(value("Scene.getGlobalTileMap().getTileLayerCount();"), "3");
}

TEST_F(TileFilesTest, SceneFilesCarryTheTileMapWithItsLayers)
{
   filledLayer();
   const std::string file = path("level.scn");
   ASSERT_TRUE(scene->saveScene(file.c_str()));
   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   ASSERT_TRUE(other->loadScene(file.c_str()));
   qelTileMap* loaded = dynamic_cast<qelTileMap*>(other->getGlobalTileMap());
   ASSERT_NE(loaded, nullptr);
   // Layers travel inside their map's record only, never as records of their own.
   U32 layers = 0;
   // The scene's own list and the lists of its maps are counted separately. A layer saved both
   // inside its map and as a record of its own would show up as a second one.
   for (U32 i = 0; i < other->getSceneObjectCount(); i++)
      if (dynamic_cast<qelTileLayer*>(other->getSceneObjectByIndex(i)))
         layers++;
   U32 withLayers = 0;
   for (U32 i = 0; i < other->getSceneObjectCount(); i++)
      if (qelTileMap* map = dynamic_cast<qelTileMap*>(other->getSceneObjectByIndex(i)))
         withLayers += map->getTileLayerCount();
   EXPECT_EQ(withLayers, 1u);
   EXPECT_EQ(layers, 1u);
   eval("Other.delete();");
}

TEST_F(TileFilesTest, TilesThatNeverNeededABodySaveTheBodyTheyWouldHave)
{
   // A tile gets its collision body only when something needs it; the file
   // must not tell the difference, whatever the layer went through first.
   qelTileLayer* layer = newLayer(3, 2);
   for (U32 x = 0; x < 3; x++)
      for (U32 y = 0; y < 2; y++)
         ASSERT_TRUE(layer->setStaticTile(x, y, "Cells", x + y));
   // The size is set once before any collision is touched and once after, so tiles with a body and
   // tiles without one must both end up at 4 x 1.
   layer->setTileSize(Point2F(2.0f, 3.0f));
   const Point2F triangle[3] = { Point2F(-1, -1), Point2F(1, -1), Point2F(0, 1) };
   ASSERT_TRUE(layer->setTileCollisionActive(1, 0, true));
   ASSERT_TRUE(layer->setTileCollisionPolyCustom(1, 0, 3, triangle));
   ASSERT_TRUE(layer->setTileCollisionScale(2, 1, Point2F(0.5f, 0.25f)));
   layer->setTileSize(Point2F(4.0f, 1.0f));
   // Saved before tileBody is called below, while four of the six tiles still have no body.
   const std::string lazy = saveLayer(layer);

   U32 made = 0;
   for (U32 x = 0; x < 3; x++)
      for (U32 y = 0; y < 2; y++)
      {
         qelTileLayer::cTileCell* c = cell(layer, x, y);
         // This has to be read before tileBody, which makes the body if there is none. Because the
         // save came earlier, the count also shows that saving creates no bodies.
         made += c->body ? 0 : 1;
         const qelPhysics& body = layer->tileBody(*c);
         EXPECT_EQ(body.getReferenceName(), std::to_string(x) + " " + std::to_string(y));
         EXPECT_EQ(body.getSize(), Point2F(4.0f, 1.0f));
      }
   EXPECT_EQ(made, 4u);   // all but the two whose collision was set
   EXPECT_EQ(saveLayer(layer), lazy);
   EXPECT_EQ(value("Layer.getTileCollision(0, 1);"),
             "0 1.000000 1.000000 4 -1.000000 -1.000000 1.000000 -1.000000 1.000000 1.000000 -1.000000 1.000000 ");

   // Loaded back, the tiles read the same.
   qelTileLayer* copy = newLayer(1, 1, "Copy");
   ASSERT_TRUE(loadLayer(copy, lazy));
   // The offset found in the first record is used for both, so this relies on the data before the
   // head having the same length in each.
   EXPECT_EQ(saveLayer(copy).substr(layerHead(lazy)), lazy.substr(layerHead(lazy)));
}

TEST_F(TileFilesTest, FailedLoadsLeaveTheMapAndTheLayerAsTheyWere)
{
   // The level as an editor keeps it: two layers, saved, then moved on.
   qelTileLayer* layer = filledLayer();
   newLayer(3, 1, "Strip")->setStaticTile(2, 0, "Cells", 7);
   ASSERT_EQ(withFile("Scene.getGlobalTileMap().saveTileMap(", "level.tm"), "1");
   ASSERT_EQ(withFile("Layer.saveTileLayer(", "layer.tl"), "1");
   const std::string level = readFile("level.tm");
   const std::string single = readFile("layer.tl");
   // Everything changed from here on differs from the saved files, so a load that fails after
   // applying only a part would bring back an old value and be noticed.
   tileMap->setPosition(Point2F(5.0f, 6.0f));
   layer->setPosition(Point2F(-3.0f, 4.0f));
   layer->setPanPosition(Point2F(1.5f, 0.0f));
   layer->setStaticTile(0, 1, "Cells", 3);
   // The object ids are kept to show that a failed load leaves the very same layers in place, not
   // equal ones made anew; the layer pointer used in the checks depends on that too.
   const std::string layerIds = value("Scene.getGlobalTileMap().getTileLayer(0) SPC "
                                      "Scene.getGlobalTileMap().getTileLayer(1);");
   const U32 nodes = tileMap->getNodeCount();
   auto expectUnchanged = [&]() {
      EXPECT_EQ(value("Scene.getGlobalTileMap().getTileLayer(0) SPC Scene.getGlobalTileMap().getTileLayer(1);"),
                layerIds);
      EXPECT_EQ(tileMap->getTileLayerCount(), 2u);
      EXPECT_EQ(tileMap->getNodeCount(), nodes);
      EXPECT_EQ(tileMap->getPosition(), Point2F(5.0f, 6.0f));
      EXPECT_EQ(layer->getPosition(), Point2F(-3.0f, 4.0f));
      EXPECT_EQ(layer->getPanPosition(), Point2F(1.5f, 0.0f));
      EXPECT_EQ(layer->getTileCountX(), 2u);
      EXPECT_EQ(value("Layer.getTileType(0, 0) @ \"|\" @ Layer.getTileType(0, 1) @ \"|\" @ Layer.getTileType(1, 1);"),
                "static Cells 5|static Cells 3|animated Walk");
      EXPECT_EQ(value("Layer.getTileScript(0, 0);"), "open door");
      EXPECT_EQ(value("Strip.getTileType(2, 0);"), "static Cells 7");
   };

   // The seed is fixed, so the noise is the same in every run. The unsigned product wraps round on
   // overflow, and each byte is taken from bits 16 to 23.
   std::string noise(5000, '\0');
   U32 seed = 12345;
   for (char& c : noise)
      c = char((seed = seed * 1103515245u + 12345u) >> 16);
   struct Case
   {
      const char* file;
      std::string bytes;   ///< empty: no file at all
      std::string says;
   };
   // The files cut in half check that damage in the middle is caught, and the one that lacks just
   // its last byte checks that nothing is applied before the whole file has been read.
   const Case cases[] = {
      { "missing.tm", "", "Could not Open File" },
      { "noise.tm", noise, "holds a value out of range before byte" },
      { "half.tm", level.substr(0, level.size() / 2),
        "is cut short at byte " + std::to_string(level.size() / 2) },
      { "late.tm", level.substr(0, level.size() - 1), "is cut short at byte" },
      { "half.tl", single.substr(0, single.size() / 2), "is cut short at byte" },
      { "noise.tl", noise, "holds a value out of range before byte" },
   };
   for (const Case& c : cases)
      if (!c.bytes.empty())
         std::ofstream(mFolder / c.file, std::ios::binary) << c.bytes;
   ResourceManager::get()->addResPath(mFolder.path().c_str());
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.file);
      // Several cases expect the same words, so without this a message from an earlier case could
      // satisfy a later one.
      capture.clear();
      const bool isLayerFile = std::string(c.file).find(".tl") != std::string::npos;
      EXPECT_EQ(withFile(isLayerFile ? "Layer.loadTileLayer(" : "Scene.getGlobalTileMap().loadTileMap(", c.file),
                "0");
      EXPECT_TRUE(printed(c.says));
      if (!c.bytes.empty())
      {
         EXPECT_TRUE(printed(isLayerFile ? "; the tile layer is left as it was." : "; the tile map is left as it was."));
      }
      // Checked after each case, so that a change is reported under the file that caused it.
      expectUnchanged();
   }
   // Good files still replace everything.
   EXPECT_EQ(withFile("Layer.loadTileLayer(", "layer.tl"), "1");
   // This cell was empty when the file was saved, so the frame 3 set afterwards must be gone.
   EXPECT_EQ(value("Layer.getTileType(0, 1);"), "");
   EXPECT_EQ(layer->getPanPosition(), Point2F(0.5f, -2.0f));
   // The map is loaded last because it replaces its layers; the layer pointer is not used after
   // this.
   EXPECT_EQ(withFile("Scene.getGlobalTileMap().loadTileMap(", "level.tm"), "1");
   EXPECT_EQ(tileMap->getTileLayerCount(), 2u);
   EXPECT_EQ(tileMap->getNodeCount(), 3u);
   // The position saved before the map was moved to (5, 6).
   EXPECT_EQ(tileMap->getPosition(), Point2F(0.0f, 0.0f));
}
