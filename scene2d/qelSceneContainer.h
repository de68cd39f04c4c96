// qelSceneContainer.h -- the spatial index of a 2D scene: a wrapping grid of bins with an overflow list and a scope list.
#pragma once

#include "core/vector.h"
#include "math/rect.h"

class qelPhysics;
class qelSceneContainer;

/// One object in one bin, kept contiguous per bin so that a query reads a
/// bin's rectangles and filters without touching the objects.  min and max
/// are the object's spatial rectangle (point, point + extent) as of its last
/// add or update; the masks and flags are copies of the object's as of its
/// last add, update or updateSceneObjectFlags.
struct qelContainerEntry
{
   // flags
   static constexpr U8 Visible = 1;
   static constexpr U8 Queryable = 2;
   /// The object has entries in other bins too: a query that tested the
   /// rectangle reports it only in the bin of the overlap's lower corner.
   static constexpr U8 Shared = 4;
   /// The object was entered or moved while a query ran: its visit stamp decides.
   static constexpr U8 CheckStamp = 8;
   /// Enabled, not queued for deletion, and in a layer and a group: only
   /// such entries are found.
   static constexpr U8 Findable = 16;

   Point2F min, max;
   class qelContainerObject* object;
   U16 firstX, firstY;   ///< the object's first bin column and row (wrapped)
   U8 layer;             ///< the bit of the object's one-bit layer mask
   U8 group;             ///< the bit of its one-bit group mask
   U8 flags;

   /// Shares a layer and a group with the query and has every flag of `required`.
   bool matches(U32 layers, U32 groups, U32 required) const
   {
      required |= Findable;
      return (flags & required) == required && ((layers >> layer) & 1u) && ((groups >> group) & 1u);
   }
};
static_assert(sizeof(qelContainerEntry) <= 32, "a bin entry fits half a cache line");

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
/// last add or update.  The bins hold copies of the filter fields (layerMask,
/// groupMask, enabled, pendingDelete, queryable, visible): after changing any
/// of them the owner calls updateSceneObject or updateSceneObjectFlags.  The
/// container alone writes the private bookkeeping.
class qelContainerObject
{
   friend class qelSceneContainer;
   // The fields are declared in an order that leaves no holes between them
   // (an object of each kind a scene holds tens of thousands of).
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

private:
   enum : U8
   {
      NotBinned,
      InScope,      ///< in the scope list, no entries
      InOverflow,   ///< one entry, in the overflow list
      InBins,       ///< one entry in each bin of mBinRange
   };
   U8 mBinState = NotBinned;
   U16 mBinRange[4] = { 0, 0, 0, 0 };   ///< min x, min y, max x, max y bins, unwrapped (below 2 x MaxBinCount)

public:
   F32 lineHitTime = 0.0f;
   qelPhysics* body = nullptr;        ///< line tests and the swept displacement; required for line and candidate queries
   Point2F lineHitNormal;             ///< written by a line query that hits

   qelContainerObject() {}
   ~qelContainerObject();
   qelContainerObject(const qelContainerObject&) = delete;
   qelContainerObject& operator=(const qelContainerObject&) = delete;

   bool isInContainer() const { return mBinState != NotBinned; }

private:
   /// The entry index of each of the object's bins, row by row over
   /// mBinRange (one index for the overflow list).  Up to InlineSlots live
   /// in the object, which covers anything up to twice the bin size square;
   /// more take a block kept for the object's life.
   static constexpr U32 InlineSlots = 9;
   U32* slots() { return mSlotBlock ? mSlotBlock : mInlineSlots; }

   U32 mSlotCapacity = InlineSlots;
   U32 mInlineSlots[InlineSlots];
   U32* mSlotBlock = nullptr;
};

/// (object, user data): called once per hit.
typedef void (*qelContainerCallback)(qelContainerObject* object, void* data);

/// Invariants: an object in bins has one entry in each bin of its range,
/// and its slots name them: binAt(bin).entries[slot].object is the object;
/// an entry's layer, group and flags are the object's as of its owner's last report;
/// an object has at most one entry per bin, and only one entry unless its
/// entries are Shared.  A rectangle query visits each bin once and reports
/// an object once without reading it (Shared entries only in the bin of the
/// overlap's lower corner); line queries and CheckStamp entries go by the
/// object's visit stamp.  Bin storage is kept while a bin is over a quarter
/// full, so neither inserts nor queries allocate once warm, and a bin that
/// emptied gives back what it no longer needs.  Callbacks may move, add and
/// remove objects during a query (the walk reads entries by index): an
/// object added or updated while a query runs counts as visited by it, and
/// an entry moved past the walk is missed for that query.  The container
/// does not own the objects.  Main thread only.
class qelSceneContainer
{
public:
   static constexpr F32 DefaultBinSize = 20.0f;
   static constexpr U32 DefaultBinCount = 256;
   /// A million bins (16 MB of bin heads, allocated and cleared at once):
   /// far past what any scene needs, since the grid wraps, yet cheap enough
   /// that a scene file or a script cannot stall the engine by asking.
   static constexpr U32 MaxBinCount = 1024;

