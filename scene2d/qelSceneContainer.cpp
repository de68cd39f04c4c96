// qelSceneContainer.cpp -- binning, unbinning and the area, line and collision-candidate queries of the wrapping grid.
#include "scene2d/qelSceneContainer.h"

#include "console/console.h"
#include "core/outOfMemory.h"
#include "platform/platformMemory.h"
#include "scene2d/physics/qelPhysics.h"
#include "scene2d/qelGeometry.h"

#include <cmath>
#include <cstdint>

namespace
{
   bool isFiniteRect(const RectF& r) { return qelIsFinite(r.point) && qelIsFinite(r.extent); }

   /// The overlap of two rectangles, each given by its corners, has positive width and height.
   bool overlaps(const Point2F& aMin, const Point2F& aMax, const Point2F& bMin, const Point2F& bMax)
   {
      return mathMin(aMax.x, bMax.x) - mathMax(aMin.x, bMin.x) > 0.0f &&
             mathMin(aMax.y, bMax.y) - mathMax(aMin.y, bMin.y) > 0.0f;
   }

   bool overlaps(const RectF& a, const RectF& b)
   {
      return overlaps(a.point, a.point + a.extent, b.point, b.point + b.extent);
   }

   /// The bit of a one-bit mask (0 for none).
   U8 maskBit(U32 mask) { return mask ? U8(__builtin_ctz(mask)) : 0; }

   /// The entry's copy of the object's rectangle, layer, group and flags
   /// (the bin bookkeeping flags stay).
   void copyObject(qelContainerEntry& entry, const qelContainerObject& object)
   {
      entry.min = object.spatialRect.point;
      entry.max = object.spatialRect.point + object.spatialRect.extent;
      entry.layer = maskBit(object.layerMask);
      entry.group = maskBit(object.groupMask);
      const bool findable = object.enabled && !object.pendingDelete && object.layerMask && object.groupMask;
      entry.flags = U8((entry.flags & (qelContainerEntry::Shared | qelContainerEntry::CheckStamp)) |
                       (object.visible ? qelContainerEntry::Visible : 0) |
                       (object.queryable ? qelContainerEntry::Queryable : 0) | (findable ? qelContainerEntry::Findable : 0));
   }

   U32 requiredFlags(bool requireQueryable, bool includeInvisible)
   {
      return (requireQueryable ? qelContainerEntry::Queryable : 0) |
             (includeInvisible ? 0 : qelContainerEntry::Visible);
   }

   /// A range that comes back round to its first bin stops before it, so
   /// that no bin is visited twice.
   void clampToPeriod(U32 first, U32& last, U32 binCount)
   {
      if (last - first >= binCount)
         last = first + binCount - 1;
   }

   /// Asks for the start of a bin's entries ahead of reading them: in a
   /// large scene the bins' storage is scattered over memory, and misses
   /// asked for together overlap.  A fixed reach, enough for the usual few
   /// entries, keeps the request free of branches on the bin's count (a
   /// prefetch past the storage is harmless).  The reach is added to the
   /// address as a number: a bin that never held an entry has a null
   /// pointer, which no offset may be applied to.
   void prefetchEntries(const qelContainerBin& b)
   {
      const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(b.entries);
      __builtin_prefetch(reinterpret_cast<const void*>(at));
      __builtin_prefetch(reinterpret_cast<const void*>(at + 64));
      __builtin_prefetch(reinterpret_cast<const void*>(at + 128));
   }

   /// Counts the queries under way for the lifetime of one.
   struct RunningQuery
   {
      U32& running;
      explicit RunningQuery(U32& count) : running(count) { running++; }
      ~RunningQuery() { running--; }
   };
}

qelContainerObject::~qelContainerObject()
{
   Platform::free(mSlotBlock);
}

qelSceneContainer::~qelSceneContainer()
{
   destroy();
}

bool qelSceneContainer::validGrid(F32 binSize, U32 binCount)
{
   return qelIsFinite(binSize) && binSize > 0.0f && binCount >= 1 && binCount <= MaxBinCount &&
          qelIsFinite(binSize * F32(binCount));
}

