// qelTileLayerDraw.cpp -- tile layers draw their visible cells, icons, cursor and grid; first draws run tile scripts.
//
// Cells go to dgl's batch.  An unrotated layer cuts every quad to
// the visible area (positions and texture coordinates alike), which shows the
// same pixels as drawing whole cells clipped to the layer's area; a rotated
// layer draws whole cells that meet the view.  An unrotated layer drawn while
// no scene window renders (a preview, say) stretches its whole grid over its
// area and shows only the cells' images: no pan, wrap, icons, cursor, grid,
// scripts or debug drawing, and its quads are drawn before it returns.  Tile
// scripts found during the walk run after it, so a script that changes or
// deletes the layer never pulls the grid from under the loop.
#include "scene2d/tiles/qelTileLayer.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "scene2d/animation/qelAnimationController.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/tiles/qelActiveTile.h"

#include <cstdio>
#include <vector>

namespace
{
   struct PendingScript
   {
      U32 x, y;
      StringTableEntry script;
   };

   /// One textured quad; with `clip` the (axis-aligned) quad is cut to it first.
   void emitQuad(const Point2F q[4], const TextureHandle& texture, qelImageMapFrameArea area, bool flipX, bool flipY,
                 const RectF* clip, const DglBlend& blend)
   {
      if (flipX)
         std::swap(area.left, area.right);
      if (flipY)
         std::swap(area.top, area.bottom);
      if (!clip)
      {
         dglQueueQuad(q, texture, Point2F(area.left, area.top), Point2F(area.right, area.bottom), blend);
         return;
      }
      const F32 x0 = mathMax(q[0].x, clip->point.x), x1 = mathMin(q[2].x, clip->point.x + clip->extent.x);
      const F32 y0 = mathMax(q[0].y, clip->point.y), y1 = mathMin(q[2].y, clip->point.y + clip->extent.y);
      if (!(x0 < x1) || !(y0 < y1))
         return;
      const F32 w = q[2].x - q[0].x, h = q[2].y - q[0].y;
      auto u = [&](F32 x) { return area.left + (area.right - area.left) * (x - q[0].x) / w; };
      auto v = [&](F32 y) { return area.top + (area.bottom - area.top) * (y - q[0].y) / h; };
      const Point2F cut[4] = { Point2F(x0, y0), Point2F(x1, y0), Point2F(x1, y1), Point2F(x0, y1) };
      dglQueueQuad(cut, texture, Point2F(u(x0), v(y0)), Point2F(u(x1), v(y1)), blend);
   }

   /// A cell's own picture over `quad`: an active tile draws itself, an
   /// animated or static one becomes a quad (a static one whose image map is
   /// gone draws nothing).
   void drawCellImage(const qelTileLayer::cTileCell& cell, const Point2F quad[4], const RectF& viewArea,
                      const RectF& visibleArea, const RectF* clip, const DglBlend& blend)
   {
      const qelTileMap::cRootTileNode* node = cell.node;
      if (node->type == qelTileMap::ActiveNode)
      {
         if (qelActiveTile* tile = static_cast<const qelTileMap::cActiveTileNode*>(node)->tile)
         {
            // It draws at once: what the batch holds goes first.
            dglFlush();
            tile->drawTile(viewArea, visibleArea, quad);
         }
      }
      else if (node->type == qelTileMap::AnimationNode)
      {
         const qelAnimationController* controller = static_cast<const qelTileMap::cAnimationTileNode*>(node)->controller;
         emitQuad(quad, controller->getFrameTexture(), controller->getFrameArea(), cell.flipX, cell.flipY, clip, blend);
      }
      else
      {
         const qelTileMap::cStaticTileNode* s = static_cast<const qelTileMap::cStaticTileNode*>(node);
         if (const qelImageMapDatablock* map = s->imageMap.get())
            emitQuad(quad, map->getFrameTexture(S32(s->frame)), map->getFrameArea(S32(s->frame)), cell.flipX, cell.flipY,
                     clip, blend);
      }
   }

   void clippedLine(Point2F a, Point2F b, const RectF* clip, std::vector<Point2F>& lines)
   {
      if (clip)
      {
         // Grid lines are axis-aligned here: one outside the area is not drawn at all.
         const Point2F lo = clip->point, hi = clip->point + clip->extent;
         if ((a.x == b.x && (a.x < lo.x || a.x > hi.x)) || (a.y == b.y && (a.y < lo.y || a.y > hi.y)))
            return;
         a.set(mathClampF(a.x, lo.x, hi.x), mathClampF(a.y, lo.y, hi.y));
         b.set(mathClampF(b.x, lo.x, hi.x), mathClampF(b.y, lo.y, hi.y));
      }
      lines.push_back(a);
      lines.push_back(b);
   }
}