   qelSceneContainer() {}
   virtual ~qelSceneContainer();
   qelSceneContainer(const qelSceneContainer&) = delete;
   qelSceneContainer& operator=(const qelSceneContainer&) = delete;

   /// The one rule for grid settings, whoever asks (scripts, the scene-graph
   /// datablock, scene files): a finite bin size above 0, a bin count in
   /// 1..MaxBinCount, and a finite period (binSize x binCount).
   static bool validGrid(F32 binSize, U32 binCount);
   /// Sets up the grid.  Settings that validGrid refuses are replaced, with
   /// a warning, by the default (20, 256).  An earlier grid is destroyed first.
   void initialise(F32 binSize, U32 binCount);
   /// Frees the grid and every bin's storage; the container can be set up again.
   void destroy();
   bool isInitialised() const { return mBins != nullptr; }

   void addSceneObject(qelContainerObject* object);
   /// Re-bins a moved object when its bin range changed (one relocation);
   /// adds one not yet in; nothing for a scope-list object.  A disabled
   /// object keeps its bins but its rectangle is refreshed.
   void updateSceneObject(qelContainerObject* object);
   void removeSceneObject(qelContainerObject* object);
   /// Copies the object's masks and flags into its entries, after the owner
   /// changed them; nothing for an object in no bin or in the scope list.
   void updateSceneObjectFlags(qelContainerObject* object);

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
   /// Entries in the bins and the overflow list.
   U32 getEntryCount() const { return mEntryCount; }
   U32 getBinRelocations() const { return mBinRelocations; }
   U32 getBinSearches() const { return mBinSearches; }
   void resetStats() { mBinRelocations = mBinSearches = 0; }

private:
   static constexpr U32 OverflowBin = 0xFFFFFFFF;

   /// Appends an entry for the object to the bin (OverflowBin for the
   /// overflow list) and returns its index.
   U32 enter(qelContainerObject* object, U32 binIndex, bool shared);
   /// Drops the bin's entry at `slot`: the bin's last entry takes its place
   /// and that entry's object's slot follows.
   void leave(U32 binIndex, U32 slot);
   /// Where the object keeps the slot of its entry in the bin (it has one there).
   U32& slotIn(qelContainerObject& object, U32 binIndex);
   /// Calls visit(bin index, slot) for each of the object's entries, in its slot order.
   template <class Visit>
   void forEachEntry(qelContainerObject& object, Visit visit);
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
   /// What a query asks of an entry besides its place, and where hits go.
   struct QueryFilter
   {
      U32 layers = 0, groups = 0;
      U32 required = 0;   ///< qelContainerEntry flags the entry must have
      const qelContainerObject* excluded = nullptr;
      qelContainerCallback callback = nullptr;
      void* data = nullptr;

      bool passes(const qelContainerEntry& entry) const
      {
         return entry.matches(layers, groups, required) && entry.object != excluded;
      }
   };
   /// Calls the filter's callback for each entry of the bin that passes the
   /// filter, meets [lo, hi] with positive size (when rectTest) and, when
   /// clip is given, whose object's world clip rectangle meets it.
   /// (x, y) is the bin's place and (firstX, firstY) the query's first bin,
   /// all wrapped; the overflow list is walked with any values.
   U32 walkArea(qelContainerBin& b, const QueryFilter& filter, const Point2F& lo, const Point2F& hi, bool rectTest,
                const RectF* clip, bool countEach, U32 x, U32 y, U32 firstX, U32 firstY);
   /// The object's bin range, at most one period in each direction.
   void objectBinRange(const RectF& rect, U32 range[4]) const;
   /// The bins of the rectangle, each once, then the overflow list.
   U32 walkRect(const RectF& rect, const QueryFilter& filter, bool rectTest, const RectF* clip);
   /// The segment against the entry's rectangle (when boxTest), the filters
   /// of line queries, then the body's castLine.
   bool lineHit(const qelContainerEntry& entry, const QueryFilter& filter, const Point2F& start, const Point2F& end,
                bool boxTest);
   /// The bins of the given indexes, in order, after asking for all their entries.
   void walkLineBins(const U32* indexes, U32 count, const QueryFilter& filter, const Point2F& start, const Point2F& end,
                     U32& hits);

   F32 mBinSize = 0.0f;
   U32 mBinCount = 0;
   F32 mTotalSize = 0.0f;
   U32 mEntryCount = 0;
   qelContainerBin* mBins = nullptr;   ///< binCount x binCount
   qelContainerBin mOverflow;
   Vector<qelContainerObject*> mScopeObjects;
   U32 mQueryStamp = 1;
   U32 mQueriesRunning = 0;   ///< queries under way (callbacks may start more)
   U32 mBinRelocations = 0;
   U32 mBinSearches = 0;
};
