// qelTileLayerStream.cpp -- tile layer blocks and files: the "2DTL" block, layer save and load, the LayerFile field.
//
// The block "2DTL" follows the scene object's record (version 3 written;
// version 2 lacks the custom data):
//
//   | field                        | type                |
//   |------------------------------|---------------------|
//   | tile count X, Y              | U32, U32            |
//   | tile size X, Y               | F32, F32            |
//   | wrap X, Y                    | U8, U8              |
//   | pan position X, Y            | F32, F32            |
//   | auto-pan X, Y                | F32, F32            |
//   | cells, x outer, y inner      | see below           |
//
// Each cell: U8 occupied; when occupied S32 node type and by type
// 0: image map name, S32 frame; 1: animation name, U8 own controller;
// 2: class name, datablock name, the active tile's stream; then the body's
// "2DPM" block, (version 3) custom data, script, U8 script actioned,
// U8 collision active, U8 flip X, U8 flip Y.  Names are U8 length + bytes.
#include "scene2d/tiles/qelTileLayer.h"

#include "core/bitStream.h"
#include "core/stringTable.h"
#include "scene2d/animation/qelAnimationController.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/tiles/qelActiveTile.h"

namespace
{
   const char* const TileLayerClassName = "qelTileLayer";
   constexpr S32 TileLayerBlockId = qelBlockId("2DTL");
   const qelStreamVersionEntry<qelTileLayer> TileLayerVersions[] = {
      { 2, true, &qelTileLayer::loadVersion2, &qelTileLayer::saveVersion3 },
      { 3, false, &qelTileLayer::loadVersion3, &qelTileLayer::saveVersion3 },
   };

   bool readFlag(Stream& stream, bool& flag)
   {
      U8 value = 0;
      if (!stream.readU8(&value))
         return false;
      flag = value != 0;
      return true;
   }
}

bool qelTileLayer::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   if (saveKey == mSaveKey)
      return true;
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(TileLayerClassName, TileLayerBlockId, StreamVersion, TileLayerVersions,
                             *this, stream, saveKey, serialId);
}

bool qelTileLayer::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(TileLayerClassName, TileLayerBlockId, TileLayerVersions, *this, stream, context);
}

bool qelTileLayer::saveTileBody(const cTileCell& cell, Stream& stream, U32 saveKey, S32 serialId) const
{
   if (cell.body)
      return cell.body->saveStream(stream, saveKey, serialId);
   // A tile without a body writes the body it would have had.
   qelPhysics body;
   initialiseTileBody(body, cell.x, cell.y);
   return body.saveStream(stream, saveKey, serialId);
}

bool qelTileLayer::saveVersion3(qelTileLayer& layer, Stream& stream, U32 saveKey, S32 serialId)
{
   if (!(stream.writeU32(layer.mTileCountX) && stream.writeU32(layer.mTileCountY) &&
         qelWritePoint(stream, layer.mTileSize) && stream.writeU8(layer.mWrapX) && stream.writeU8(layer.mWrapY) &&
         qelWritePoint(stream, layer.mPanPosition) && qelWritePoint(stream, layer.mAutoPan)))
      return false;
   for (U32 x = 0; x < layer.mTileCountX; x++)
      for (U32 y = 0; y < layer.mTileCountY; y++)
      {
         cTileCell* cell = layer.mTiles[x + y * layer.mTileCountX];
         stream.writeU8(cell ? 1 : 0);
         if (!cell)
            continue;
         const qelTileMap::cRootTileNode* node = cell->node;
         if (!stream.writeS32(node->type))
            return false;
         bool written = true;
         if (node->type == qelTileMap::StaticNode)
         {
            const qelTileMap::cStaticTileNode* staticNode = static_cast<const qelTileMap::cStaticTileNode*>(node);
            // A map deleted meanwhile leaves an empty name, which loads as a refused tile.
            const qelImageMapDatablock* map = staticNode->imageMap.get();
            written = qelWriteShortString(stream, map && map->getName() ? map->getName() : "") &&
                      stream.writeS32(S32(staticNode->frame));
         }
         else if (node->type == qelTileMap::AnimationNode)
         {
            const qelAnimationController* controller =
               static_cast<const qelTileMap::cAnimationTileNode*>(node)->controller;
            const qelAnimationDatablock* animation = controller->getAnimation();
            written = qelWriteShortString(stream, animation && animation->getName() ? animation->getName() : "") &&
                      stream.writeU8(node->referenceCount <= 1);
         }
         else
         {
            qelActiveTile* tile = static_cast<const qelTileMap::cActiveTileNode*>(node)->tile;
            const qelActiveTileDatablock* datablock = tile ? tile->getDatablock() : nullptr;
            written = tile && qelWriteShortString(stream, tile->getClassName()) &&
                      qelWriteShortString(stream, datablock && datablock->getName() ? datablock->getName() : "") &&
                      tile->saveStream(stream, saveKey, serialId);
         }
         if (!written || !layer.saveTileBody(*cell, stream, saveKey, serialId) ||
             !qelWriteShortString(stream, cell->customData) || !qelWriteShortString(stream, cell->script) ||
             !stream.writeU8(cell->scriptActioned) || !stream.writeU8(cell->collisionActive) ||
             !stream.writeU8(cell->flipX) || !stream.writeU8(cell->flipY))
            return false;
      }
   return true;
}