void qelTileLayer::draw(const RectF& viewArea, const RectF& visibleArea)
{
   if (!mTiles || !mSceneGraph)
      return;
   const bool aligned = mathIsZero(getRotation());
   const bool stretched = aligned && !mSceneGraph->getRenderingWindow();
   const Layout layout = stretched ? stretchedLayout()
                         : aligned ? alignedLayout(visibleArea, mRenderPan)
                                   : rotatedLayout(mRenderPan);
   const RectF* clip = aligned && !stretched ? &visibleArea : nullptr;
   Point2F rotatedView[4];
   if (!aligned)
      rotatedBoxCorners(viewArea, rotatedView);
   const U32 debugMask = mDebugMask | mSceneGraph->getDebugMask();
   const bool debugBounds = (debugMask & (1u << DebugCollisionBounds)) != 0;
   const DglBlend blend = getBlend();
   const qelImageMapDatablock* icons = mTileIcons.get();
   if (!qelBaseDatablock::isValidDatablock(icons))
      icons = nullptr;
   mDebugBodies.clear();
   Vector<PendingScript> scripts;

   qelWalkTiles(layout.ax, layout.ay, layout.origin, layout.stepX, layout.stepY, [&](const qelTileVisit& visit) {
      const Point2F& sx = layout.stepX;
      const Point2F& sy = layout.stepY;
      const Point2F c0 = visit.corner;
      const Point2F quad[4] = { c0, c0 + sx, c0 + sx + sy, c0 + sy };
      cTileCell* cell = mTiles[visit.x + visit.y * mTileCountX];
      if (stretched)
      {
         if (cell)
            drawCellImage(*cell, quad, viewArea, visibleArea, nullptr, blend);
         return;
      }
      if (cell && (aligned || cellMeetsBox(quad, viewArea, rotatedView)))
      {
         drawCellImage(*cell, quad, viewArea, visibleArea, clip, blend);
         if (cell->customData[0] && mCustomIconActive && icons)
         {
            const Point2F q[4] = { c0 + sx * 0.5f, c0 + sx, c0 + sx + sy * 0.5f, c0 + (sx + sy) * 0.5f };
            emitQuad(q, icons->getFrameTexture(0), icons->getFrameArea(0), false, false, clip, blend);
         }
         if (cell->script[0])
         {
            if (!cell->scriptActioned)
            {
               cell->scriptActioned = true;
               scripts.pushBack({ visit.x, visit.y, cell->script });
            }
            if (mScriptIconActive && icons)
            {
               const Point2F q[4] = { c0, c0 + sx * 0.5f, c0 + (sx + sy) * 0.5f, c0 + sy * 0.5f };
               emitQuad(q, icons->getFrameTexture(1), icons->getFrameArea(1), false, false, clip, blend);
            }
         }
         if (cell->collisionActive && debugBounds)
         {
            qelPhysics& body = tileBody(*cell);
            body.setPosition(c0 + (sx + sy) * 0.5f);
            body.setRotation(getRotation());
            mDebugBodies.pushBack(&body);
         }
      }
      if (mCursorIconActive && mCursorBlinkOn && icons && icons->getFrameCount() >= 4 && visit.rawX == mCursorX &&
          visit.rawY == mCursorY)
         emitQuad(quad, icons->getFrameTexture(3), icons->getFrameArea(3), false, false, clip, blend);
   });
   if (stretched)
   {
      // No scene flushes the batch after this layer.
      dglFlush();
      return;
   }

   if (mGridActive || !mDebugBodies.empty())
   {
      dglDisable(DglCapability::Texture2D);
      dglDisable(DglCapability::Blend);
   }
   if (mGridActive)
   {
      const U32 nX = layout.ax.visible < qelTileMaxVisible ? layout.ax.visible : qelTileMaxVisible;
      const U32 nY = layout.ay.visible < qelTileMaxVisible ? layout.ay.visible : qelTileMaxVisible;
      std::vector<Point2F> lines;
      lines.reserve(2 * (nX + nY));
      for (U32 i = 0; i < nX; i++)
      {
         const Point2F a = layout.origin + layout.stepX * F32(i);
         clippedLine(a, a + layout.stepY * F32(nY), clip, lines);
      }
      for (U32 j = 0; j < nY; j++)
      {
         const Point2F a = layout.origin + layout.stepY * F32(j);
         clippedLine(a, a + layout.stepX * F32(nX), clip, lines);
      }
      dglSetColor(ColorF(0.0f, 0.0f, 0.5f, 1.0f));
      dglDrawPrimitive(DglPrimitive::Lines, lines.data(), lines.size());
   }
   if (!mDebugBodies.empty())
   {
      dglSetColor(ColorF(0.0f, 1.0f, 0.0f, 1.0f));
      for (U32 i = 0; i < mDebugBodies.size(); i++)
         mDebugBodies[i]->renderCollisionBounds();
      mDebugBodies.clear();
   }
   dglSetColor(ColorF(1.0f, 1.0f, 1.0f, 1.0f));
   Parent::draw(viewArea, visibleArea);

   qelTileMap* map = getOwningMap();
   if (scripts.empty() || !map)
      return;
   SimObjectPin pinLayer(this);
   SimObjectPin pinMap(map);
   char layerId[16];
   std::snprintf(layerId, sizeof(layerId), "%d", S32(getId()));
   for (U32 i = 0; i < scripts.size(); i++)
   {
      if (isRemoved() || map->isRemoved())
         return;
      char cell[32];
      std::snprintf(cell, sizeof(cell), "%d %d", S32(scripts[i].x), S32(scripts[i].y));
      Con::executefOnObject(map, 4, "onTileScript", layerId, cell, scripts[i].script);
   }
}
