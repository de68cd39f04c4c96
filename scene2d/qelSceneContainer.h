// qelSceneContainer.h -- the spatial index of a 2D scene: a wrapping grid of bins with an overflow list and a scope list.
#pragma once

#include "core/vector.h"
#include "math/rect.h"

class qelPhysics;
class qelSceneContainer;

/// One of an object's places in the container: which bin (or the overflow
/// list) and which entry of it.  An object's nodes are chained through
/// nextOfObject, which also links the free list.
struct qelContainerNode
{
   class qelContainerObject* object = nullptr;
   qelContainerNode* nextOfObject = nullptr;
   U32 bin = 0;    ///< index into the bin array, or the overflow list
   U32 slot = 0;   ///< index of the node's entry in that bin
};

/// One object in one bin, kept contiguous per bin so that a query reads a
/// bin's rectangles without touching the objects.  min and max are the
/// object's spatial rectangle (point, point + extent) as of its last add or
/// update.
struct qelContainerEntry
{
   Point2F min, max;
   class qelContainerObject* object;
};

/// A bin: a dense, unordered array of entries (grows, never shrinks until
/// the container is destroyed).
struct qelContainerBin
{
   qelContainerEntry* entries = nullptr;
   U32 count = 0;
   U32 capacity = 0;
};

/// What the container knows of a scene object.  The owner keeps the public
/// fields current and calls updateSceneObject whenever the spatial rectangle
/// changes, also while disabled: the container tests the rectangle as of the
/// last add or update.  The container alone writes the private bookkeeping.
class qelContainerObject
{
   friend class qelSceneContainer;
   // The stamp, masks and flags that every query reads of a hit come first
   // and fit in 16 bytes: one cache line per object met.
   U32 mVisitStamp = 0;

public:
   U32 layerMask = 1;                 ///< one bit: the object's layer
   U32 groupMask = 1;                 ///< one bit: the object's graph group
   bool enabled = true;
   bool pendingDelete = false;        ///< queued for safe deletion
   bool queryable = true;
   bool visible = true;
   RectF spatialRect;                 ///< the rectangle the object is binned by
   RectF worldClipRect;               ///< axis-aligned bounds of the world corners (area queries with useArea)
   U32 collisionLayers = 0xFFFFFFFF;  ///< layers this object's collisions look at
   U32 collisionGroups = 0xFFFFFFFF;
   bool skipViewTest = false;         ///< goes to the scope list: found by every area query
   bool canSendCollision = true;      ///< collision active for sending and not suppressed
   qelPhysics* body = nullptr;        ///< line tests and the swept displacement; required for line and candidate queries
   Point2F lineHitNormal;             ///< written by a line query that hits
   F32 lineHitTime = 0.0f;

private:
   qelContainerNode* mFirstNode = nullptr;   ///< null while in no bin
   U32 mBinRange[4] = { 0, 0, 0, 0 };        ///< min x, min y, max x, max y bins, unwrapped

public:
   bool isInContainer() const { return mFirstNode != nullptr; }
};

/// (object, user data): called once per hit.
typedef void (*qelContainerCallback)(qelContainerObject* object, void* data);

/// Invariants: every node is either free or stands for exactly one entry,
/// binAt(node->bin).entries[node->slot], whose object is the node's; an
/// object has at most one entry per bin; an object met in several bins is
/// tested once per query, through its visit stamp; nodes and bin storage are
/// recycled, so neither inserts nor queries allocate once warm.  Callbacks
/// may move, add and remove objects during a query (the walk reads entries by
/// index); an entry moved past the walk is then missed for that query.  The
/// container does not own the objects.  Main thread only.
class qelSceneContainer
{
public:
   static constexpr F32 DefaultBinSize = 20.0f;
   static constexpr U32 DefaultBinCount = 256;
   static constexpr U32 MaxBinCount = 4096;
   static constexpr U32 NodeBlockSize = 4096;

   qelSceneContainer() {}
   virtual ~qelSceneContainer();
   qelSceneContainer(const qelSceneContainer&) = delete;
   qelSceneContainer& operator=(const qelSceneContainer&) = delete;

   /// Sets up the grid.  A bin size that is not a finite number above 0, or
   /// a bin count outside 1..4096, is refused with a warning and the default
   /// (20, 256) is used in its place.  An earlier grid is destroyed first.
   void initialise(F32 binSize, U32 binCount);
   /// Frees the grid and every node; the container can be set up again.
   void destroy();
   bool isInitialised() const { return mBins != nullptr; }

