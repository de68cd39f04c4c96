// qelTileLayer.cpp -- tile layers: the grid and its cells, setting and clearing tiles, per-tile settings, pan and cursor.
#include "scene2d/tiles/qelTileLayer.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "scene2d/animation/qelAnimationController.h"
#include "scene2d/tiles/qelActiveTile.h"

#include <cstdio>
#include <utility>

// Keeps a layer's tiles in a flat array of cell pointers and manages their settings, collision
// bodies, pan and cursor. The three tile setters share one path: check the position and owning
// map, keep the old tile's settings, clear the cell, get a node, count it, place a new cell and
// reapply the settings. releaseCell undoes this by handing the node back to the map. For drawing,
// stepIntegrate records the pan at each tick and blendBetweenTicks mixes the last two records.
IMPLEMENT_CONOBJECT(qelTileLayer);

namespace
{
   bool setLayerFileField(void* object, const char* data)
   {
      static_cast<qelTileLayer*>(object)->applyLayerFile(data);
      return false;
   }
}

qelTileLayer::qelTileLayer()
   : mLayerFile(StringTable::insert(""))
{
   setSendCollisionAllowed(false);
}

qelTileLayer::~qelTileLayer()
{
   // onRemove clears the tiles but keeps the array, so the array is freed here, along with any
   // tiles a layer still holds.
   freeGrid();
   mTileIcons.release();
}

void qelTileLayer::initPersistFields()
{
   addFieldWithAccessors("LayerFile", TypeFilename, Offset(mLayerFile, qelTileLayer), &setLayerFileField,
                         &defaultProtectedGetFn);
   Parent::initPersistFields();
}

bool qelTileLayer::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // All pan records start equal, so the first blend does not slide in from an old position.
   mPreTickPan = mPostTickPan = mRenderPan = mPanPosition;
   // A file named before registration is loaded now, unless the layer already has a grid, which is
   // then left alone.
   if (mLayerFile[0] && !mTiles)
      applyLayerFile(mLayerFile);
   return true;
}

void qelTileLayer::onRemove()
{
   clearLayer();
   Parent::onRemove();
}

void qelTileLayer::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   // Cells are not copied one by one; the copy is given the same layer file to load.
   if (qelTileLayer* copy = dynamic_cast<qelTileLayer*>(object))
      copy->applyLayerFile(mLayerFile);
}

qelTileMap* qelTileLayer::getOwningMap() const
{
   qelTileMap* map = mTileMap;
   // The pointer alone is not enough, since setTileMap stores it without adding the layer to the
   // map's list.
   return map && map->indexOfLayer(this) >= 0 ? map : nullptr;
}

// ---- Grid ------------------------------------------------------------------------------------

bool qelTileLayer::getTileCell(U32 x, U32 y, cTileCell*& cell) const
{
   cell = nullptr;
   // The coordinates are unsigned, so a negative value passed in arrives as a huge one and fails
   // here. In a grid 10 cells wide, cell (3, 2) is entry 3 + 2 * 10 = 23.
   if (!mTiles || x >= mTileCountX || y >= mTileCountY)
      return false;
   cell = mTiles[x + y * mTileCountX];
   return true;
}

bool qelTileLayer::createLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY)
{
   // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and slip under the
   // limit.
   if (countX == 0 || countY == 0 || U64(countX) * countY > MaxCells)
   {
      Con::warnf("qelTileLayer::createLayer() - Invalid Tile Count [%u/%u]; at most %u tiles.", countX, countY,
                 MaxCells);
      return false;
   }
   // Written as a negated comparison so that NaN is refused as well.
   if (!(sizeX > 0.0f) || !(sizeY > 0.0f))
   {
      Con::warnf("qelTileLayer::createLayer() - Invalid Tile Size [%f/%f]", F64(sizeX), F64(sizeY));
      return false;
   }
   // The old grid goes only after every check has passed, so a refused call keeps it.
   freeGrid();
   // The trailing parentheses zero the array, which makes every cell start empty.
   mTiles = new cTileCell*[U64(countX) * countY]();
   mTileCountX = countX;
   mTileCountY = countY;
   mTileSize.set(sizeX, sizeY);
   return true;
}

