// qelSpriteDraw.cpp -- static and animated sprites hand their quad to dgl's batch.
#include "scene2d/sprites/qelSpriteDraw.h"

#include "dgl/dgl.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/sprites/qelAnimatedSprite.h"
#include "scene2d/sprites/qelStaticSprite.h"

void qelBatchSpriteQuad(const qelSpriteQuad& quad)
{
   dglQueueQuad(quad.corners, quad.texture, quad.texCoords[0], quad.texCoords[2], quad.blend);
}

namespace
{
   /// Debug overlays are drawn at once, so with any of them on the batch is
   /// flushed first and the overlays stay in front of the sprite.
   void submitSpriteQuad(const qelSpriteQuad& quad, const qelSceneObject& object)
   {
      qelBatchSpriteQuad(quad);
      const qelSceneGraph* graph = object.getSceneGraph();
      const U32 overlays = object.getDebugMask() | (graph ? graph->getDebugMask() : 0);
      if (overlays & ~(1u << qelSceneObject::DebugBanner))
         dglFlush();
   }
}

void qelStaticSprite::draw(const RectF& viewArea, const RectF& visibleArea)
{
   qelSpriteQuad quad;
   if (buildQuad(quad))
      submitSpriteQuad(quad, *this);
   Parent::draw(viewArea, visibleArea);
}

void qelAnimatedSprite::draw(const RectF& viewArea, const RectF& visibleArea)
{
   qelSpriteQuad quad;
   if (buildQuad(quad))
      submitSpriteQuad(quad, *this);
   Parent::draw(viewArea, visibleArea);
}
