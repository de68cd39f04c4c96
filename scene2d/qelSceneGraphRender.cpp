// qelSceneGraphRender.cpp -- a scene's drawing layer by layer, its picks, draw order and the windows that show it.
#include "scene2d/qelSceneGraph.h"

#include "console/console.h"
#include "console/consoleValidValues.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformString.h"
#include "scene2d/qelQuadBatch.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelSceneViewer.h"

#include <algorithm>
#include <cstdlib>

namespace
{
   /// A picked or drawn object to the per-layer list of its layer.
   struct LayerLists
   {
      // Points at the first of 32 lists, one per layer: the render lists when drawing, the pick
      // lists when picking.
      Vector<qelSceneObject*>* lists;
   };
   void collectByLayer(qelContainerObject* hit, void* data)
   {
      qelSceneObject* object = static_cast<qelSceneObject*>(hit);
      // The mask keeps the index within the 32 lists for whatever layer number comes in; 33 would
      // land in list 1.
      static_cast<LayerLists*>(data)->lists[object->getLayer() & 31].pushBack(object);
   }

   /// Sort key of the axis modes: the sort point on that axis.
   F32 sortKey(const qelSceneObject* o, bool yAxis)
   {
      // The sort point is measured in half sizes from the position: at y 10 with height 4 and sort
      // point y 1, the key is 10 + 2 * 1 = 12.
      const Point2F& p = o->getPosition();
      const Point2F half = o->getSize() * 0.5f;
      return yAxis ? p.y + half.y * o->getSortPoint().y : p.x + half.x * o->getSortPoint().x;
   }

   /// Positive area of the intersection of two rectangles.
   bool overlap(const RectF& a, const RectF& b, RectF& out)
   {
      // For (0, 0, 10, 10) and (6, 4, 10, 10) the edges come to 6, 4, 10 and 10, so out becomes
      // (6, 4, 4, 6). Rectangles that merely touch give right == left and count as apart, and out
      // is then left unchanged.
      const F32 left = mathMax(a.point.x, b.point.x);
      const F32 top = mathMax(a.point.y, b.point.y);
      const F32 right = mathMin(a.point.x + a.extent.x, b.point.x + b.extent.x);
      const F32 bottom = mathMin(a.point.y + a.extent.y, b.point.y + b.extent.y);
      if (right <= left || bottom <= top)
         return false;
      out = RectF(left, top, right - left, bottom - top);
      return true;
   }

   /// The tick length with which picks test a still shape against the objects.
   constexpr F32 PickElapsed = 1.0f / 300.0f;
}

namespace
{
   // The index of a name is used directly as the command number, so this order has to agree with
   // OrderFront, OrderBack, OrderForward and OrderBackward.
   const char* const DrawOrderCommandNames[] = { "FRONT", "BACK", "FORWARD", "BACKWARD" };
}

S32 qelSceneGraph::drawOrderCommandFromName(const char* name)
{
   // Case does not matter, and a null name matches nothing and ends as OrderInvalid.
   for (S32 i = 0; i < 4; i++)
      if (name && Platform::stricmp(name, DrawOrderCommandNames[i]) == 0)
         return i;
   return OrderInvalid;
}

void qelSceneGraph::warnInvalidDrawOrderCommand(const char* given)
{
   Con::warnInvalidValue(given, 4, [](U32 i) { return DrawOrderCommandNames[i]; });
}

void qelSceneGraph::sortLayerList(Vector<qelSceneObject*>& list, S32 mode)
{
   // Each object's key is read once into a small record and the records are
   // sorted: a sort that read the keys from the objects would visit each
   // object many times.  Equal keys keep the order of the list.
   struct Keyed
   {
      // F64 holds both F32 positions and S32 order keys exactly. In F32 the order keys 16777216
      // and 16777217 would become equal.
      F64 key;
      U32 arrival;
      qelSceneObject* object;
   };
   static Vector<Keyed> keyed;   // rendering runs on the main thread only
   keyed.setSize(list.size());
   // A mode that is none of the four axis modes sorts by the layer order key. The negative modes
   // flip the sign, so positions 3 and 7 become -3 and -7 and the object at 7 comes first.
   const bool yAxis = mode == SortYAxis || mode == SortNegativeYAxis;
   const bool axis = yAxis || mode == SortXAxis || mode == SortNegativeXAxis;
   const F64 sign = mode == SortNegativeYAxis || mode == SortNegativeXAxis ? -1.0 : 1.0;
   for (U32 i = 0; i < list.size(); i++)
   {
      const qelSceneObject* o = list[i];
      keyed[i] = {axis ? sign * F64(sortKey(o, yAxis)) : F64(o->getLayerOrderKey()), i, list[i]};
   }
   // std::sort is not stable, so the arrival index settles ties; without it objects with equal
   // keys could swap places from frame to frame.
   std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      return a.key < b.key || (a.key == b.key && a.arrival < b.arrival);
   });
   for (U32 i = 0; i < list.size(); i++)
      list[i] = keyed[i].object;
}