void qelTileLayer::releaseCell(cTileCell* cell)
{
   if (!cell)
      return;
   // A cell is only occupied while its layer is listed by its map.
   if (qelTileMap* map = mTileMap)
      map->releaseNode(cell->node);
   delete cell->body;
   delete cell;
}

void qelTileLayer::freeGrid()
{
   // The tiles are released first, while the counts still give the length of the array.
   clearLayer();
   delete[] mTiles;
   mTiles = nullptr;
   mTileCountX = mTileCountY = 0;
}

void qelTileLayer::swapGrid(GridState& other)
{
   // Only pointers and values change hands, so node counts stay as they are, and a second swap
   // with the same state restores the layer. A further value set by a layer block has to be added
   // here too, or a failed load could not bring it back.
   std::swap(mTiles, other.tiles);
   std::swap(mTileCountX, other.countX);
   std::swap(mTileCountY, other.countY);
   std::swap(mTileSize, other.tileSize);
   std::swap(mWrapX, other.wrapX);
   std::swap(mWrapY, other.wrapY);
   std::swap(mPanPosition, other.pan);
   std::swap(mPreTickPan, other.preTickPan);
   std::swap(mPostTickPan, other.postTickPan);
   std::swap(mRenderPan, other.renderPan);
   std::swap(mAutoPan, other.autoPan);
}

void qelTileLayer::resizeLayer(U32 countX, U32 countY)
{
   if (countX == 0 || countY == 0)
   {
      Con::warnf("qelTileLayer::resizeLayer() - There must be at least a single tile in each axis!");
      return;
   }
   if (U64(countX) * countY > MaxCells)
   {
      Con::warnf("qelTileLayer::resizeLayer() - A grid of %u x %u tiles is too large; at most %u tiles.", countX,
                 countY, MaxCells);
      return;
   }
   // Without a grid, or with unchanged counts, there is nothing to move.
   if (!mTiles || (countX == mTileCountX && countY == mTileCountY))
      return;
   cTileCell** grid = new cTileCell*[U64(countX) * countY]();
   for (U32 y = 0; y < mTileCountY; y++)
      for (U32 x = 0; x < mTileCountX; x++)
      {
         // A kept cell stays at the same coordinates but moves in the array: going from 4 columns
         // to 2, cell (1, 2) moves from entry 9 to entry 5. Cells outside the new size are
         // released.
         cTileCell*& old = mTiles[x + y * mTileCountX];
         if (x < countX && y < countY)
            grid[x + y * countX] = old;
         else
            releaseCell(old);
         old = nullptr;
      }
   delete[] mTiles;
   mTiles = grid;
   mTileCountX = countX;
   mTileCountY = countY;
}

void qelTileLayer::clearTile(U32 x, U32 y)
{
   cTileCell* cell = nullptr;
   if (!getTileCell(x, y, cell) || !cell)
      return;
   // The entry is emptied before the release, so the grid holds no pointer to a cell that is being
   // freed while the map's releaseNode runs.
   mTiles[x + y * mTileCountX] = nullptr;
   releaseCell(cell);
}

void qelTileLayer::clearLayer()
{
   if (!mTiles)
      return;
   for (U64 i = 0, n = U64(mTileCountX) * mTileCountY; i < n; i++)
   {
      cTileCell* cell = mTiles[i];
      // As in clearTile, the entry is emptied before its cell is released. The array and its
      // counts stay, leaving a grid of empty cells.
      mTiles[i] = nullptr;
      releaseCell(cell);
   }
}

void qelTileLayer::resetLayer()
{
   if (!mTiles)
      return;
   for (U64 i = 0, n = U64(mTileCountX) * mTileCountY; i < n; i++)
      if (cTileCell* cell = mTiles[i])
      {
         // Besides this flag, only animation and active nodes are reset. Cells that share an
         // animation node share its controller, which is then reset once for each of them.
         cell->scriptActioned = false;
         if (cell->node->type == qelTileMap::AnimationNode)
            static_cast<qelTileMap::cAnimationTileNode*>(cell->node)->controller->resetTime();
         else if (cell->node->type == qelTileMap::ActiveNode)
            if (qelActiveTile* tile = static_cast<qelTileMap::cActiveTileNode*>(cell->node)->tile)
               tile->resetTile();
      }
}

