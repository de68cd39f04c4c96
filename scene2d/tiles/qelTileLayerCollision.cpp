// qelTileLayerCollision.cpp -- tile layers: cell layouts, picking, the collision bodies of tiles and layer-wide polygons.
#include "scene2d/tiles/qelTileLayer.h"

#include "console/console.h"
#include "platform/platformString.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelSceneGraph.h"

#include <cstdio>
#include <cstring>

// ---- Layouts ------------------------------------------------------------------------------------

qelTileLayer::Layout qelTileLayer::alignedLayout(const RectF& area, const Point2F& pan) const
{
   Layout layout;
   const Point2F& p0 = mWorldQuad[0];
   // The start cell comes from the distance between the layer's first corner and the area's
   // corner, plus the pan, counted in tiles. Its fraction says how far into that cell the area
   // begins.
   layout.ax.start = qelTileStartCell((area.point.x - p0.x + pan.x) / mTileSize.x, mTileCountX);
   layout.ay.start = qelTileStartCell((area.point.y - p0.y + pan.y) / mTileSize.y, mTileCountY);
   const F32 oX = layout.ax.start.fraction * mTileSize.x;
   const F32 oY = layout.ay.start.fraction * mTileSize.y;
   // The partial first cell widens the span to cover: an extent of 25 with an offset of 4 and
   // tiles of 10 gives ceil(29 / 10) = 3 cells. The clamp comes before the cast because converting
   // a negative or oversized float to U32 is undefined.
   layout.ax.visible = U32(mathMax(0.0f, mathMin(F32(qelTileMaxVisible), mathCeil((area.extent.x + oX) / mTileSize.x))));
   layout.ay.visible = U32(mathMax(0.0f, mathMin(F32(qelTileMaxVisible), mathCeil((area.extent.y + oY) / mTileSize.y))));
   layout.ax.count = mTileCountX;
   layout.ay.count = mTileCountY;
   layout.ax.wrap = mWrapX;
   layout.ay.wrap = mWrapY;
   // Cells are laid out from a cell corner, so the origin steps back from the area's edge by the
   // part of the first cell that lies before it.
   layout.origin.set(area.point.x - oX, area.point.y - oY);
   layout.stepX.set(mTileSize.x, 0.0f);
   layout.stepY.set(0.0f, mTileSize.y);
   return layout;
}

// Unlike alignedLayout, this takes no area: it spans the whole layer from its first corner, and
// callers that need fewer cells test them with cellMeetsBox.
qelTileLayer::Layout qelTileLayer::rotatedLayout(const Point2F& pan) const
{
   Layout layout;
   const Point2F edgeX = mWorldQuad[1] - mWorldQuad[0];
   const Point2F edgeY = mWorldQuad[3] - mWorldQuad[0];
   layout.stepX = edgeX;
   // The quad's edges give the direction and the tile size gives the length, so cells keep their
   // size whatever the layer's extent.
   layout.stepX.normaliseTo(mTileSize.x);
   layout.stepY = edgeY;
   layout.stepY.normaliseTo(mTileSize.y);
   layout.ax.start = qelTileStartCell(pan.x / mTileSize.x, mTileCountX);
   layout.ay.start = qelTileStartCell(pan.y / mTileSize.y, mTileCountY);
   const F32 oX = layout.ax.start.fraction * mTileSize.x;
   const F32 oY = layout.ay.start.fraction * mTileSize.y;
   auto visible = [](F32 edge, F32 offset, F32 size) {
      // The half unit absorbs rounding in the edge length, and the subtraction takes back the
      // extra cell it causes when there is no offset. An edge of 100 with tiles of 10 gives
      // ceil(10.05) - 1 = 10 at offset 0, and ceil(10.45) = 11 at offset 4.
      F32 n = mathCeil((edge + offset + 0.5f) / size) - (mathIsZero(offset) ? 1.0f : 0.0f);
      return U32(mathMax(0.0f, mathMin(F32(qelTileMaxVisible), n)));
   };
   layout.ax.visible = visible(edgeX.len(), oX, mTileSize.x);
   layout.ay.visible = visible(edgeY.len(), oY, mTileSize.y);
   layout.ax.count = mTileCountX;
   layout.ay.count = mTileCountY;
   layout.ax.wrap = mWrapX;
   layout.ay.wrap = mWrapY;
   // The step back runs along the rotated steps, since the partial cell lies along the layer's own
   // axes.
   layout.origin = mWorldQuad[0] - (layout.stepX * layout.ax.start.fraction + layout.stepY * layout.ay.start.fraction);
   return layout;
}