void qelSceneContainer::initialise(F32 binSize, U32 binCount)
{
   destroy();
   if (!validGrid(binSize, binCount))
   {
      Con::warnf("qelSceneContainer::initialise() - Invalid bin size %g or bin count %u; using %g and %u.", F64(binSize),
                 binCount, F64(DefaultBinSize), DefaultBinCount);
      binSize = DefaultBinSize;
      binCount = DefaultBinCount;
   }
   mBinSize = binSize;
   mBinCount = binCount;
   mTotalSize = binSize * F32(binCount);
   mBins = new qelContainerBin[binCount * binCount];
   mOverflow = qelContainerBin();
   mEntryCount = 0;
}

void qelSceneContainer::destroy()
{
   if (mBins)
      for (U32 i = 0; i < mBinCount * mBinCount; i++)
         Platform::free(mBins[i].entries);
   delete[] mBins;
   mBins = nullptr;
   mEntryCount = 0;
   Platform::free(mOverflow.entries);
   mOverflow = qelContainerBin();
   mScopeObjects.clear();
   mBinSize = 0.0f;
   mBinCount = 0;
   mTotalSize = 0.0f;
}

U32 qelSceneContainer::enter(qelContainerObject* object, U32 index, bool shared)
{
   qelContainerBin& b = binAt(index);
   if (b.count == b.capacity)
   {
      // Growing by half keeps a crowded bin's unused tail near a sixth of
      // its storage (doubling leaves a quarter on average), for a copy of
      // each entry about three times in its life instead of once.
      U32 capacity = b.capacity ? b.capacity + b.capacity / 2 : 4;
      dsize_t bytes = dsize_t(capacity) * sizeof(qelContainerEntry);
      void* grown = Platform::realloc(b.entries, bytes);
      if (!grown)
         outOfMemory("qelSceneContainer", bytes);
      b.entries = static_cast<qelContainerEntry*>(grown);
      b.capacity = capacity;
   }
   const U32 slot = b.count++;
   mEntryCount++;
   qelContainerEntry& entry = b.entries[slot];
   entry.object = object;
   entry.firstX = object->mBinRange[0];
   entry.firstY = object->mBinRange[1];
   // An object entered by a query's callback is not met again by that query.
   entry.flags = U8((shared ? qelContainerEntry::Shared : 0) | (mQueriesRunning ? qelContainerEntry::CheckStamp : 0));
   if (mQueriesRunning)
      object->mVisitStamp = mQueryStamp;
   copyObject(entry, *object);
   return slot;
}

void qelSceneContainer::leave(U32 index, U32 slot)
{
   qelContainerBin& b = binAt(index);
   const U32 last = b.count - 1;
   if (slot != last)
   {
      qelContainerEntry& moved = b.entries[slot];
      moved = b.entries[last];
      slotIn(*moved.object, index) = slot;
   }
   b.count = last;
   mEntryCount--;
   // A bin a crowd passed through (objects placed at the origin, then
   // moved) gives back half its storage once under a quarter full; the
   // gap keeps an object going to and fro from reallocating each time.
   if (b.capacity > 8 && b.count < b.capacity / 4)
   {
      const U32 capacity = b.capacity / 2;
      void* shrunk = Platform::realloc(b.entries, dsize_t(capacity) * sizeof(qelContainerEntry));
      if (shrunk)
      {
         b.entries = static_cast<qelContainerEntry*>(shrunk);
         b.capacity = capacity;
      }
   }
}

U32& qelSceneContainer::slotIn(qelContainerObject& object, U32 index)
{
   if (object.mBinState == qelContainerObject::InOverflow)
      return object.slots()[0];
   const U16* range = object.mBinRange;
   const U32 x = index % mBinCount, y = index / mBinCount;
   // The range's first bin is wrapped and spans at most one period.
   const U32 dx = x >= range[0] ? x - range[0] : x + mBinCount - range[0];
   const U32 dy = y >= range[1] ? y - range[1] : y + mBinCount - range[1];
   return object.slots()[dy * (U32(range[2]) - range[0] + 1) + dx];
}

template <class Visit>
void qelSceneContainer::forEachEntry(qelContainerObject& object, Visit visit)
{
   U32* slots = object.slots();
   if (object.mBinState == qelContainerObject::InOverflow)
   {
      visit(OverflowBin, slots[0]);
      return;
   }
   const U16* range = object.mBinRange;
   U32 k = 0;
   for (U32 y = range[1]; y <= range[3]; y++)
      for (U32 x = range[0]; x <= range[2]; x++)
         visit(binIndex(x, y), slots[k++]);
}