void qelTileLayer::setTileSize(const Point2F& size)
{
   if (!(size.x > 0.0f) || !(size.y > 0.0f))
   {
      Con::warnf("qelTileLayer::setTileSize() - Invalid Tile Size [%f/%f]", F64(size.x), F64(size.y));
      return;
   }
   mTileSize = size;
   if (!mTiles)
      return;
   // Only bodies that already exist need the new size; those made later take it from mTileSize in
   // initialiseTileBody.
   for (U64 i = 0, n = U64(mTileCountX) * mTileCountY; i < n; i++)
      if (mTiles[i] && mTiles[i]->body)
         mTiles[i]->body->setSize(size);
}

// ---- Tiles ------------------------------------------------------------------------------------

qelTileLayer::cTileCell* qelTileLayer::occupiedCell(const char* method, U32 x, U32 y) const
{
   // The method name is passed in so that the warning names the call the user made. A null result
   // covers both a position outside the grid and an empty cell, and the caller need not warn
   // again.
   cTileCell* cell = nullptr;
   if (!getTileCell(x, y, cell))
   {
      Con::warnf("qelTileLayer::%s() - Invalid Tile Position! (%d, %d)", method, S32(x), S32(y));
      return nullptr;
   }
   if (!cell)
      Con::warnf("qelTileLayer::%s() - Empty Tile Position! (%d, %d)", method, S32(x), S32(y));
   return cell;
}

qelTileMap* qelTileLayer::mapForNewTile(const char* method, U32 x, U32 y) const
{
   // Only the position matters here; an empty cell is a valid place for a new tile, so the cell's
   // value is not tested.
   cTileCell* cell = nullptr;
   if (!getTileCell(x, y, cell))
   {
      Con::warnf("qelTileLayer::%s() - Invalid Tile Position! (%d, %d)", method, S32(x), S32(y));
      return nullptr;
   }
   qelTileMap* map = getOwningMap();
   if (!map)
      Con::warnf("qelTileLayer::%s() - Layer is not in a Tile Map!", method);
   return map;
}

void qelTileLayer::placeTile(U32 x, U32 y, qelTileMap::cRootTileNode* node)
{
   // The tile setters have cleared the position already, and clearing an empty one does nothing.
   // It keeps an occupied entry from being overwritten and its cell lost.
   clearTile(x, y);
   cTileCell* cell = new cTileCell();
   cell->x = x;
   cell->y = y;
   cell->script = cell->customData = StringTable::insert("");
   // The cell takes over the count its caller added to the node; releaseCell gives it back.
   cell->node = node;
   mTiles[x + y * mTileCountX] = cell;
}

void qelTileLayer::initialiseTileBody(qelPhysics& body, U32 x, U32 y) const
{
   char name[32];
   // Two 32-bit numbers need at most 11 characters each, so with the space and the terminator 24
   // of the 32 bytes are enough.
   std::snprintf(name, sizeof(name), "%d %d", S32(x), S32(y));
   // The layer is the owner the body asks for flips: it never flips.
   body.initialise(const_cast<qelTileLayer*>(this), name);
   body.setAutoMassInertia(false);
   body.setImmovable(true);
   body.setSize(mTileSize);
   body.setCollisionPolyPrimitive(4);
   body.setCollisionDetection(qelPhysics::DetectPolygon);
}

qelPhysics& qelTileLayer::tileBody(cTileCell& cell) const
{
   // The body is made once and then reused. The cell owns it, and releaseCell deletes it.
   if (!cell.body)
   {
      cell.body = new qelPhysics();
      initialiseTileBody(*cell.body, cell.x, cell.y);
   }
   return *cell.body;
}

void qelTileLayer::keepTile(U32 x, U32 y, KeptTile& kept) const
{
   cTileCell* cell = nullptr;
   // The result can be ignored, because the cell is null outside the grid too. The caller's kept
   // settings then stay at their defaults.
   getTileCell(x, y, cell);
   if (!cell)
      return;
   kept.flipX = cell->flipX;
   kept.flipY = cell->flipY;
   kept.collision = cell->collisionActive;
   kept.script = cell->script;
   kept.customData = cell->customData;
   // The polygon is kept only when collision is active, so one set on an inactive tile does not
   // survive a replacement. Reading it makes the body if there is none yet.
   if (kept.collision)
   {
      // The points are copied, not referenced, since clearing the tile deletes the body that holds
      // them.
      const qelPolygon& polygon = tileBody(*cell).getBasisPolygon();
      for (U32 i = 0; i < polygon.size(); i++)
         kept.polygon.pushBack(polygon[i]);
   }
}

