// qelTileLayer.h -- a scene object showing a grid of tiles over its area: cells, their flags, scripts and bodies, pan and wrap.
#pragma once

#include "scene2d/qelSceneObject.h"
#include "scene2d/qelTileMap.h"
#include "scene2d/tiles/qelTileGrid.h"

/// A layer's grid holds countX * countY cell pointers, cell (x, y) at
/// x + y * countX; a null entry is an empty cell.  Occupied cells exist only
/// while the layer is in its map's layer list (the map keeps the nodes they
/// show): a layer that belongs to no map, or was removed from it, refuses
/// new tiles.  Grids are limited to MaxCells cells and cell sizes are always
/// above 0, so no count overflows and nothing divides by zero.
///
/// Its block "2DTL" (versions 2, deprecated, and 3) follows the scene
/// object's record; see qelTileLayerStream.cpp for the layout.
class qelTileLayer : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelTileLayer);
   static void initPersistFields();

   static constexpr U32 MaxCells = 1u << 24;
   static constexpr U32 MaxPolygonPoints = 64;

   /// One occupied cell.  Its collision body (reference name "x y", where
   /// the tile was placed) is made when something first needs it: a
   /// collision, a polygon or scale set, a read of its polygon, a load; most
   /// tiles never collide and never get one.
   struct cTileCell
   {
      U32 lastPositionedTick = 0;
      U32 x = 0, y = 0;   ///< where the tile was placed
      qelTileMap::cRootTileNode* node = nullptr;
      qelPhysics* body = nullptr;   ///< null until tileBody
      bool collisionActive = false;
      bool flipX = false;
      bool flipY = false;
      bool scriptActioned = false;
      StringTableEntry script;
      StringTableEntry customData;
   };

   qelTileLayer();
   ~qelTileLayer() override;
   bool onAdd() override;
   void onRemove() override;
   void copyTo(SimObject* object) override;
   /// A layer cannot be flipped.
   void setFlip(bool, bool) override {}

   // ---- Map -------------------------------------------------------------------------------
   qelTileMap* getTileMap() const { return mTileMap; }
   void setTileMap(qelTileMap* map) { mTileMap = map; }
   /// The map, when this layer is in its list; else null.
   qelTileMap* getOwningMap() const;

   // ---- Grid ------------------------------------------------------------------------------
   /// A new grid of empty cells (the old one's tiles are released); false with
   /// a message for counts of 0, more than MaxCells cells or sizes not above 0.
   bool createLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY);
   void resizeLayer(U32 countX, U32 countY);
   void clearLayer();
   void clearTile(U32 x, U32 y);
   void resetLayer();
   bool hasGrid() const { return mTiles != nullptr; }
   /// False outside the grid (or without one); else true with the cell or null.
   bool getTileCell(U32 x, U32 y, cTileCell*& cell) const;
   /// The cell's collision body, made on first use.
   qelPhysics& tileBody(cTileCell& cell) const;
   U32 getTileCountX() const { return mTileCountX; }
   U32 getTileCountY() const { return mTileCountY; }
   const Point2F& getTileSize() const { return mTileSize; }
   /// Sizes not above 0 are refused with a message.
   void setTileSize(const Point2F& size);

   // ---- Tiles --------------------------------------------------------------------------------
   bool setStaticTile(U32 x, U32 y, const char* imageMapName, U32 frame);
   bool setAnimatedTile(U32 x, U32 y, const char* animationName, bool ownController);
   /// The active tile's id, or 0.
   S32 setActiveTile(U32 x, U32 y, const char* className, const char* datablockName);
   bool setTileScript(U32 x, U32 y, const char* script);
   bool setTileCustomData(U32 x, U32 y, const char* data);
   bool setTileCollisionActive(U32 x, U32 y, bool active);
   bool setTileCollisionPolyPrimitive(U32 x, U32 y, U32 edges);
   bool setTileCollisionPolyCustom(U32 x, U32 y, U32 count, const Point2F* points);
   bool setTileCollisionScale(U32 x, U32 y, const Point2F& scale);
   bool setTileFlip(U32 x, U32 y, bool flipX, bool flipY);

   // ---- Pan, wrap, grid and cursor -------------------------------------------------------------
   void setWrap(bool x, bool y) { mWrapX = x; mWrapY = y; }
   bool getWrapX() const { return mWrapX; }
   bool getWrapY() const { return mWrapY; }
   /// Also the pan history, so the jump is not blended.
   void setPanPosition(const Point2F& pan);
   const Point2F& getPanPosition() const { return mPanPosition; }
   const Point2F& getRenderPan() const { return mRenderPan; }
   void setAutoPan(const Point2F& speed) { mAutoPan = speed; }
   /// 0 degrees pans towards negative Y, 90 towards positive X.
   void setAutoPanPolar(F32 degrees, F32 speed);
   const Point2F& getAutoPan() const { return mAutoPan; }
   void setGridActive(bool on) { mGridActive = on; }
   void setScriptIconActive(bool on) { mScriptIconActive = on; }
   void setCustomIconActive(bool on) { mCustomIconActive = on; }
   void setCursorIconActive(bool on, F32 blinkPeriod);
   void setCursorPosition(S32 x, S32 y);
   void setTileIcons(const char* imageMapName);
   bool getCursorBlinkOn() const { return mCursorBlinkOn; }

   void stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;
   void blendBetweenTicks(F32 fraction) override;

   // ---- Drawing (qelTileLayerDraw.cpp) ------------------------------------------------------
   void draw(const RectF& viewArea, const RectF& visibleArea) override;

   // ---- Picking and collision (qelTileLayerCollision.cpp) -------------------------------------
   /// False when the point lies on no cell of the layer.
   bool pickTile(const Point2F& world, U32& x, U32& y) const;
   Vector<qelPhysics*>& getCollisionBodies(const RectF& area) override;
   bool gatherCollisions(F32, qelCollisionStatus&, qelSceneStats&) override { return false; }
   /// The text of getTileCollision, empty for an invalid or empty cell.
   const char* getTileCollision(U32 x, U32 y) const;
   /// One polygon over the whole layer, cut into the cells it covers.
   void setCollisionPolyCustom(U32 count, const Point2F* points) override;

   // ---- Files and blocks (qelTileLayerStream.cpp) ------------------------------------------------
   static constexpr S32 StreamVersion = 3;
   bool saveTileLayer(const char* fileName);
   bool loadTileLayer(const char* fileName);
   StringTableEntry getLayerFile() const { return mLayerFile; }
   /// The `LayerFile` field's setter: "-" empties it, else the file is loaded
   /// into this layer through a tile map when one can be found.
   void applyLayerFile(const char* value);
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion2(qelTileLayer& layer, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion3(qelTileLayer& layer, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion3(qelTileLayer& layer, Stream& stream, U32 saveKey, S32 serialId);

private:
   /// The cells over an area: origin, steps and both axes of the walk.
   struct Layout
   {
      qelTileAxis ax, ay;
      Point2F origin, stepX, stepY;
   };
   /// Unrotated layers: the cells over `area` (world units) under `pan`.
   Layout alignedLayout(const RectF& area, const Point2F& pan) const;
   /// Rotated layers: every cell along the layer's own edges under `pan`.
   Layout rotatedLayout(const Point2F& pan) const;
   /// The whole grid stretched over the layer's area, without pan or wrap.
   Layout stretchedLayout() const;
   /// A rotated cell meets the box: a corner inside, an edge crossing it, or
   /// (in the layer's frame) one of the box's corners inside the cell.
   bool cellMeetsBox(const Point2F corners[4], const RectF& box, const Point2F rotatedBox[4]) const;
   void rotatedBoxCorners(const RectF& box, Point2F out[4]) const;
   /// Refuses (with the method's message) a cell outside the grid or an empty one.
   cTileCell* occupiedCell(const char* method, U32 x, U32 y) const;
   /// The map for a new tile at a valid cell, or null with the method's message.
   qelTileMap* mapForNewTile(const char* method, U32 x, U32 y) const;
   /// Puts a new cell over (x, y) showing `node`; the caller counted the node.
   void placeTile(U32 x, U32 y, qelTileMap::cRootTileNode* node);
   /// The part of a set operation kept from the old tile.
   struct KeptTile
   {
      bool flipX = false, flipY = false, collision = false;
      StringTableEntry script = nullptr, customData = nullptr;
      Vector<Point2F> polygon;
   };
   void keepTile(U32 x, U32 y, KeptTile& kept) const;
   void reapplyTile(U32 x, U32 y, const KeptTile& kept);
   void releaseCell(cTileCell* cell);
   /// A tile's body as placeTile used to make it: immovable, tile-sized, a
   /// four-point polygon, named after the cell.
   void initialiseTileBody(qelPhysics& body, U32 x, U32 y) const;
   bool saveTileBody(const cTileCell& cell, Stream& stream, U32 saveKey, S32 serialId) const;
   /// Releases every tile and frees the grid.
   void freeGrid();
   /// The grid with its tiles and every value a layer block sets.  A load
   /// swaps the layer's own out into one of these, so that the old tiles
   /// (still counted on their nodes) go only once the new ones are complete,
   /// and come back when the load fails.
   struct GridState
   {
      cTileCell** tiles = nullptr;
      U32 countX = 0, countY = 0;
      Point2F tileSize = Point2F(0.0f, 0.0f);
      bool wrapX = false, wrapY = false;
      Point2F pan = Point2F(0.0f, 0.0f), preTickPan = Point2F(0.0f, 0.0f), postTickPan = Point2F(0.0f, 0.0f),
              renderPan = Point2F(0.0f, 0.0f), autoPan = Point2F(0.0f, 0.0f);
   };
   void swapGrid(GridState& other);
   bool loadVersion(Stream& stream, S32 version);

   StringTableEntry mLayerFile;
   U32 mTileCountX = 0;
   U32 mTileCountY = 0;
   Point2F mTileSize = Point2F(0.0f, 0.0f);
   cTileCell** mTiles = nullptr;
   SimObjectPtr<qelTileMap> mTileMap;
   bool mWrapX = false;
   bool mWrapY = false;
   Point2F mPanPosition = Point2F(0.0f, 0.0f);
   Point2F mAutoPan = Point2F(0.0f, 0.0f);
   Point2F mPreTickPan = Point2F(0.0f, 0.0f);
   Point2F mPostTickPan = Point2F(0.0f, 0.0f);
   Point2F mRenderPan = Point2F(0.0f, 0.0f);
   bool mGridActive = false;
   bool mScriptIconActive = false;
   bool mCustomIconActive = false;
   bool mCursorIconActive = false;
   F32 mCursorBlinkPeriod = 0.25f;
   F32 mCursorBlinkTime = 0.0f;
   bool mCursorBlinkOn = true;
   S32 mCursorX = 0;
   S32 mCursorY = 0;
   qelImageMapDatablock::lockPointer mTileIcons;
   Vector<qelPhysics*> mDebugBodies;
   U32 mSaveKey = 0;
};