bool qelTileLayer::loadVersion2(qelTileLayer& layer, Stream& stream, const qelStreamLoadContext&)
{
   return layer.loadVersion(stream, 2);
}

bool qelTileLayer::loadVersion3(qelTileLayer& layer, Stream& stream, const qelStreamLoadContext&)
{
   return layer.loadVersion(stream, 3);
}

bool qelTileLayer::loadVersion(Stream& stream, S32 version)
{
   U32 countX = 0, countY = 0;
   Point2F size, pan, autoPan;
   bool wrapX = false, wrapY = false;
   if (!(stream.readU32(&countX) && stream.readU32(&countY) && qelReadPoint(stream, size) && readFlag(stream, wrapX) &&
         readFlag(stream, wrapY) && qelReadPoint(stream, pan) && qelReadPoint(stream, autoPan)))
      return false;
   // Corrupt counts or sizes are refused here, before any grid is made.
   if (!createLayer(countX, countY, size.x, size.y))
      return false;
   setWrap(wrapX, wrapY);
   setPanPosition(pan);
   setAutoPan(autoPan);
   char name[Stream::StringBufferSize];
   char second[Stream::StringBufferSize];
   qelStreamLoadContext bodyContext;
   bodyContext.graph = mSceneGraph;
   for (U32 x = 0; x < countX; x++)
      for (U32 y = 0; y < countY; y++)
      {
         // A file that ends where a cell's flag should be is cut short, not
         // a layer with fewer tiles.
         bool occupied = false;
         if (!readFlag(stream, occupied))
            return false;
         if (!occupied)
            continue;
         S32 type = -1;
         if (!stream.readS32(&type))
            return false;
         if (type == qelTileMap::StaticNode)
         {
            S32 frame = 0;
            if (!qelReadShortString(stream, name) || !stream.readS32(&frame) || !setStaticTile(x, y, name, U32(frame)))
               return false;
         }
         else if (type == qelTileMap::AnimationNode)
         {
            bool own = false;
            if (!qelReadShortString(stream, name) || !readFlag(stream, own) || !setAnimatedTile(x, y, name, own))
               return false;
         }
         else if (type == qelTileMap::ActiveNode)
         {
            if (!qelReadShortString(stream, name) || !qelReadShortString(stream, second))
               return false;
            const S32 id = setActiveTile(x, y, name, second);
            qelActiveTile* tile = id ? dynamic_cast<qelActiveTile*>(Sim::findObjectById(SimObjectId(id))) : nullptr;
            if (!tile || !tile->loadStream(stream, bodyContext))
               return false;
         }
         else
         {
            Con::warnf("qelTileLayer::loadStream() - Unknown Tile Node Type %d at (%d, %d)!", type, S32(x), S32(y));
            return false;
         }
         cTileCell* cell = mTiles[x + y * countX];
         if (!tileBody(*cell).loadStream(stream, bodyContext))
            return false;
         if (version >= 3)
         {
            if (!qelReadShortString(stream, name))
               return false;
            cell->customData = StringTable::insert(name, true);   // a value: its case is kept
         }
         if (!qelReadShortString(stream, name) || !readFlag(stream, cell->scriptActioned) ||
             !readFlag(stream, cell->collisionActive) || !readFlag(stream, cell->flipX) || !readFlag(stream, cell->flipY))
            return false;
         cell->script = StringTable::insert(name, true);
      }
   return true;
}