void qelTileLayer::reapplyTile(U32 x, U32 y, const KeptTile& kept)
{
   // This must follow placeTile, because each of these setters refuses an empty cell.
   setTileFlip(x, y, kept.flipX, kept.flipY);
   setTileCollisionActive(x, y, kept.collision);
   // The strings are null when the cell was empty before, and an empty text takes their place.
   setTileScript(x, y, kept.script ? kept.script : "");
   setTileCustomData(x, y, kept.customData ? kept.customData : "");
   if (kept.collision && !kept.polygon.empty())
      setTileCollisionPolyCustom(x, y, kept.polygon.size(), kept.polygon.address());
}

bool qelTileLayer::setStaticTile(U32 x, U32 y, const char* imageMapName, U32 frame)
{
   qelTileMap* map = mapForNewTile("setStaticTile", x, y);
   if (!map)
      return false;
   KeptTile kept;
   // Settings are read before clearTile frees the old cell. The clearing comes before the
   // datablock checks, so a call that fails on the image map or frame leaves the cell empty.
   keepTile(x, y, kept);
   clearTile(x, y);
   qelImageMapDatablock* imageMap = nullptr;
   Sim::findObject(imageMapName ? imageMapName : "", imageMap);
   if (!qelBaseDatablock::isValidDatablock(imageMap))
   {
      Con::warnf("qelTileLayer::setStaticTile() - qelImageMapDatablock Datablock is invalid! (%s)%s",
                 imageMapName ? imageMapName : "", qelBaseDatablock::invalidDetail(imageMapName, imageMap).c_str());
      return false;
   }
   if (frame >= U32(imageMap->getFrameCount()))
   {
      Con::warnf("qelTileLayer::setStaticTile() - Invalid Frame selected for qelImageMapDatablock Datablock! (%s, %d)",
                 imageMapName, S32(frame));
      return false;
   }
   // Cells showing the same image map and frame share a node: ten such tiles placed this way add
   // ten to one reference count.
   qelTileMap::cStaticTileNode* node = map->findStaticNode(imageMap, frame);
   if (!node)
   {
      node = map->newStaticNode();
      node->imageMap.set(imageMap);
      node->frame = frame;
   }
   // Each cell stands for one count, which releaseCell later hands back through the map.
   node->referenceCount++;
   placeTile(x, y, node);
   reapplyTile(x, y, kept);
   return true;
}

bool qelTileLayer::setAnimatedTile(U32 x, U32 y, const char* animationName, bool ownController)
{
   qelTileMap* map = mapForNewTile("setAnimatedTile", x, y);
   if (!map)
      return false;
   KeptTile kept;
   keepTile(x, y, kept);
   clearTile(x, y);
   qelAnimationDatablock* animation = nullptr;
   Sim::findObject(animationName ? animationName : "", animation);
   if (!qelBaseDatablock::isValidDatablock(animation))
   {
      Con::warnf("qelTileLayer::setAnimatedTile() - Invalid qelAnimationDatablock datablock (%s)%s",
                 animationName ? animationName : "", qelBaseDatablock::invalidDetail(animationName, animation).c_str());
      return false;
   }
   // With ownController the search is skipped and the tile gets a new node, so its animation time
   // is its own; otherwise it joins a node the map already has for this animation.
   qelTileMap::cAnimationTileNode* node = ownController ? nullptr : map->findAnimationNode(animation);
   if (!node)
      node = map->newAnimationNode(animationName);
   node->referenceCount++;
   placeTile(x, y, node);
   reapplyTile(x, y, kept);
   return true;
}