void qelSceneContainer::getBinRange(F32 min, F32 max, U32& first, U32& last) const
{
   auto wrap = [this](F32 v) {
      F32 r = mathFmod(v, mTotalSize);
      if (r < 0.0f)
      {
         r += mTotalSize;
         if (r == mTotalSize)
            r = mTotalSize - 0.01f;
      }
      return r;
   };
   F32 wMin = wrap(min);
   first = U32(wMin / mBinSize);
   // Rounding can put a value just under the period into bin binCount.
   if (first >= mBinCount)
      first = mBinCount - 1;
   // A range exactly one period long wraps back onto its first bin but
   // covers every column, like a longer one.
   if (max - min >= mTotalSize)
   {
      last = first + mBinCount - 1;
      return;
   }
   F32 wMax = wrap(max);
   last = U32(wMax / mBinSize);
   if (last >= mBinCount)
      last = mBinCount - 1;
   if (min != max && wMax < wMin)
      last += mBinCount;
}

void qelSceneContainer::getBinRect(const RectF& rect, U32& minX, U32& minY, U32& maxX, U32& maxY) const
{
   getBinRange(rect.point.x, rect.point.x + rect.extent.x, minX, maxX);
   getBinRange(rect.point.y, rect.point.y + rect.extent.y, minY, maxY);
}

void qelSceneContainer::objectBinRange(const RectF& rect, U32 range[4]) const
{
   getBinRect(rect, range[0], range[1], range[2], range[3]);
   clampToPeriod(range[0], range[2], mBinCount);
   clampToPeriod(range[1], range[3], mBinCount);
}

void qelSceneContainer::addSceneObject(qelContainerObject* object)
{
   if (!mBins || object->mBinState != qelContainerObject::NotBinned)
      return;
   if (object->skipViewTest)
   {
      mScopeObjects.pushBack(object);
      object->mBinState = qelContainerObject::InScope;
      return;
   }
   U32 range[4] = { 0, 0, 0, 0 };
   // A rectangle that is not finite has no bins: it waits in the overflow list.
   bool finite = isFiniteRect(object->spatialRect);
   if (finite)
      objectBinRange(object->spatialRect, range);
   for (U32 i = 0; i < 4; i++)
      object->mBinRange[i] = U16(range[i]);
   if (!finite || (range[2] - range[0] + 1 >= mBinCount && range[3] - range[1] + 1 >= mBinCount))
   {
      object->mBinState = qelContainerObject::InOverflow;
      object->slots()[0] = enter(object, OverflowBin, false);
      return;
   }
   const U32 count = (range[2] - range[0] + 1) * (range[3] - range[1] + 1);
   if (count > object->mSlotCapacity)
   {
      void* block = Platform::realloc(object->mSlotBlock, dsize_t(count) * sizeof(U32));
      if (!block)
         outOfMemory("qelSceneContainer", dsize_t(count) * sizeof(U32));
      object->mSlotBlock = static_cast<U32*>(block);
      object->mSlotCapacity = count;
   }
   object->mBinState = qelContainerObject::InBins;
   const bool shared = count > 1;
   U32* slots = object->slots();
   U32 k = 0;
   for (U32 y = range[1]; y <= range[3]; y++)
      for (U32 x = range[0]; x <= range[2]; x++)
         slots[k++] = enter(object, binIndex(x, y), shared);
}