// ---- Drawing --------------------------------------------------------------------------------

void qelSceneGraph::drawView(const RectF& viewArea, U32 layerMask, U32 groupMask, qelSceneStats& stats)
{
   SimObjectPin pin(this);
   // The script callback may move, add or delete objects, so it has to run before the render lists
   // are filled with object pointers.
   Con::executefOnObject(this, 1, "onUpdateScene");
   stats.potentialRenders = 0;
   stats.actualRenders = 0;
   stats.sortedObjects = 0;
   for (U32 layer = 0; layer < 32; layer++)
      mLayerRenderLists[layer].clear();
   LayerLists lists = {mLayerRenderLists};
   const U32 found = mContainer.findObjectsInArea(viewArea, layerMask, groupMask, false, false, &collectByLayer,
                                                  &lists, nullptr, false);
   if (found)
   {
      // Layers are drawn from 31 down to 0, which puts layer 0 on top. setSceneDrawOrder relies on
      // this when it treats 0 as the front.
      for (S32 layer = 31; layer >= 0; layer--)
      {
         Vector<qelSceneObject*>& list = mLayerRenderLists[layer];
         if (list.empty())
            continue;
         // Without layer sorting the objects are drawn in the order the container reported them.
         // Only sorted lists are counted: layers with 1, 3 and 5 objects add 8 to sortedObjects.
         if (mUseLayerSorting && list.size() > 1)
         {
            sortLayerList(list, mLayerSortMode[layer]);
            stats.sortedObjects += list.size();
         }
         for (U32 i = 0; i < list.size(); i++)
         {
            qelSceneObject* object = list[i];
            // Counted before the tests below, so an object that is skipped lowers the hit
            // percentage.
            stats.potentialRenders++;
            if (!object->getInitialStepDone())
               continue;
            // Starts as the whole clip rectangle because an object that skips the view test never
            // reaches overlap() and is drawn with this value. For the others overlap() narrows it
            // to the part inside the view.
            RectF visible = object->getWorldClipRect();
            if (!object->getSkipViewTest() && !overlap(object->getWorldClipRect(), viewArea, visible))
               continue;
            object->draw(viewArea, visible);
            stats.actualRenders++;
         }
         // Flushed once per layer, before any object of the next layer in front is drawn.
         qelQuadBatch::flushAll(true);
      }
      qelSceneObject::resetBlendState();
   }
   // With 40 potential and 30 actual renders this gives 100 / 40 * 30 = 75. A view without
   // candidates reports 100, which also avoids dividing by zero.
   stats.renderHitPercentage =
      stats.potentialRenders ? 100.0f / F32(stats.potentialRenders) * F32(stats.actualRenders) : 100.0f;
}

// ---- Picks ------------------------------------------------------------------------------------

void qelSceneGraph::resetPickList()
{
   // The lists hold plain object pointers, so every pick begins by emptying them, and the script
   // side empties them again once it has copied the ids.
   mPickResults.clear();
   for (U32 layer = 0; layer < 32; layer++)
      mLayerPickLists[layer].clear();
}

// Second stage of the area picks: the container has filled the per-layer lists with candidates,
// and keep is the exact test that decides which of them enter mPickResults. Layers go from 0
// upward, the reverse of drawing, so objects in front come first. The results are appended, so
// resetPickList has to have run before.
template <typename Keep>
U32 qelSceneGraph::gatherPicks(Keep keep)
{
   for (U32 layer = 0; layer < 32; layer++)
   {
      Vector<qelSceneObject*>& list = mLayerPickLists[layer];
      if (mUseLayerSorting && list.size() > 1)
         std::sort(list.begin(), list.end(), [](const qelSceneObject* a, const qelSceneObject* b) {
            // Descending, the opposite of the draw sort: keys 5, 9, 2 come out as 9, 5, 2. Only
            // the order key counts here, whatever sort mode the layer has.
            return a->getLayerOrderKey() > b->getLayerOrderKey();
         });
      for (U32 i = 0; i < list.size(); i++)
         if (keep(list[i]))
            mPickResults.pushBack(list[i]);
   }
   return mPickResults.size();
}

