// qelTileMap.cpp -- the tile map: its layers, the shared tile nodes and the tick of animated and active tiles.
#include "scene2d/qelTileMap.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "scene2d/animation/qelAnimationController.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/tiles/qelActiveTile.h"
#include "scene2d/tiles/qelTileLayer.h"

IMPLEMENT_CONOBJECT(qelTileMap);

qelTileMap::cAnimationTileNode::cAnimationTileNode() : cRootTileNode(AnimationNode), controller(new qelAnimationController()) {}

qelTileMap::cAnimationTileNode::~cAnimationTileNode()
{
   delete controller;
}

qelTileMap::qelTileMap()
{
   queryable = false;
   setSendCollisionAllowed(false);
   setReceiveCollisionAllowed(false);
}

qelTileMap::~qelTileMap()
{
   deleteAllLayers();
}

void qelTileMap::onRemove()
{
   deleteAllLayers();
   Parent::onRemove();
}

void qelTileMap::onDeleteNotify(SimObject* object)
{
   for (U32 i = 0; i < mLayers.size(); i++)
      if (mLayers[i] == object)
      {
         // The layer's own onRemove released its tiles while it was still listed.
         mLayers.erase(i);
         break;
      }
   Parent::onDeleteNotify(object);
}

void qelTileMap::stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   setVisible(false);
   for (U32 i = 0; i < mControllers.size(); i++)
      mControllers[i]->updateAnimation(elapsed, false);
   // A tile's step may end tiles (through script): walk a copy, skipping the gone.
   Vector<SimObjectPtr<qelActiveTile>> tiles;
   for (U32 i = 0; i < mActiveTiles.size(); i++)
      tiles.pushBack(mActiveTiles[i]);
   for (U32 i = 0; i < tiles.size(); i++)
      if (qelActiveTile* tile = tiles[i])
         tile->stepTile(sceneTime, elapsed, stats);
   Parent::stepIntegrate(sceneTime, elapsed, stats);
}

// ---- Layers ---------------------------------------------------------------------------------

void qelTileMap::adoptLayer(qelTileLayer* layer)
{
   layer->setTileMap(this);
   layer->setIsChild(true);
   if (mSceneGraph && layer->getSceneGraph() != mSceneGraph)
      mSceneGraph->addToScene(layer, true);
   addDeleteNotify(layer);
   mLayers.pushBack(layer);
}

S32 qelTileMap::createTileLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY)
{
   if (!mSceneGraph)
   {
      Con::warnf("qelTileMap::createTileLayer() - Cannot process without SceneGraph!");
      return 0;
   }
   if (countX == 0 || countY == 0 || U64(countX) * countY > qelTileLayer::MaxCells)
   {
      Con::warnf("qelTileMap::createTileLayer() - Invalid Tile Count [%d/%d]", S32(countX), S32(countY));
      return 0;
   }
   if (!(sizeX > 0.0f) || !(sizeY > 0.0f))
   {
      Con::warnf("qelTileMap::createTileLayer() - Invalid Tile Size [%f/%f]", F64(sizeX), F64(sizeY));
      return 0;
   }
   qelTileLayer* layer = new qelTileLayer();
   layer->setTileMap(this);
   layer->createLayer(countX, countY, sizeX, sizeY);
   layer->setIsChild(true);
   if (!layer->registerObject())
   {
      delete layer;
      return 0;
   }
   adoptLayer(layer);
   layer->setLayer(getLayer());
   return layer->getId();
}

void qelTileMap::addTileLayer(qelTileLayer* layer)
{
   if (!layer || indexOfLayer(layer) >= 0)
      return;
   if (qelTileMap* old = layer->getOwningMap())
      old->removeTileLayer(layer);
   adoptLayer(layer);
}

void qelTileMap::removeTileLayer(qelTileLayer* layer)
{
   const S32 index = indexOfLayer(layer);
   if (index < 0 || layer->getTileMap() != this)
      return;
   layer->setIsChild(false);
   removeDeleteNotify(layer);
   layer->clearLayer();
   mLayers[index] = mLayers.last();
   mLayers.popBack();
}

void qelTileMap::deleteTileLayer(S32 index)
{
   if (index < 0 || index >= S32(mLayers.size()))
   {
      Con::warnf("qelTileMap::deleteTileLayer() - Invalid Tile Layer '%d'!  Currently '%d' Layers available.", index,
                 S32(mLayers.size()));
      return;
   }
   mLayers[index]->deleteObject();
}

void qelTileMap::deleteTileLayerId(S32 id)
{
   qelTileLayer* layer = findLayerById(id);
   if (!layer)
   {
      Con::warnf("qelTileMap::deleteTileLayer() - Invalid TileLayer ID! (%d)", id);
      return;
   }
   layer->deleteObject();
}

void qelTileMap::deleteLayers(Vector<qelTileLayer*>& layers)
{
   // Each layer leaves the list before it is deleted, so a deletion the scene
   // defers (while it steps) cannot keep this loop going.
   while (!layers.empty())
   {
      qelTileLayer* layer = layers[0];
      layer->clearLayer();
      layers.erase(U32(0));
      removeDeleteNotify(layer);
      layer->deleteObject();
   }
}