qelTileLayer::Layout qelTileLayer::stretchedLayout() const
{
   Layout layout;
   layout.ax.visible = layout.ax.count = mTileCountX;
   layout.ay.visible = layout.ay.count = mTileCountY;
   layout.origin = mWorldQuad[0];
   // Cell size here comes from the layer's area and grid counts, not from mTileSize. Using
   // opposite corners this way holds for an unrotated quad, which is why draw() picks this layout
   // when the rotation is zero.
   layout.stepX.set((mWorldQuad[2].x - mWorldQuad[0].x) / F32(mTileCountX), 0.0f);
   layout.stepY.set(0.0f, (mWorldQuad[2].y - mWorldQuad[0].y) / F32(mTileCountY));
   return layout;
}

// Turns the box's corners about the world origin into the frame where the layer's cells are
// axis-aligned. cellMeetsBox puts cell corners through the same transform, so the two must stay
// alike; callers do this once before walking the cells.
void qelTileLayer::rotatedBoxCorners(const RectF& box, Point2F out[4]) const
{
   const Point2F corners[4] = { box.point, box.point + Point2F(box.extent.x, 0.0f), box.point + box.extent,
                                box.point + Point2F(0.0f, box.extent.y) };
   for (U32 i = 0; i < 4; i++)
      qelInverseTransformPoint(mBody.getInverseRotationMatrix(), corners[i], Point2F(0.0f, 0.0f), out[i]);
}

// Three tests in turn: a cell corner inside the box, a cell edge entering the box, and a box
// corner inside the cell. Corners must be in order round the cell, because neighbours form the
// edges and 0 and 2 are taken as opposite.
bool qelTileLayer::cellMeetsBox(const Point2F corners[4], const RectF& box, const Point2F rotatedBox[4]) const
{
   const Point2F boxMin = box.point;
   const Point2F boxMax = box.point + box.extent;
   for (U32 i = 0; i < 4; i++)
      if (qelPointInSegmentBox(corners[i], boxMin, boxMax))
         return true;
   for (U32 i = 0; i < 4; i++)
      if (qelSegmentBoxEntry(corners[i], corners[(i + 1) % 4], boxMin, boxMax))
         return true;
   // Catches a box lying wholly inside one cell, where no cell corner or edge touches it. In the
   // layer's frame two opposite corners describe the cell completely.
   Point2F a, b;
   qelInverseTransformPoint(mBody.getInverseRotationMatrix(), corners[0], Point2F(0.0f, 0.0f), a);
   qelInverseTransformPoint(mBody.getInverseRotationMatrix(), corners[2], Point2F(0.0f, 0.0f), b);
   for (U32 i = 0; i < 4; i++)
      if (qelPointInSegmentBox(rotatedBox[i], a, b))
         return true;
   return false;
}

// ---- Picking -------------------------------------------------------------------------------------

bool qelTileLayer::pickTile(const Point2F& world, U32& x, U32& y) const
{
   if (!mTiles)
      return false;
   const Layout layout = rotatedLayout(mPanPosition);
   // Turning the offset back by the layer's rotation lets a plain division by the tile size find
   // the column and row.
   const Point2F local = mBody.getInverseRotationMatrix().apply(world - layout.origin);
   const Point2F& size = getSize();
   if (!(local.x >= 0.0f && local.y >= 0.0f && local.x < size.x && local.y < size.y))   // NaN too
      return false;
   // A layer far larger than its tiles can put a point more cells in than a
   // cell index holds exactly: such a point picks no cell.
   const F32 columns = local.x / mTileSize.x, rows = local.y / mTileSize.y;
   // The bound also keeps the casts to S64 defined, and the negated comparison rejects a NaN
   // quotient.
   const F32 limit = F32(1ll << 52);
   if (!(columns < limit && rows < limit))
      return false;
   const S64 column = S64(columns);
   const S64 row = S64(rows);
   // Raw indices are not reduced to the grid, so on an axis without wrap they show whether the
   // point lies beyond the first or last cell. That has to be checked before the modulo below
   // hides it.
   const S64 rawX = layout.ax.start.raw + column;
   const S64 rawY = layout.ay.start.raw + row;
   if ((!mWrapX && (rawX < 0 || rawX >= S64(mTileCountX))) || (!mWrapY && (rawY < 0 || rawY >= S64(mTileCountY))))
      return false;
   // Starting from the wrapped cell keeps the modulo's operand non-negative: start 6 plus column 3
   // in a grid 8 wide gives 9 % 8 = 1.
   x = U32((layout.ax.start.wrapped + column) % mTileCountX);
   y = U32((layout.ay.start.wrapped + row) % mTileCountY);
   return true;
}

// ---- Collision bodies --------------------------------------------------------------------------------