   void addSceneObject(qelContainerObject* object);
   /// Re-bins a moved object when its bin range changed (one relocation);
   /// adds one not yet in; nothing for a scope-list object.  A disabled
   /// object keeps its bins but its rectangle is refreshed.
   void updateSceneObject(qelContainerObject* object);
   void removeSceneObject(qelContainerObject* object);

   /// Objects whose rectangle (world clip rectangle with useArea, else the
   /// spatial one) overlaps the area with positive size, plus the scope list.
   U32 findObjectsInArea(const RectF& area, U32 layerMask, U32 groupMask, bool includeInvisible, bool requireQueryable,
                         qelContainerCallback callback, void* data, const qelContainerObject* excluded, bool useArea);
   /// Queryable objects whose body the segment hits (castLine); the hit
   /// normal and time are written into the object.
   U32 findObjectsAlongLine(const Point2F& start, const Point2F& end, U32 layerMask, U32 groupMask,
                            bool includeInvisible, qelContainerCallback callback, void* data,
                            const qelContainerObject* excluded);
   /// Candidates of the object's swept move over `elapsed`: objects whose
   /// spatial rectangle meets the sweep rectangle, written to `sweep`.
   U32 findCollisionCandidates(qelContainerObject* object, F32 elapsed, qelContainerCallback callback, void* data,
                               RectF& sweep);

   /// One axis of the wrapping bin computation; `last` may pass binCount - 1
   /// (reduced modulo binCount when visited).  Finite values only.
   void getBinRange(F32 min, F32 max, U32& first, U32& last) const;
   void getBinRect(const RectF& rect, U32& minX, U32& minY, U32& maxX, U32& maxY) const;

   F32 getBinSize() const { return mBinSize; }
   U32 getBinCount() const { return mBinCount; }
   F32 getTotalSize() const { return mTotalSize; }
   U32 getNodeBlockCount() const { return mNodeBlocks.size(); }
   U32 getBinRelocations() const { return mBinRelocations; }
   U32 getBinSearches() const { return mBinSearches; }
   void resetStats() { mBinRelocations = mBinSearches = 0; }

private:
   static constexpr U32 OverflowBin = 0xFFFFFFFF;

   qelContainerNode* takeNode();
   /// Appends an entry for the object to the bin (OverflowBin for the overflow list).
   qelContainerNode* enter(qelContainerObject* object, U32 binIndex);
   qelContainerBin& binAt(U32 index) { return index == OverflowBin ? mOverflow : mBins[index]; }
   /// Bin coordinates come unwrapped but below 2 x binCount: a subtraction
   /// wraps them, without a division per bin visited.
   U32 wrapBin(U32 v) const { return v < mBinCount ? v : v < 2 * mBinCount ? v - mBinCount : v % mBinCount; }
   U32 binIndex(U32 x, U32 y) const { return wrapBin(y) * mBinCount + wrapBin(x); }
   qelContainerBin& bin(U32 x, U32 y) { return mBins[binIndex(x, y)]; }
   /// Not yet visited in this query (and now marked).
   bool firstVisit(qelContainerObject* object)
   {
      if (object->mVisitStamp == mQueryStamp)
         return false;
      object->mVisitStamp = mQueryStamp;
      return true;
   }
   /// The segment against the entry's rectangle (when boxTest), the filters
   /// of line queries, then the body's castLine.
   bool lineHit(const qelContainerEntry& entry, const Point2F& start, const Point2F& end, bool boxTest);
   void walkLineBin(U32 x, U32 y, const Point2F& start, const Point2F& end, U32& hits);

   F32 mBinSize = 0.0f;
   U32 mBinCount = 0;
   F32 mTotalSize = 0.0f;
   Vector<qelContainerNode*> mNodeBlocks;
   qelContainerNode* mFreeNodes = nullptr;
   qelContainerBin* mBins = nullptr;   ///< binCount x binCount
   qelContainerBin mOverflow;
   Vector<qelContainerObject*> mScopeObjects;
   qelContainerNode mScopeSentinel;
   U32 mQueryStamp = 1;
   U32 mBinRelocations = 0;
   U32 mBinSearches = 0;

   // The line query's filters, held for the bin walk.
   U32 mLineLayers = 0, mLineGroups = 0;
   bool mLineInvisible = false;
   const qelContainerObject* mLineExcluded = nullptr;
   qelContainerCallback mLineCallback = nullptr;
   void* mLineData = nullptr;
};
