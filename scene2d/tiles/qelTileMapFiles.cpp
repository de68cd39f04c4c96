// qelTileMapFiles.cpp -- tile map blocks and files: the "2DTM" block with its layers, tile map save and load.
#include "scene2d/qelTileMap.h"

#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObjectDatablock.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/tiles/qelTileLayer.h"

namespace
{
   const char* const TileMapClassName = "qelTileMap";
   constexpr S32 TileMapBlockId = qelBlockId("2DTM");
   // Version 2 is the one version this table accepts, and it supplies both the reader and the
   // writer. A new block layout needs its own entry here, and StreamVersion selects which one is
   // written.
   const qelStreamVersionEntry<qelTileMap> TileMapVersions[] = {
      { 2, false, &qelTileMap::loadVersion2, &qelTileMap::saveVersion2 },
   };
}

bool qelTileMap::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // A map already written under this key is not written again and counts as success. Each
   // separate save therefore needs a fresh key; reusing one would produce no data.
   if (saveKey == mSaveKey)
      return true;
   // Marked before anything is written, so reaching this map again during the same save ends at
   // the test above.
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(TileMapClassName, TileMapBlockId, StreamVersion, TileMapVersions, *this, stream, saveKey,
                             serialId);
}

bool qelTileMap::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   // The parent's record comes first and the "2DTM" block second, matching the order in
   // saveStream; the stream has no other way to line them up.
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(TileMapClassName, TileMapBlockId, TileMapVersions, *this, stream, context);
}

bool qelTileMap::saveVersion2(qelTileMap& map, Stream& stream, U32 saveKey, S32 serialId)
{
   if (!stream.writeS32(S32(map.mLayers.size())))
      return false;
   // Layers are written in list order, and loading adopts them in that same order. They receive
   // the map's own save key, which each layer checks against its own last key.
   for (U32 i = 0; i < map.mLayers.size(); i++)
      if (!map.mLayers[i]->saveStream(stream, saveKey, serialId))
         return false;
   return true;
}

bool qelTileMap::loadVersion2(qelTileMap& map, Stream& stream, const qelStreamLoadContext& context)
{
   S32 count = 0;
   if (!stream.readS32(&count))
      return false;
   for (S32 i = 0; i < count; i++)
   {
      // A corrupt count runs out of stream at the first missing layer.
      qelTileLayer* layer = new qelTileLayer();
      // The layer knows its map and is marked as a child before it is registered, so both are in
      // place when registration runs its add handling.
      layer->setTileMap(&map);
      layer->setIsChild(true);
      if (!layer->registerObject())
      {
         // An unregistered layer is not yet in the map's list, so it has to be deleted here.
         delete layer;
         return false;
      }
      // Adopted before its data is read: if the read fails, the partly loaded layer is in the
      // map's list, and loadTileMap deletes it along with the others.
      map.adoptLayer(layer);
      if (!layer->loadStream(stream, context))
         return false;
   }
   return true;
}

bool qelTileMap::saveTileMap(const char* fileName)
{
   if (mLayers.empty())
   {
      Con::warnf("qelTileMap::saveTileMap() - Cannot Save without at least a single Tile Layer!");
      return false;
   }
   if (!mSceneGraph)
   {
      Con::warnf("qelTileMap::saveTileMap() - Cannot Save without SceneGraph!");
      return false;
   }
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, fileName);
   // The file holds this map alone, as object number 0 (files that hold 1
   // load the same: the number only matters to mounts inside scene files).
   return qelSaveFile(file, "qelTileMap::saveTileMap() - Could not open File '%s' for TileMap Save.",
                      "qelTileMap::saveTileMap() - Could not Save to Stream '%s' for TileMap Save.",
                      [this](Stream& stream) { return saveStream(stream, mSceneGraph->nextSaveKey(), 0); });
}

bool qelTileMap::loadTileMap(const char* fileName)
{
   if (!mSceneGraph)
   {
      Con::warnf("qelTileMap::loadTileMap() - Cannot Load without SceneGraph!");
      return false;
   }
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, fileName);
   // The old layers stand aside (out of the list, their tiles still counted
   // on the shared nodes) while the file loads: a file that is missing, cut
   // short or damaged leaves the map as it was.
   InfiniteBitStream keptRecord;
   // Taken before the load, because reading the file overwrites the map's own scene object record
   // as well as its layers.
   const bool recordKept = keepRecord(keptRecord);
   Vector<qelTileLayer*> oldLayers = mLayers;
   mLayers.clear();
   qelStreamLoadContext context;
   context.graph = mSceneGraph;
   context.keepLayerOrderKey = true;
   const bool loaded = qelLoadFile(file, "qelTileMap::loadTileMap() - Could not Open File '%s' for TileMap Load.",
                                   "qelTileMap::loadTileMap() - Could not Read from Stream '%s' for TileMap Load.",
                                   [&](Stream& stream) { return loadStream(stream, context); },
                                   "qelTileMap::loadTileMap() - '%s' %s; the tile map is left as it was.");
   // After a good load the old layers go; after a failed one, those read so far. If two layers
   // stood aside and the file breaks off in its third, mLayers holds three new ones to delete.
   // This is a reference, so mLayers must not get the old list back until deleteLayers is done, or
   // the old layers would be the ones deleted.
   Vector<qelTileLayer*>& unwanted = loaded ? oldLayers : mLayers;
   deleteLayers(unwanted);
   if (!loaded)
   {
      mLayers = oldLayers;
      if (recordKept)
         restoreRecord(keptRecord);
      return false;
   }
   for (U32 i = 0; i < mLayers.size(); i++)
   {
      qelTileLayer* layer = mLayers[i];
      // Runs only once the whole file has loaded. Whatever states the layers came in with, they
      // end up reset, enabled, visible and open to field changes.
      layer->resetLayer();
      layer->setEnabled(true);
      layer->setVisible(true);
      layer->setModStaticFields(true);
      layer->setModDynamicFields(true);
   }
   setLifetime(0.0f);
   return true;
}

bool qelTileMap::loadTileMapDataBlock(const char* name)
{
   if (!mSceneGraph)
   {
      Con::warnf("qelTileMap::loadTileMapDataBlock() - Cannot process without SceneGraph!");
      return false;
   }
   char expanded[1024];
   qelSceneObjectDatablock* datablock = nullptr;
   // `datablock` starts as null and is checked afterwards, so a name that finds nothing ends in
   // the warning. A null name is searched for as an empty one.
   Sim::findObject(qelExpandFileName(expanded, name ? name : ""), datablock);
   if (!qelBaseDatablock::isValidDatablock(datablock))
   {
      Con::warnf("qelTileMap::loadTileMapDataBlock() - Couldn't find TileMap datablock (%s)", name ? name : "");
      return false;
   }
   // Set before the load, so the map already refers to this datablock while the file is read, and
   // keeps it whatever loadTileMap returns.
   mConfigDatablock = datablock;
   // The datablock supplies only the file name, from its tilemapFile field; loadTileMap does the
   // path expansion and the restoring on failure.
   return loadTileMap(datablock->getDataField(StringTable::insert("tilemapFile"), nullptr));
}