Vector<qelPhysics*>& qelTileLayer::getCollisionBodies(const RectF& area)
{
   // The result is a reference to this member list, so the next call overwrites what an earlier
   // caller still holds.
   mCollisionBodies.clear();
   RectF query = area;
   if (!mTiles || !query.intersect(worldClipRect))
      return mCollisionBodies;
   const U32 tick = mSceneGraph ? mSceneGraph->getTickCount() : 0;
   const bool aligned = mathIsZero(getRotation());
   const Layout layout = aligned ? alignedLayout(query, mPanPosition) : rotatedLayout(mPanPosition);
   Point2F rotatedQuery[4];
   if (!aligned)
      rotatedBoxCorners(query, rotatedQuery);
   qelWalkTiles(layout.ax, layout.ay, layout.origin, layout.stepX, layout.stepY, [&](const qelTileVisit& visit) {
      cTileCell* cell = mTiles[visit.x + visit.y * mTileCountX];
      if (!cell || !cell->collisionActive)
         return;
      const Point2F corners[4] = { visit.corner, visit.corner + layout.stepX, visit.corner + layout.stepX + layout.stepY,
                                   visit.corner + layout.stepY };
      // alignedLayout already limits the walk to the query, but the rotated layout covers the
      // whole layer, so its cells are tested one by one.
      if (!aligned && !cellMeetsBox(corners, query, rotatedQuery))
         return;
      // The stamp limits positioning to once per tick for a cell. A cell met again in the same
      // tick keeps the place it was given first, yet is still added to the list.
      if (cell->lastPositionedTick != tick)
      {
         cell->lastPositionedTick = tick;
         // Bodies are placed by their centre: corner (20, 30) with steps (10, 0) and (0, 10) gives
         // (25, 35).
         tileBody(*cell).setPosition(visit.corner + (layout.stepX + layout.stepY) * 0.5f);
         cell->body->setRotation(aligned ? 0.0f : getRotation());
      }
      mCollisionBodies.pushBack(&tileBody(*cell));
   });
   return mCollisionBodies;
}

// Returns one space-separated string: active flag, scale x and y, point count, then the x and y of
// the points. A cell outside the grid or without a tile gives an empty string.
const char* qelTileLayer::getTileCollision(U32 x, U32 y) const
{
   cTileCell* cell = nullptr;
   if (!getTileCell(x, y, cell) || !cell)
      return "";
   const U32 size = 4096;
   char* buffer = Con::allocReturnBuffer(size);
   const qelPhysics& body = tileBody(*cell);
   const qelPolygon& polygon = body.getBasisPolygon();
   const Point2F& scale = body.getCollisionPolyScale();
   S32 length = std::snprintf(buffer, size, "%d %f %f %d ", cell->collisionActive ? 1 : 0, F64(scale.x),
                              F64(scale.y), S32(polygon.size()));
   for (U32 i = 0; i < polygon.size(); i++)
   {
      char point[96];
      const S32 n = std::snprintf(point, sizeof(point), "%f %f ", F64(polygon[i].x), F64(polygon[i].y));
      // Stopping at equality leaves a byte for the terminator. Formatting into a separate buffer
      // first means a point that does not fit is dropped whole, and the string stays terminated
      // because the copy takes the zero too.
      if (length + n >= S32(size))
      {
         Con::warnf("qelTileLayer::getTileCollision() - Too many collision-points to return to scripts!");
         break;
      }
      std::memcpy(buffer + length, point, size_t(n) + 1);
      length += n;
   }
   return buffer;
}

// ---- Layer-wide polygons ---------------------------------------------------------------------------

namespace
{
   /// Appends the crossings of segment a..b with the polygon's edges; the sum
   /// of the edges' contributions (1 per crossing, -1 per parallel edge that
   /// touches the line).
   S32 segmentCrossings(const Point2F& a, const Point2F& b, const Vector<Point2F>& polygon, Vector<Point2F>& out)
   {
      S32 sum = 0;
      for (U32 i = 0; i < polygon.size(); i++)
      {
         const Point2F& e = polygon[i];
         const Point2F& f = polygon[(i + 1) % polygon.size()];
         const F32 denominator = (f.y - e.y) * (b.x - a.x) - (f.x - e.x) * (b.y - a.y);
         const F32 ua = (f.x - e.x) * (a.y - e.y) - (f.y - e.y) * (a.x - e.x);
         const F32 ub = (b.x - a.x) * (a.y - e.y) - (b.y - a.y) * (a.x - e.x);
         // Near-parallel edges are set aside before the divisions. The -1 lowers the sum without
         // adding a point, so the sum can differ from the number of points appended.
         if (mathFabs(denominator) < 0.0001f)
         {
            sum += (ua == 0.0f || ub == 0.0f) ? -1 : 0;
            continue;
         }
         const F32 ta = ua / denominator;
         const F32 tb = ub / denominator;
         if (ta >= 0.0f && ta <= 1.0f && tb >= 0.0f && tb <= 1.0f)
         {
            // Crossings arrive in the order of the polygon's edges, not along a..b. Both ends of a
            // segment count, so a crossing at a vertex can be found by both edges that share it.
            out.pushBack(a + (b - a) * ta);
            sum++;
         }
      }
      return sum;
   }