void qelTileMap::deleteAllLayers()
{
   deleteLayers(mLayers);
   while (!mNodes.empty())
   {
      cRootTileNode* node = mNodes.last();
      node->referenceCount = 1;
      releaseNode(node);
   }
   mControllers.clear();
   mActiveTiles.clear();
}

S32 qelTileMap::getTileLayer(S32 index) const
{
   if (index < 0 || index >= S32(mLayers.size()))
   {
      Con::warnf("qelTileMap::getTileLayer() - Invalid Tile Layer '%d'!  Currently '%d' Layers available.", index,
                 S32(mLayers.size()));
      return -1;
   }
   return S32(mLayers[index]->getId());
}

void qelTileMap::setAllLayersToParent()
{
   for (U32 i = 0; i < mLayers.size(); i++)
   {
      mLayers[i]->setPosition(getPosition());
      mLayers[i]->setSize(getSize());
      mLayers[i]->setRotation(getRotation());
   }
}

qelTileLayer* qelTileMap::findLayerById(S32 id) const
{
   for (U32 i = 0; i < mLayers.size(); i++)
      if (S32(mLayers[i]->getId()) == id)
         return mLayers[i];
   return nullptr;
}

S32 qelTileMap::indexOfLayer(const qelTileLayer* layer) const
{
   for (U32 i = 0; i < mLayers.size(); i++)
      if (mLayers[i] == layer)
         return S32(i);
   return -1;
}

// ---- Nodes ------------------------------------------------------------------------------------

qelTileMap::cStaticTileNode* qelTileMap::findStaticNode(const qelImageMapDatablock* map, U32 frame) const
{
   for (U32 i = 0; i < mNodes.size(); i++)
      if (mNodes[i]->type == StaticNode)
      {
         cStaticTileNode* node = static_cast<cStaticTileNode*>(mNodes[i]);
         if (node->imageMap.get() == map && node->frame == frame)
            return node;
      }
   return nullptr;
}

qelTileMap::cStaticTileNode* qelTileMap::newStaticNode()
{
   cStaticTileNode* node = new cStaticTileNode();
   mNodes.pushBack(node);
   return node;
}

qelTileMap::cAnimationTileNode* qelTileMap::findAnimationNode(const qelAnimationDatablock* animation) const
{
   for (U32 i = 0; i < mNodes.size(); i++)
      if (mNodes[i]->type == AnimationNode)
      {
         cAnimationTileNode* node = static_cast<cAnimationTileNode*>(mNodes[i]);
         if (node->controller->getAnimation() == animation)
            return node;
      }
   return nullptr;
}

qelTileMap::cAnimationTileNode* qelTileMap::newAnimationNode(const char* animationName)
{
   cAnimationTileNode* node = new cAnimationTileNode();
   node->controller->playAnimation(animationName, false, -1, false, false, false);
   mNodes.pushBack(node);
   mControllers.pushBack(node->controller);
   return node;
}

qelTileMap::cActiveTileNode* qelTileMap::createActiveTileNode(const char* className, const char* datablockName)
{
   // The class record decides before anything is constructed.
   AbstractClassRep* rep = className ? AbstractClassRep::findByName(className) : nullptr;
   ConsoleObject* created = nullptr;
   if (rep && rep->isSubclassOf(qelActiveTile::getStaticClassRep()))
      created = ConsoleObject::createByName(className);
   qelActiveTile* tile = dynamic_cast<qelActiveTile*>(created);
   if (!tile)
      delete created;
   else if (!tile->registerObject())
   {
      delete tile;
      tile = nullptr;
   }
   if (!tile)
   {
      Con::warnf("qelTileMap::createActiveTileNode() - Couldn't create qelActiveTile class (%s)", className);
      return nullptr;
   }
   tile->resetTile();
   cActiveTileNode* node = new cActiveTileNode();
   node->tile = tile;
   mNodes.pushBack(node);
   mActiveTiles.pushBack(tile);
   return node;
}

void qelTileMap::removeSwapped(Vector<cRootTileNode*>& list, cRootTileNode* node)
{
   for (U32 i = 0; i < list.size(); i++)
      if (list[i] == node)
      {
         list[i] = list.last();
         list.popBack();
         return;
      }
}

void qelTileMap::releaseNode(cRootTileNode* node)
{
   if (!node || --node->referenceCount > 0)
      return;
   if (node->type == StaticNode)
      static_cast<cStaticTileNode*>(node)->imageMap.release();
   else if (node->type == AnimationNode)
   {
      qelAnimationController* controller = static_cast<cAnimationTileNode*>(node)->controller;
      for (U32 i = 0; i < mControllers.size(); i++)
         if (mControllers[i] == controller)
         {
            mControllers[i] = mControllers.last();
            mControllers.popBack();
            break;
         }
   }
   else if (node->type == ActiveNode)
   {
      qelActiveTile* tile = static_cast<cActiveTileNode*>(node)->tile;
      for (U32 i = 0; i < mActiveTiles.size(); i++)
         if (mActiveTiles[i] == tile)
         {
            mActiveTiles[i] = mActiveTiles.last();
            mActiveTiles.popBack();
            break;
         }
      if (tile)
         tile->deleteObject();
   }
   removeSwapped(mNodes, node);
   delete node;
}