S32 qelTileLayer::setActiveTile(U32 x, U32 y, const char* className, const char* datablockName)
{
   qelTileMap* map = mapForNewTile("setActiveTile", x, y);
   if (!map)
      return 0;
   KeptTile kept;
   // As with the other setters, the old tile is gone by the time creation is tried, so a failure
   // returns 0 and leaves an empty cell.
   keepTile(x, y, kept);
   clearTile(x, y);
   qelTileMap::cActiveTileNode* node = map->createActiveTileNode(className, datablockName);
   if (!node)
   {
      Con::warnf("qelTileLayer::setActiveTile() - Couldn't find create ActiveTile!");
      return 0;
   }
   node->referenceCount++;
   placeTile(x, y, node);
   reapplyTile(x, y, kept);
   return S32(node->tile->getId());
}

bool qelTileLayer::setTileScript(U32 x, U32 y, const char* script)
{
   cTileCell* cell = occupiedCell("setTileScript", x, y);
   if (!cell)
      return false;
   cell->script = StringTable::insert(script ? script : "", true);   // a value: its case is kept
   // A new script starts with the flag clear, just as after resetLayer.
   cell->scriptActioned = false;
   return true;
}

bool qelTileLayer::setTileCustomData(U32 x, U32 y, const char* data)
{
   cTileCell* cell = occupiedCell("setTileCustomData", x, y);
   if (!cell)
      return false;
   cell->customData = StringTable::insert(data ? data : "", true);
   return true;
}

bool qelTileLayer::setTileCollisionActive(U32 x, U32 y, bool active)
{
   cTileCell* cell = occupiedCell("setTileCollisionActive", x, y);
   if (!cell)
      return false;
   // Only the flag changes; no body is made until something asks tileBody for one.
   cell->collisionActive = active;
   return true;
}

bool qelTileLayer::setTileCollisionPolyPrimitive(U32 x, U32 y, U32 edges)
{
   cTileCell* cell = occupiedCell("setTileCollisionPolyPrimitive", x, y);
   if (!cell)
      return false;
   if (edges == 0)
   {
      Con::warnf("qelTileLayer::setTileCollisionPolyPrimitive() - Invalid Polygon Edge Count '%d' (>1).", S32(edges));
      return false;
   }
   if (edges > MaxPolygonPoints)
   {
      Con::warnf("qelTileLayer::setTileCollisionPolyPrimitive() - Cannot generate a %d edged collision polygon.  "
                 "Maximum is %d!",
                 S32(edges), S32(MaxPolygonPoints));
      return false;
   }
   // The edge count is checked before this call, so a refused count neither makes a body nor
   // changes an existing polygon.
   tileBody(*cell).setCollisionPolyPrimitive(edges);
   return true;
}

bool qelTileLayer::setTileCollisionPolyCustom(U32 x, U32 y, U32 count, const Point2F* points)
{
   cTileCell* cell = occupiedCell("setTileCollisionPolyCustom", x, y);
   if (!cell)
      return false;
   if (count == 0 || count > MaxPolygonPoints)
   {
      Con::warnf("qelTileLayer::setTileCollisionPolyCustom() - Cannot generate a %d edged collision polygon.  "
                 "Maximum is %d!",
                 S32(count), S32(MaxPolygonPoints));
      return false;
   }
   // All points are checked before the body is touched, so one bad point leaves the old polygon
   // whole. The negated range test refuses NaN as well.
   for (U32 i = 0; i < count; i++)
      if (!(points[i].x >= -1.0f && points[i].x <= 1.0f && points[i].y >= -1.0f && points[i].y <= 1.0f))
      {
         Con::warnf("qelTileLayer::setTileCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! "
                    "'(%f,%f)'",
                    F64(points[i].x), F64(points[i].y));
         return false;
      }
   tileBody(*cell).setCollisionPolyCustom(count, points);
   return true;
}

bool qelTileLayer::setTileCollisionScale(U32 x, U32 y, const Point2F& scale)
{
   cTileCell* cell = occupiedCell("setTileCollisionScale", x, y);
   if (!cell)
      return false;
   // Together with the next check this admits scales above 0 and up to 1 on each axis; NaN fails
   // here because the comparison is negated.
   if (!(scale.x > 0.0f) || !(scale.y > 0.0f))
   {
      Con::warnf("qelTileLayer::setTileCollisionScale() - Collision Scales must be greater than zero! '%f,%f'.",
                 F64(scale.x), F64(scale.y));
      return false;
   }
   if (scale.x > 1.0f || scale.y > 1.0f)
   {
      Con::warnf("qelTileLayer::setTileCollisionScale() - Collision Scales cannot be greater than one! '%f,%f'.",
                 F64(scale.x), F64(scale.y));
      return false;
   }
   tileBody(*cell).setCollisionPolyScale(scale);
   return true;
}