U32 qelSceneGraph::pickPointObjects(const Point2F& point, U32 groupMask, U32 layerMask, bool includeInvisible,
                                    const qelSceneObject* excluded, bool useArea)
{
   resetPickList();
   LayerLists lists = {mLayerPickLists};
   // The container is asked for a one-unit square starting at the point, so (10, 20) covers 10..11
   // by 20..21; the test below then narrows the candidates to the point itself. Note that the
   // container takes the layer mask first, while the picks take the group mask first.
   if (!mContainer.findObjectsInArea(RectF(point.x, point.y, 1.0f, 1.0f), layerMask, groupMask, includeInvisible,
                                     true, &collectByLayer, &lists, excluded, useArea))
      return 0;
   return gatherPicks([&](qelSceneObject* o) {
      if (!useArea)
         return o->getIsPointInObject(point);
      // The comparisons are strict, so a point on the border is outside: for a rectangle from 0 to
      // 10, x = 5 can hit but 0 and 10 cannot.
      const RectF& r = o->getWorldClipRect();
      return r.point.x < point.x && point.x < r.point.x + r.extent.x && r.point.y < point.y &&
             point.y < r.point.y + r.extent.y;
   });
}

U32 qelSceneGraph::pickLineObjects(const Point2F& start, const Point2F& end, U32 groupMask, U32 layerMask,
                                   bool includeInvisible, const qelSceneObject* excluded)
{
   resetPickList();
   // Hits go straight into mPickResults and bypass the layer lists, because a line pick is ordered
   // by hit time and not by layer.
   const U32 hits = mContainer.findObjectsAlongLine(
      start, end, layerMask, groupMask, includeInvisible,
      [](qelContainerObject* hit, void* data) {
         static_cast<Vector<qelSceneObject*>*>(data)->pushBack(static_cast<qelSceneObject*>(hit));
      },
      &mPickResults, excluded);
   // The stable sort leaves objects with the same hit time in the order the container found them.
   if (hits > 1)
      std::stable_sort(mPickResults.begin(), mPickResults.end(),
                       [](const qelSceneObject* a, const qelSceneObject* b) { return a->lineHitTime < b->lineHitTime; });
   return mPickResults.size();
}

U32 qelSceneGraph::pickRectObjects(const Point2F& cornerA, const Point2F& cornerB, U32 groupMask, U32 layerMask,
                                   bool includeInvisible, const qelSceneObject* excluded, bool useArea)
{
   resetPickList();
   // The corners may be any opposite pair: (8, 2) and (3, 6) give min (3, 2) and max (8, 6), an
   // area of 5 by 4. The extents therefore never come out negative.
   const Point2F min(mathMin(cornerA.x, cornerB.x), mathMin(cornerA.y, cornerB.y));
   const Point2F max(mathMax(cornerA.x, cornerB.x), mathMax(cornerA.y, cornerB.y));
   const RectF area(min.x, min.y, max.x - min.x, max.y - min.y);
   LayerLists lists = {mLayerPickLists};
   if (!mContainer.findObjectsInArea(area, layerMask, groupMask, includeInvisible, true, &collectByLayer, &lists,
                                     excluded, useArea))
      return 0;
   // A local four-sided body with the rectangle's centre and size, here (5.5, 4) and 5 by 4 for
   // the corners above. Each candidate's own body is tested against it, so the pick follows the
   // collision shape and not just the clip rectangle.
   qelPhysics probe;
   probe.initialise(nullptr, "pickRect");
   probe.setPosition((min + max) * 0.5f);
   probe.setSize(max - min);
   probe.setCollisionPolyPrimitive(4);
   return gatherPicks([&](qelSceneObject* o) {
      if (useArea)
      {
         RectF unused;
         return !o->getSkipViewTest() || overlap(o->getWorldClipRect(), area, unused);
      }
      qelCollisionStatus status;
      status.srcPhysics = &probe;
      status.dstPhysics = &o->getBody();
      return probe.calculateCollision(PickElapsed, status);
   });
}