// ---- Files ------------------------------------------------------------------------------------------

bool qelTileLayer::saveTileLayer(const char* fileName)
{
   qelTileMap* map = mTileMap;
   if (!map)
      return false;
   qelSceneGraph* graph = map->getSceneGraph();
   if (!graph)
   {
      Con::warnf("qelTileLayer::saveTileLayer() - Cannot Save without SceneGraph!");
      return false;
   }
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, fileName);
   // Object number 0, as in tile map files.
   if (!qelSaveFile(file, "qelTileMap::saveTileLayer() - Could not open File '%s' for Tile-Layer Save.",
                    "qelTileMap::saveTileLayer() - Could not Save to Stream '%s' for Tile-Layer Save.",
                    [&](Stream& stream) { return saveStream(stream, graph->nextSaveKey(), 0); }))
      return false;
   mLayerFile = StringTable::insert(file);
   callScript("onLayerSaved");
   return true;
}

bool qelTileLayer::loadTileLayer(const char* fileName)
{
   if (!getOwningMap())
   {
      Con::errorf("Cannot load tile layer! Layer not in a valid tile map.");
      return false;
   }
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, fileName);
   // The old tiles and settings stand aside while the file loads: a file
   // that is missing, cut short or damaged leaves the layer as it was.
   InfiniteBitStream keptRecord;
   const bool recordKept = keepRecord(keptRecord);
   GridState old;
   swapGrid(old);
   qelStreamLoadContext context;
   context.graph = mSceneGraph;
   context.keepLayerOrderKey = true;
   const bool loaded =
      qelLoadFile(file, "qelTileMap::loadTileLayer() - Could not Open File '%s' for Tile-Layer Load.",
                  "qelTileMap::loadTileLayer() - Could not Read from Stream '%s' for Tile-Layer Load.",
                  [&](Stream& stream) { return loadStream(stream, context); },
                  "qelTileMap::loadTileLayer() - '%s' %s; the tile layer is left as it was.");
   if (!loaded)
   {
      freeGrid();
      swapGrid(old);
      if (recordKept)
         restoreRecord(keptRecord);
      return false;
   }
   // The old grid's tiles go now, through this layer's map.
   swapGrid(old);
   freeGrid();
   swapGrid(old);
   resetLayer();
   mLayerFile = StringTable::insert(file);
   return true;
}

void qelTileLayer::applyLayerFile(const char* value)
{
   if (!value)
      value = "";
   if (value[0] == '-' && !value[1])
   {
      mLayerFile = StringTable::insert("");
      return;
   }
   // A layer made from script text gets its fields before it is registered:
   // the file is loaded when it is added (onAdd).
   if (!isProperlyAdded())
   {
      mLayerFile = StringTable::insert(value);
      return;
   }
   qelTileMap* map = nullptr;
   if (mSceneGraph && value[0])
      map = dynamic_cast<qelTileMap*>(mSceneGraph->getGlobalTileMap());
   if (!map)
      if (qelSceneGraph* last = qelSceneGraph::lastAddedSceneGraph())
         map = dynamic_cast<qelTileMap*>(last->getGlobalTileMap());
   if (!map)
   {
      mLayerFile = StringTable::insert(value);
      return;
   }
   // The old grid and its tiles go (through the map that holds them) first.
   freeGrid();
   createLayer(1, 1, 1.0f, 1.0f);
   if (getOwningMap() != map)
      map->addTileLayer(this);
   loadTileLayer(value);
}