void qelSceneContainer::updateSceneObject(qelContainerObject* object)
{
   if (!mBins)
      return;
   if (object->mBinState == qelContainerObject::NotBinned)
   {
      if (object->enabled)
         addSceneObject(object);
      return;
   }
   if (object->mBinState == qelContainerObject::InScope)
      return;
   U32 range[4] = { 0, 0, 0, 0 };
   bool finite = isFiniteRect(object->spatialRect);
   if (finite)
      objectBinRange(object->spatialRect, range);
   const U16* old = object->mBinRange;
   bool sameBins = finite && range[0] == old[0] && range[1] == old[1] && range[2] == old[2] && range[3] == old[3];
   if (sameBins || !object->enabled)
   {
      // A disabled object keeps its bins until it is enabled and moves again;
      // either way its entries carry its rectangle and flags as they are now.
      // Moved under a running query, it is not met again by that query.
      if (mQueriesRunning)
         object->mVisitStamp = mQueryStamp;
      const U8 checkStamp = mQueriesRunning ? qelContainerEntry::CheckStamp : 0;
      forEachEntry(*object, [&](U32 index, U32 slot) {
         qelContainerEntry& entry = binAt(index).entries[slot];
         entry.flags = U8((entry.flags & ~qelContainerEntry::CheckStamp) | checkStamp);
         copyObject(entry, *object);
      });
      return;
   }
   removeSceneObject(object);
   addSceneObject(object);
   mBinRelocations++;
}

void qelSceneContainer::updateSceneObjectFlags(qelContainerObject* object)
{
   if (object->mBinState != qelContainerObject::InBins && object->mBinState != qelContainerObject::InOverflow)
      return;
   forEachEntry(*object, [&](U32 index, U32 slot) { copyObject(binAt(index).entries[slot], *object); });
}

void qelSceneContainer::removeSceneObject(qelContainerObject* object)
{
   if (object->mBinState == qelContainerObject::InScope)
   {
      object->mBinState = qelContainerObject::NotBinned;
      for (U32 i = 0; i < mScopeObjects.size(); i++)
         if (mScopeObjects[i] == object)
         {
            mScopeObjects.eraseUnordered(i);
            return;
         }
      Con::warnf("qelSceneContainer::removeSceneObject() - Object 'Always Scope' but not in Scope-List! (%p)",
                 static_cast<void*>(object));
      return;
   }
   if (object->skipViewTest && object->mBinState == qelContainerObject::NotBinned)
   {
      for (U32 i = 0; i < mScopeObjects.size(); i++)
         if (mScopeObjects[i] == object)
            mScopeObjects.eraseUnordered(i);
      return;
   }
   if (object->mBinState == qelContainerObject::NotBinned)
      return;
   // Each leave reads only the slots of the moved entry's object, never this
   // object's own (it has one entry per bin), so the walk may go on after it.
   forEachEntry(*object, [&](U32 index, U32 slot) { leave(index, slot); });
   object->mBinState = qelContainerObject::NotBinned;
}

U32 qelSceneContainer::walkArea(qelContainerBin& b, const QueryFilter& filter, const Point2F& lo, const Point2F& hi,
                                bool rectTest, const RectF* clip, bool countEach, U32 x, U32 y, U32 firstX, U32 firstY)
{
   U32 hits = 0;
   // Entries are read by index: a callback may move objects and so grow or reorder a bin.
   for (U32 i = 0; i < b.count; i++)
   {
      if (countEach)
         mBinSearches++;
      const qelContainerEntry& entry = b.entries[i];
      // The overlap's lower corner lies in one bin of the object and of the
      // query: the object's first bin where it starts inside the query, else
      // the query's first bin.  Tested first, being the cheapest test that
      // turns away most entries of an object that spans several bins.
      const bool cornerDecides =
         rectTest && (entry.flags & (qelContainerEntry::Shared | qelContainerEntry::CheckStamp)) == qelContainerEntry::Shared;
      if (cornerDecides && (x != (entry.min.x >= lo.x ? entry.firstX : firstX) ||
                            y != (entry.min.y >= lo.y ? entry.firstY : firstY)))
         continue;
      if ((rectTest && !overlaps(lo, hi, entry.min, entry.max)) || !filter.passes(entry))
         continue;
      qelContainerObject* object = entry.object;
      if (!cornerDecides && (entry.flags & (qelContainerEntry::Shared | qelContainerEntry::CheckStamp)) &&
          !firstVisit(object))
         continue;
      if (clip && !overlaps(*clip, object->worldClipRect))
         continue;
      hits++;
      filter.callback(object, filter.data);
   }
   return hits;
}

