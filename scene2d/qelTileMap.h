// qelTileMap.h -- the tile map every scene creates by name: owner of its tile layers and of the tile nodes their cells share.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/tiles/qelActiveTile.h"

class qelAnimationController;
class qelAnimationDatablock;
class qelTileLayer;

/// A tile map is never drawn and takes no part in picks or collisions.  It
/// owns its layers (deleting the map deletes them first) and the nodes their
/// cells show; a node lives while some cell points to it.
///
/// Invariants: every occupied cell of a listed layer points to a node of this
/// map's node list; every animation node's controller is in the controller
/// list and every active node's object in the active-tile list.  Only a layer
/// in the layer list holds tiles (see qelTileLayer::getOwningMap).
///
/// Its block "2DTM", version 2, follows the scene object's record:
///
///   | field             | type | meaning                                  |
///   |-------------------|------|------------------------------------------|
///   | id "2DTM", 2      | S32  |                                          |
///   | layer count       | S32  | 0 or less: no layers                     |
///   | layers            |      | each layer's full record, in list order  |
class qelTileMap : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelTileMap);

   enum NodeType : S32
   {
      StaticNode = 0,
      AnimationNode = 1,
      ActiveNode = 2,
   };
   /// What cells show; counted by the cells pointing to it.
   struct cRootTileNode
   {
      explicit cRootTileNode(S32 nodeType) : type(nodeType) {}
      virtual ~cRootTileNode() {}
      S32 type;
      S32 referenceCount = 0;
   };
   struct cStaticTileNode : cRootTileNode
   {
      cStaticTileNode() : cRootTileNode(StaticNode) {}
      qelImageMapDatablock::lockPointer imageMap;
      U32 frame = 0;
   };
   struct cAnimationTileNode : cRootTileNode
   {
      cAnimationTileNode();
      ~cAnimationTileNode() override;
      qelAnimationController* controller;
   };
   struct cActiveTileNode : cRootTileNode
   {
      cActiveTileNode() : cRootTileNode(ActiveNode) {}
      SimObjectPtr<qelActiveTile> tile;
   };

   qelTileMap();
   ~qelTileMap() override;
   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   void stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;

   // ---- Layers ---------------------------------------------------------------------------
   /// The new layer's id, or 0 with a message (no scene, counts of 0 or too
   /// many cells, sizes not above 0).
   S32 createTileLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY);
   /// Takes the layer from its old map first; nothing when it is already ours.
   void addTileLayer(qelTileLayer* layer);
   /// The layer's tiles go; it stays in the scene, out of the list.
   void removeTileLayer(qelTileLayer* layer);
   void deleteTileLayer(S32 index);
   void deleteTileLayerId(S32 id);
   void deleteAllLayers();
   U32 getTileLayerCount() const { return mLayers.size(); }
   /// The id, or -1 with a message.
   S32 getTileLayer(S32 index) const;
   void setAllLayersToParent();
   qelTileLayer* findLayerById(S32 id) const;
   S32 indexOfLayer(const qelTileLayer* layer) const;

   // ---- Nodes (for the layers) -------------------------------------------------------
   cStaticTileNode* findStaticNode(const qelImageMapDatablock* map, U32 frame) const;
   cStaticTileNode* newStaticNode();
   cAnimationTileNode* findAnimationNode(const qelAnimationDatablock* animation) const;
   /// Plays the animation on a new controller; both are listed.
   cAnimationTileNode* newAnimationNode(const char* animationName);
   /// A registered, reset active tile of the class, or null with a message.
   cActiveTileNode* createActiveTileNode(const char* className, const char* datablockName);
   /// Lowers the count; at zero the node and what it holds go.
   void releaseNode(cRootTileNode* node);
   U32 getNodeCount() const { return mNodes.size(); }
   U32 getControllerCount() const { return mControllers.size(); }
   U32 getActiveTileCount() const { return mActiveTiles.size(); }

   // ---- Files and blocks (qelTileMapStream.cpp) --------------------------------------
   static constexpr S32 StreamVersion = 2;
   bool saveTileMap(const char* fileName);
   bool loadTileMap(const char* fileName);
   bool loadTileMapDataBlock(const char* name);
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion2(qelTileMap& map, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion2(qelTileMap& map, Stream& stream, U32 saveKey, S32 serialId);

private:
   /// Listed, owned, in our scene and watched.
   void adoptLayer(qelTileLayer* layer);
   /// Empties `layers` (the layer list, or layers a load set aside), deleting
   /// each layer and releasing its tiles; the nodes of other layers stay.
   void deleteLayers(Vector<qelTileLayer*>& layers);
   static void removeSwapped(Vector<cRootTileNode*>& list, cRootTileNode* node);

   Vector<qelTileLayer*> mLayers;
   Vector<cRootTileNode*> mNodes;
   Vector<qelAnimationController*> mControllers;
   Vector<qelActiveTile*> mActiveTiles;
   U32 mSaveKey = 0;
};