U32 qelSceneGraph::pickRadius(const Point2F& centre, F32 radius, U32 groupMask, U32 layerMask, bool includeInvisible,
                              const qelSceneObject* excluded)
{
   if (radius <= 0.0f)
   {
      Con::warnf("qelSceneGraph::pickRadius() - Radius must be greater than zero! (%f)", F64(radius));
      // Cleared on refusal too, so a caller that reads the results afterwards finds none instead
      // of those of an earlier pick.
      resetPickList();
      return 0;
   }
   resetPickList();
   LayerLists lists = {mLayerPickLists};
   // The square around the circle: centre (10, 10) with radius 3 gives (7, 7) and 6 by 6.
   // Candidates that lie only in its corners are left for the circle test to reject.
   const RectF area(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
   if (!mContainer.findObjectsInArea(area, layerMask, groupMask, includeInvisible, true, &collectByLayer, &lists,
                                     excluded, false))
      return 0;
   qelPhysics probe;
   probe.initialise(nullptr, "pickRadius");
   probe.setPosition(centre);
   probe.setSize(Point2F(2.0f * radius, 2.0f * radius));
   probe.setCollisionDetection(qelPhysics::DetectCircle);
   probe.setCollisionCircleSuperscribed(false);
   return gatherPicks([&](qelSceneObject* o) {
      qelCollisionStatus status;
      status.srcPhysics = &probe;
      status.dstPhysics = &o->getBody();
      return probe.calculateCollision(PickElapsed, status);
   });
}

// ---- Draw order -------------------------------------------------------------------------------

bool qelSceneGraph::setLayerDrawOrder(qelSceneObject* object, S32 command)
{
   if (!object || object->getSceneGraph() != this)
   {
      Con::warnf("qelSceneGraph::setLayerDrawOrder - Selected object is not in specified scene! '%d'.",
                 object ? object->getId() : 0);
      return false;
   }
   // An object alone in the scene has nothing to trade places with.
   if (mSceneObjectCount == 1)
      return false;
   Vector<qelSceneObject*> layer;
   // mObjectRing itself marks the end of the ring and is no candidate, so the walk starts after it
   // and stops on reaching it.
   for (qelSceneObject* o = mObjectRing->mRingNext; o != mObjectRing; o = o->mRingNext)
      if (o->getLayer() == object->getLayer())
         layer.pushBack(o);
   // Sorted by order key even if the layer draws by an axis, so index 0 is the back and the last
   // index the front. Below, i is the object's index and j the front's.
   sortLayerList(layer, SortNormal);
   S32 i = 0;
   for (U32 k = 0; k < layer.size(); k++)
      if (layer[k] == object)
         i = S32(k);
   const S32 j = S32(layer.size()) - 1;
   switch (command)
   {
   case OrderFront:
   {
      if (i == j)
         return false;
      // The existing keys are rotated and no new ones made. With A1 B2 C3 D4 and B going to the
      // front, D takes 3, C takes 2 and B gets the saved 4: A1 C2 D3 B4. The loop runs downward so
      // that each key is read before it is overwritten.
      const S32 frontKey = layer[j]->getLayerOrderKey();
      for (S32 k = j; k > i; k--)
         layer[k]->setLayerOrderKey(layer[k - 1]->getLayerOrderKey());
      object->setLayerOrderKey(frontKey);
      reorderChild(object, nullptr);
      return true;
   }
   case OrderBack:
   {
      if (i == 0)
         return false;
      // The mirror image: with A1 B2 C3 D4 and C going to the back, A takes 2, B takes 3 and C
      // gets the saved 1. Here the loop has to run upward.
      const S32 backKey = layer[0]->getLayerOrderKey();
      for (S32 k = 0; k < i; k++)
         layer[k]->setLayerOrderKey(layer[k + 1]->getLayerOrderKey());
      object->setLayerOrderKey(backKey);
      if (size() > 0)
         reorderChild(object, first());
      return true;
   }
   case OrderForward:
   {
      if (i == j)
         return false;
      // One step is a swap of keys with the next object in front. In the child list the object
      // then goes before the one after that, or is passed with a null target when it has reached
      // the front.
      const S32 key = object->getLayerOrderKey();
      object->setLayerOrderKey(layer[i + 1]->getLayerOrderKey());
      layer[i + 1]->setLayerOrderKey(key);
      reorderChild(object, i + 2 <= j ? layer[i + 2] : nullptr);
      return true;
   }
   case OrderBackward:
   {
      if (i == 0)
         return false;
      const S32 key = object->getLayerOrderKey();
      object->setLayerOrderKey(layer[i - 1]->getLayerOrderKey());
      layer[i - 1]->setLayerOrderKey(key);
      // The local list still has its old order, so layer[i - 1] is the neighbour that was just
      // passed.
      reorderChild(object, layer[i - 1]);
      return true;
   }
   default:
      return true;
   }
}

bool qelSceneGraph::setSceneDrawOrder(qelSceneObject* object, S32 command)
{
   if (!object || object->getSceneGraph() != this)
   {
      Con::warnf("qelSceneGraph::setSceneDrawOrder - Selected object is not in specified scene! '%d'.",
                 object ? object->getId() : 0);
      return false;
   }
   switch (command)
   {
   case OrderFront:
   case OrderBack:
   {
      const S32 target = command == OrderFront ? 0 : 31;
      bool moved = false;
      if (object->getLayer() != target)
      {
         object->setLayer(target);
         moved = true;
      }
      // The call stands first on purpose: with moved on the left, || would skip it after a layer
      // change, and the object would not go to the end of its new layer.
      return setLayerDrawOrder(object, command) || moved;
   }
   case OrderForward:
   case OrderBackward:
   {
      const bool forward = command == OrderForward;
      bool moved = false;
      // Each pass tries one step within the layer and changes layer only when that fails, so empty
      // layers are crossed. Going forward from the front of layer 5 with layer 4 empty and X alone
      // in layer 3, the object ends in layer 3 just in front of X. The outermost layer ends the
      // loop, and the result then tells whether any layer was changed.
      for (;;)
      {
         if (setLayerDrawOrder(object, command))
            return true;
         const S32 layer = object->getLayer();
         if (layer == (forward ? 0 : 31))
            return moved;
         object->setLayer(forward ? layer - 1 : layer + 1);
         moved = true;
         // Enters the new layer from its far side; with its old key the object could land past
         // several objects at once. The next pass then takes the single step.
         setLayerDrawOrder(object, forward ? OrderBack : OrderFront);
      }
   }
   default:
      return false;
   }
}

// ---- Windows and mouse-locked objects ----------------------------------------------------------

void qelSceneGraph::attachWindow(qelSceneViewer* window)
{
   // Null and repeated windows are ignored. As a window is listed at most once, detachWindow can
   // stop at its first match.
   if (window && !isWindowAttached(window))
      mAttachedWindows.pushBack(window);
}

void qelSceneGraph::detachWindow(qelSceneViewer* window)
{
   for (U32 i = 0; i < mAttachedWindows.size(); i++)
      if (mAttachedWindows[i] == window)
      {
         mAttachedWindows.erase(i);
         return;
      }
}

bool qelSceneGraph::isWindowAttached(const qelSceneViewer* window) const
{
   for (U32 i = 0; i < mAttachedWindows.size(); i++)
      if (mAttachedWindows[i] == window)
         return true;
   return false;
}

void qelSceneGraph::detachAllWindows()
{
   // Resetting a window may already take it off this list, so the loop reads the last entry afresh
   // each time instead of keeping an index.
   while (!mAttachedWindows.empty())
   {
      qelSceneViewer* window = mAttachedWindows.last();
      window->resetSceneGraph();
      detachWindow(window);   // in case the window did not
   }
}

void qelSceneGraph::releaseObjectViews(qelSceneObject* object)
{
   if (qelSceneViewer* camera = object->getCameraWindow())
      camera->dismountMe(object);
   setMouseLocked(object, false);
}

void qelSceneGraph::setMouseLocked(qelSceneObject* object, bool locked)
{
   // The object's flag and its place in mMouseLockedObjects change together. Leaving early when
   // nothing changes keeps an object from being listed twice.
   if (object->getMouseLocked() == locked)
      return;
   object->setMouseLockedFlag(locked);
   if (locked)
      mMouseLockedObjects.pushBack(object);
   else
      for (U32 i = 0; i < mMouseLockedObjects.size(); i++)
         if (mMouseLockedObjects[i] == object)
         {
            mMouseLockedObjects.erase(i);
            break;
         }
}