U32 qelSceneContainer::walkRect(const RectF& rect, const QueryFilter& filter, bool rectTest, const RectF* clip)
{
   U32 minX, minY, maxX, maxY;
   getBinRect(rect, minX, minY, maxX, maxY);
   clampToPeriod(minX, maxX, mBinCount);
   clampToPeriod(minY, maxY, mBinCount);
   const Point2F lo = rect.point, hi = rect.point + rect.extent;
   U32 hits = 0;
   const U32 firstX = wrapBin(minX), firstY = wrapBin(minY);
   for (U32 y = minY; y <= maxY; y++)
      for (U32 x = minX; x <= maxX; x++)
         prefetchEntries(bin(x, y));
   for (U32 y = minY; y <= maxY; y++)
      for (U32 x = minX; x <= maxX; x++)
      {
         mBinSearches++;
         hits += walkArea(bin(x, y), filter, lo, hi, rectTest, clip, false, wrapBin(x), wrapBin(y), firstX, firstY);
      }
   return hits + walkArea(mOverflow, filter, lo, hi, rectTest, clip, true, 0, 0, 0, 0);
}

U32 qelSceneContainer::findObjectsInArea(const RectF& area, U32 layerMask, U32 groupMask, bool includeInvisible,
                                         bool requireQueryable, qelContainerCallback callback, void* data,
                                         const qelContainerObject* excluded, bool useArea)
{
   if (!mBins || !isFiniteRect(area))
      return 0;
   RunningQuery running(mQueriesRunning);
   mQueryStamp++;
   QueryFilter filter;
   filter.layers = layerMask;
   filter.groups = groupMask;
   filter.required = requiredFlags(requireQueryable, includeInvisible);
   filter.excluded = excluded;
   filter.callback = callback;
   filter.data = data;
   // With useArea the world clip rectangle decides and the entries' copy of
   // the spatial rectangle cannot screen the objects.
   U32 hits = walkRect(area, filter, !useArea, useArea ? &area : nullptr);
   for (U32 i = 0; i < mScopeObjects.size(); i++)
   {
      mBinSearches++;
      // Scope-list objects have no entries: the filter reads them as one.
      qelContainerObject* object = mScopeObjects[i];
      qelContainerEntry asEntry{};
      asEntry.object = object;
      copyObject(asEntry, *object);
      if (!filter.passes(asEntry) || !firstVisit(object))
         continue;
      hits++;
      callback(object, data);
   }
   return hits;
}

bool qelSceneContainer::lineHit(const qelContainerEntry& entry, const QueryFilter& filter, const Point2F& start,
                                const Point2F& end, bool boxTest)
{
   if (!filter.passes(entry) || (boxTest && !qelSegmentBoxEntry(start, end, entry.min, entry.max)))
      return false;
   // The line walk may come back to a bin: every object goes by its stamp.
   qelContainerObject* object = entry.object;
   if (!firstVisit(object) || !object->body)
      return false;
   return object->body->castLine(start, end, object->lineHitNormal, object->lineHitTime);
}

void qelSceneContainer::walkLineBins(const U32* indexes, U32 count, const QueryFilter& filter, const Point2F& start,
                                     const Point2F& end, U32& hits)
{
   for (U32 k = 0; k < count; k++)
      prefetchEntries(mBins[indexes[k]]);
   for (U32 k = 0; k < count; k++)
   {
      mBinSearches++;
      qelContainerBin& b = mBins[indexes[k]];
      for (U32 i = 0; i < b.count; i++)
      {
         qelContainerObject* object = b.entries[i].object;
         if (lineHit(b.entries[i], filter, start, end, true))
         {
            hits++;
            filter.callback(object, filter.data);
         }
      }
   }
}