bool qelTileLayer::setTileFlip(U32 x, U32 y, bool flipX, bool flipY)
{
   cTileCell* cell = occupiedCell("setTileFlip", x, y);
   if (!cell)
      return false;
   cell->flipX = flipX;
   cell->flipY = flipY;
   return true;
}

// ---- Pan, cursor and icons --------------------------------------------------------------------

void qelTileLayer::setPanPosition(const Point2F& pan)
{
   mPanPosition = mPreTickPan = mPostTickPan = mRenderPan = pan;
}

void qelTileLayer::setAutoPanPolar(F32 degrees, F32 speed)
{
   const F32 radians = mathDegToRad(degrees);
   // At speed 5, 0 degrees gives (0, -5) and 90 degrees gives (5, 0), apart from rounding.
   mAutoPan.set(mathSin(radians) * speed, -mathCos(radians) * speed);
}

void qelTileLayer::setCursorIconActive(bool on, F32 blinkPeriod)
{
   mCursorIconActive = on;
   mCursorBlinkPeriod = blinkPeriod;
   // Blinking starts with the cursor shown and a full period to run, whatever its state was
   // before.
   mCursorBlinkOn = true;
   mCursorBlinkTime = blinkPeriod;
}

void qelTileLayer::setCursorPosition(S32 x, S32 y)
{
   mCursorX = x;
   mCursorY = y;
   // A moved cursor shows at once and stays on for a full period, so it is not lost from view
   // while it moves.
   mCursorBlinkOn = true;
   mCursorBlinkTime = mCursorBlinkPeriod;
}

void qelTileLayer::setTileIcons(const char* imageMapName)
{
   qelImageMapDatablock* map = nullptr;
   Sim::findObject(imageMapName ? imageMapName : "", map);
   if (!qelBaseDatablock::isValidDatablock(map))
   {
      Con::warnf("qelTileLayer::setTileIcons() - qelImageMapDatablock Datablock is invalid! (%s)%s",
                 imageMapName ? imageMapName : "", qelBaseDatablock::invalidDetail(imageMapName, map).c_str());
      return;
   }
   if (map->getFrameCount() < 2)
   {
      Con::warnf("qelTileLayer::setTileIcons() - Invalid Number of Frames available %d; require at least %d! (%s)",
                 map->getFrameCount(), 2, imageMapName);
      return;
   }
   // The icons are replaced only after both checks, so a refused call keeps the earlier ones.
   mTileIcons.set(map);
}

void qelTileLayer::stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   if (!mathIsZero(mAutoPan.x))
      mPanPosition.x += mAutoPan.x * elapsed;
   if (!mathIsZero(mAutoPan.y))
      mPanPosition.y += mAutoPan.y * elapsed;
   if (mCursorIconActive)
   {
      mCursorBlinkTime -= elapsed;
      // There is at most one flip per step, and time past the end of a period is dropped. With a
      // period of 0.25 and steps of 0.1 the cursor flips on every third step.
      if (mCursorBlinkTime <= 0.0f)
      {
         mCursorBlinkTime = mCursorBlinkPeriod;
         mCursorBlinkOn = !mCursorBlinkOn;
      }
   }
   // The old end of tick has to move to the start before the new pan overwrites it. Drawing then
   // begins from the earlier record until blendBetweenTicks is called.
   mPreTickPan = mPostTickPan;
   mPostTickPan = mPanPosition;
   mRenderPan = mPreTickPan;
   Parent::stepIntegrate(sceneTime, elapsed, stats);
}

void qelTileLayer::blendBetweenTicks(F32 fraction)
{
   // The fraction weights the earlier record: 1 gives the previous tick and 0 the latest. For a
   // pan going from 2 to 4, a fraction of 0.25 gives 2 * 0.25 + 4 * 0.75 = 3.5.
   mRenderPan = mPreTickPan * fraction + mPostTickPan * (1.0f - fraction);
   Parent::blendBetweenTicks(fraction);
}