   // Even-odd test: flips for each edge crossed at or to the right of p. In the square from (0, 0)
   // to (2, 2), point (1, 1) meets the right edge but not the left, one flip, so it is inside.
   bool insidePolygon(const Point2F& p, const Vector<Point2F>& polygon)
   {
      bool inside = false;
      for (U32 i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
      {
         const Point2F& pi = polygon[i];
         const Point2F& pj = polygon[j];
         // The half-open ranges count a vertex shared by two rising edges once, and they exclude
         // horizontal edges, which would divide by zero.
         if (((p.y >= pi.y && p.y < pj.y) || (p.y >= pj.y && p.y < pi.y)) &&
             pi.x + (p.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) >= p.x)
            inside = !inside;
      }
      return inside;
   }

   /// A convex polygon cut to the box from (-1, -1) to (1, 1).
   void clipToUnitBox(const Vector<Point2F>& polygon, Vector<Point2F>& out)
   {
      const Point2F corners[4] = { Point2F(-1.0f, -1.0f), Point2F(1.0f, -1.0f), Point2F(1.0f, 1.0f), Point2F(-1.0f, 1.0f) };
      // Two crossings on one box edge may come out in the wrong order; a result that is not convex
      // reveals it and the last two are exchanged.
      auto swapIfBent = [&](S32 sum) {
         if (sum == 2 && out.size() >= 2 && !physicsIsConvexPolygon(out.size(), out.address()))
            std::swap(out[out.size() - 1], out[out.size() - 2]);
      };
      // Walking round the box, crossings first and then the corner that ends the edge, builds the
      // outline in order. The swap must precede the corner, while the crossings are still the last
      // two entries.
      for (U32 edge = 0; edge < 4; edge++)
      {
         const S32 sum = segmentCrossings(corners[edge], corners[(edge + 1) % 4], polygon, out);
         if (edge >= 2)
            swapIfBent(sum);
         const Point2F& corner = corners[(edge + 1) % 4];
         if (insidePolygon(corner, polygon))
            out.pushBack(corner);
      }
      // Polygon points inside the box are added last. This also builds the outline when the
      // polygon lies wholly within the box and the walk above found nothing.
      for (U32 i = 0; i < polygon.size(); i++)
      {
         const Point2F& p = polygon[i];
         if (p.x < -1.0f || p.x > 1.0f || p.y < -1.0f || p.y > 1.0f)
            continue;
         if (out.empty())
         {
            out.pushBack(p);
            continue;
         }
         // The first slot that keeps the outline convex wins, and a point that fits nowhere is
         // dropped. The very end needs no try, as it is the same place in the ring as slot 0.
         for (U32 at = 0; at < out.size(); at++)
         {
            out.insert(at, p);
            if (physicsIsConvexPolygon(out.size(), out.address()))
               break;
            out.erase(at);
         }
      }
   }
}

// Points span the layer from -1 to 1 on both axes. The polygon is rescaled to each cell's own -1
// to 1 range and cut to it, so it should be convex.
void qelTileLayer::setCollisionPolyCustom(U32 count, const Point2F* points)
{
   if (!mTiles || count == 0)
      return;
   if (count > MaxPolygonPoints)
   {
      Con::warnf("qelTileLayer::setCollisionPolyCustom() - Cannot generate a %d edged collision polygon.  Maximum is %d!",
                 S32(count), S32(MaxPolygonPoints));
      return;
   }
   Vector<Point2F> local, clipped;
   for (U32 x = 0; x < mTileCountX; x++)
      for (U32 y = 0; y < mTileCountY; y++)
      {
         local.clear();
         clipped.clear();
         // With 4 columns, a layer x of -0.25 seen from column 1 becomes (0.375 - 0.25) * 4 * 2 -
         // 1 = 0, the middle of that cell.
         for (U32 i = 0; i < count; i++)
            local.pushBack(Point2F(((points[i].x + 1.0f) / 2.0f - F32(x) / F32(mTileCountX)) * F32(mTileCountX) * 2.0f - 1.0f,
                                    ((points[i].y + 1.0f) / 2.0f - F32(y) / F32(mTileCountY)) * F32(mTileCountY) * 2.0f - 1.0f));
         // An empty cut means the polygon misses the cell, which then keeps the collision state
         // and shape it had.
         clipToUnitBox(local, clipped);
         // More crossings than a body holds cannot be a convex cut: leave the cell.
         if (clipped.empty() || clipped.size() > MaxPolygonPoints)
            continue;
         setTileCollisionActive(x, y, true);
         setTileCollisionPolyCustom(x, y, clipped.size(), clipped.address());
      }
}