U32 qelSceneContainer::findObjectsAlongLine(const Point2F& start, const Point2F& end, U32 layerMask, U32 groupMask,
                                            bool includeInvisible, qelContainerCallback callback, void* data,
                                            const qelContainerObject* excluded)
{
   if (!mBins || !qelIsFinite(start) || !qelIsFinite(end))
      return 0;
   RunningQuery running(mQueriesRunning);
   QueryFilter filter;
   filter.layers = layerMask;
   filter.groups = groupMask;
   filter.required = requiredFlags(true, includeInvisible);
   filter.excluded = excluded;
   filter.callback = callback;
   filter.data = data;
   mQueryStamp++;
   U32 hits = 0;
   for (U32 i = 0; i < mOverflow.count; i++)
   {
      mBinSearches++;
      qelContainerObject* object = mOverflow.entries[i].object;
      if (lineHit(mOverflow.entries[i], filter, start, end, false))
      {
         hits++;
         callback(object, data);
      }
   }

   // The bins along the line are walked in batches, each read ahead.
   U32 pending[32];
   U32 pendingCount = 0;
   auto visit = [&](U32 x, U32 y) {
      pending[pendingCount++] = binIndex(x, y);
      if (pendingCount == sizeof(pending) / sizeof(pending[0]))
      {
         walkLineBins(pending, pendingCount, filter, start, end, hits);
         pendingCount = 0;
      }
   };

   // Endpoints ordered by x.
   Point2F a = start, b = end;
   if (b.x < a.x)
   {
      a = end;
      b = start;
   }
   U32 bx0, bx1, by0, by1;
   getBinRange(a.x, b.x, bx0, bx1);
   getBinRange(mathMin(a.y, b.y), mathMax(a.y, b.y), by0, by1);
   const F32 dx = b.x - a.x;
   const F32 dy = mathFabs(b.y - a.y);
   if ((dx < mTotalSize && bx0 == bx1) || dy >= mTotalSize || dx >= mTotalSize || (by0 == by1))
   {
      // One column, one row, or a line that spans the grid's period in x:
      // every column of its x range (all of them at most) against every row
      // of its y range, which visits each bin once however long the line.
      for (U32 y = by0; y <= by1; y++)
         for (U32 x = bx0; x <= bx1; x++)
            visit(x, y);
      walkLineBins(pending, pendingCount, filter, start, end, hits);
      return hits;
   }

   // Shorter than one period in x: column by column, each against the rows
   // the line crosses inside it.
   const F64 slope = (F64(b.y) - F64(a.y)) / F64(dx);
   F64 offset = std::fmod(F64(a.x), F64(mBinSize));
   if (offset < 0.0)
      offset += mBinSize;
   const F64 firstLeft = F64(a.x) - offset;
   // A hair of slack on every side so a line along a bin edge visits both bins.
   const F64 slack = 0.001;
   F64 columnLeft = F64(a.x);
   for (U32 bx = bx0; bx <= bx1; bx++)
   {
      F64 columnRight = bx == bx1 ? F64(b.x) : mathMin(F32(firstLeft + F64(bx - bx0 + 1) * mBinSize), b.x);
      F64 y0 = F64(a.y) + (columnLeft - slack - F64(a.x)) * slope;
      F64 y1 = F64(a.y) + (columnRight + slack - F64(a.x)) * slope;
      U32 ry0, ry1;
      getBinRange(F32(std::fmin(y0, y1) - slack), F32(std::fmax(y0, y1) + slack), ry0, ry1);
      for (U32 by = ry0; by <= ry1; by++)
         visit(bx, by);
      columnLeft = columnRight;
   }
   walkLineBins(pending, pendingCount, filter, start, end, hits);
   return hits;
}

U32 qelSceneContainer::findCollisionCandidates(qelContainerObject* object, F32 elapsed, qelContainerCallback callback,
                                               void* data, RectF& sweep)
{
   sweep = object->spatialRect;
   if (!mBins || !object->canSendCollision || !object->enabled || !isFiniteRect(sweep) || !qelIsFinite(elapsed))
      return 0;
   Point2F move;
   if (object->body)
   {
      const qelPhysics& body = *object->body;
      move = body.getForwardMovementOnly()
                ? body.getRotationMatrix().apply(Point2F(0.0f, -body.getLinearVelocity().len() * elapsed))
                : body.getLinearVelocity() * elapsed;
   }
   move.snapZero();
   if (move.x < 0.0f)
      sweep.point.x += move.x;
   sweep.extent.x += mathFabs(move.x);
   if (move.y < 0.0f)
      sweep.point.y += move.y;
   sweep.extent.y += mathFabs(move.y);

   RunningQuery running(mQueriesRunning);
   mQueryStamp++;
   QueryFilter filter;
   filter.layers = object->collisionLayers;
   filter.groups = object->collisionGroups;
   filter.excluded = object;
   filter.callback = callback;
   filter.data = data;
   return walkRect(sweep, filter, true, nullptr);
}
