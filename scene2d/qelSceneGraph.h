// qelSceneGraph.h -- a 2D scene: membership of its objects, the stepping ring, safe deletion, the fixed tick and blending.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "console/objects/simSet.h"
#include "platform/tickable.h"
#include "scene2d/qelSceneContainer.h"
#include "scene2d/qelSceneStats.h"

class qelBaseDatablock;
class qelSceneObject;
class Stream;
struct qelStreamLoadContext;
class qelSceneObjectGroup;
class qelSceneViewer;

/// Invariants: every object in the ring has this graph as its scene graph
/// and is a member of the set; `mSceneObjectCount` is the ring's length; an
/// object is in the safe-delete queue at most once (its queued flag says so).
///
/// While the graph steps its objects (the three passes of a tick and the
/// zero-time pass of addToScene) nothing in it is destroyed: a deletion of a
/// member becomes a safe delete, and every object being stepped is pinned.
class qelSceneGraph : public SimSet, public virtual ITickable
{
   typedef SimSet Parent;

public:
   DECLARE_CONOBJECT(qelSceneGraph);
   static void initPersistFields();

   static constexpr F32 TickSeconds = 0.032f;

   qelSceneGraph();
   ~qelSceneGraph() override;

   bool onAdd() override;
   void onRemove() override;
   /// Also drops the "config" datablock when that one is deleted.
   void onDeleteNotify(SimObject* object) override;
   /// Scene objects join through addToScene; the graph never holds itself
   /// nor a set that holds it.
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;

   // ---- Membership ---------------------------------------------------------------------
   /// Leaves the old scene first; refused (with a message) for an invalid layer.
   void addToScene(qelSceneObject* object, bool sendCallback = true);
   void removeFromScene(qelSceneObject* object);
   /// Every object leaves, last first; with `deleteObjects` each is deleted.
   void clearScene(bool deleteObjects);
   void queueSafeDelete(qelSceneObject* object);
   /// Deletes the queued objects that are ready (all with `force`).
   void flushSafeDeletes(bool force);
   void updateObjectBins(qelSceneObject* object);

   // ---- Object groups (qelSceneGraphGroups.cpp) ----------------------------------------
   /// The group leaves any other scene and brings every member (nested groups too) into this one.
   void addGroup(qelSceneObjectGroup* group);
   /// Every member leaves the scene but stays in the group; the group leaves the set.
   void removeGroup(qelSceneObjectGroup* group);
   /// True when the object's group sits in this scene (the group stands in the set for it).
   bool isHeldThroughGroup(SimObject* object) const;

   U32 getSceneObjectCount() const { return mSceneObjectCount; }
   /// The index-th ring member, null out of range.
   qelSceneObject* getSceneObjectByIndex(U32 index) const;
   U32 collectSceneObjects(Vector<qelSceneObject*>& out) const;
   /// Called whenever the ring's members or order change: the tick's list is made again.
   void ringChanged()
   {
      mRingChanges = mRingChanges + 1 ? mRingChanges + 1 : 1;
      if (mRunningTick)
         pinRunningTicks();
   }
   /// A ring member's need of the finish pass ("onUpdate" or its kind's own step) came or went.
   void finishStepNeedChanged(bool on) { on ? mFinishStepCount++ : mFinishStepCount--; }
   qelSceneObject* getGlobalTileMap() const { return mGlobalTileMap; }
   /// True inside the step passes: deletions of members are deferred.
   bool isStepping() const { return mStepDepth > 0; }

   // ---- Time ------------------------------------------------------------------------------
   void stepFixedTick() override;
   void blendBetweenTicks(F32 fraction) override;
   void advanceFrameTime(F32 seconds) override {}
   F32 getSceneTime() const { return mSceneTime; }
   void setScenePause(bool paused) { mScenePaused = paused; }
   bool getScenePause() const { return mScenePaused; }
   U32 getTickCount() const { return mTickCount; }
   const qelSceneStats& getStats() const { return mStats; }

   // ---- Scene-wide force --------------------------------------------------------------------
   void setConstantForce(const Point2F& force, bool gravitic);
   const Point2F& getConstantForce() const { return mConstantForce; }
   bool getConstantForceActive() const { return mConstantForceActive; }
   bool getConstantForceGravitic() const { return mConstantForceGravitic; }

   // ---- Container ------------------------------------------------------------------------------
   void initialise(F32 binSize, U32 binCount, bool useLayerSorting, bool lastInFrontSorting);
   void initialiseDefaults() { initialise(20.0f, 256, true, true); }
   qelSceneContainer& getContainer() { return mContainer; }

   // ---- Scene files and script text (qelSceneFile.cpp) ------------------------------------------
   // One "2DSG" block: the graph's settings, then per object (not the
   // children that others write) its class name and its record.
   static constexpr S32 StreamVersion = 3;
   /// The save cannot be cut: the old file stays until the new one is complete.
   bool saveScene(const char* path);
   /// On failure the scene is emptied (everything made by the load is gone).
   bool loadScene(const char* path);
   bool saveStream(Stream& stream, U32 saveKey, S32 firstSerialId);
   bool loadStream(Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion2(qelSceneGraph& graph, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion3(qelSceneGraph& graph, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion2(qelSceneGraph& graph, Stream& stream, U32 saveKey, S32 firstSerialId);
   static bool saveVersion3(qelSceneGraph& graph, Stream& stream, U32 saveKey, S32 firstSerialId);
   /// A fresh save pass key (copies, clones and copy files take one each).
   U32 nextSaveKey() { return ++mSaveSerialKey; }
   /// Members carry "mountID" while they are written as script text.
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   /// After a script-text load: mounts follow "mountID"/"mountToID", then both fields go.
   void performPostInit();
   bool isLoadingScene() const { return mLoadingScene; }
   U32 getDebugMask() const { return mDebugMask; }
   void setDebugMask(U32 mask) { mDebugMask = mask; }
   // ---- Drawing, picks, draw order and windows (qelSceneGraphRender.cpp) ------------------------
   enum DrawOrderCommand : S32
   {
      OrderFront = 0,
      OrderBack = 1,
      OrderForward = 2,
      OrderBackward = 3,
      OrderInvalid = 4,
   };
   enum LayerSortMode : S32
   {
      SortNormal = 0,
      SortYAxis = 1,
      SortXAxis = 2,
      SortNegativeYAxis = 3,
      SortNegativeXAxis = 4,
   };
   /// "FRONT", "BACK", "FORWARD", "BACKWARD" ignoring case; anything else OrderInvalid.
   static S32 drawOrderCommandFromName(const char* name);
   /// Warns that `given` is none of the draw-order commands, listing them.
   static void warnInvalidDrawOrderCommand(const char* given);
   /// Layers 31 down to 0 of the objects in view, dgl's batch flushed
   /// after each layer; leaves blending off and the colour white.
   void drawView(const RectF& viewArea, U32 layerMask, U32 groupMask, qelSceneStats& stats);
   /// Picks fill the pick results, front-most layer first, and return their number.
   U32 pickPointObjects(const Point2F& point, U32 groupMask, U32 layerMask, bool includeInvisible,
                        const qelSceneObject* excluded, bool useArea);
   /// Earliest hit along the line first.
   U32 pickLineObjects(const Point2F& start, const Point2F& end, U32 groupMask, U32 layerMask, bool includeInvisible,
                       const qelSceneObject* excluded);
   U32 pickRectObjects(const Point2F& cornerA, const Point2F& cornerB, U32 groupMask, U32 layerMask,
                       bool includeInvisible, const qelSceneObject* excluded, bool useArea);
   /// Refused with a message (and 0) for a radius <= 0.
   U32 pickRadius(const Point2F& centre, F32 radius, U32 groupMask, U32 layerMask, bool includeInvisible,
                  const qelSceneObject* excluded);
   void resetPickList();
   const Vector<qelSceneObject*>& getPickResults() const { return mPickResults; }
   /// Within the object's layer; false when nothing changed or the object is elsewhere.
   bool setLayerDrawOrder(qelSceneObject* object, S32 command);
   /// Across layers (layer 0 is drawn last, in front).
   bool setSceneDrawOrder(qelSceneObject* object, S32 command);
   void setLayerSortMode(U32 layer, S32 mode) { mLayerSortMode[layer & 31] = mode; }
   S32 getLayerSortMode(U32 layer) const { return mLayerSortMode[layer & 31]; }
   bool getUseLayerSorting() const { return mUseLayerSorting; }
   F32 getMinFps() const { return mMinFps; }
   F32 getMaxFps() const { return mMaxFps; }
   U32 getMaxBinRelocations() const { return mMaxBinRelocations; }
   U32 getMaxBinCollisions() const { return mMaxBinCollisions; }
   qelSceneStats& getRenderStats() { return mStats; }

   void attachWindow(qelSceneViewer* window);
   void detachWindow(qelSceneViewer* window);
   bool isWindowAttached(const qelSceneViewer* window) const;
   /// Every attached window resets its scene graph.
   void detachAllWindows();
   const Vector<qelSceneViewer*>& getAttachedWindows() const { return mAttachedWindows; }
   qelSceneViewer* getRenderingWindow() const { return mRenderingWindow; }
   void setRenderingWindow(qelSceneViewer* window) { mRenderingWindow = window; }
   /// The object leaves the scene: a camera mounted to it dismounts and its mouse lock ends.
   void releaseObjectViews(qelSceneObject* object);
   /// Objects that receive every mouse event of every window of the scene.
   void setMouseLocked(qelSceneObject* object, bool locked);
   const Vector<qelSceneObject*>& getMouseLockedObjects() const { return mMouseLockedObjects; }

   /// The scene that new objects join in their onAdd (set by qelBeginScene).
   static SimObjectPtr<qelSceneGraph>& currentScene();
   static SimObjectPtr<qelSceneGraph>& lastAddedSceneGraph();

private:
   struct SafeDelete
   {
      S32 id;
      qelSceneObject* object;
      bool ready;
   };
   void linkToRing(qelSceneObject* object);
   void unlinkFromRing(qelSceneObject* object);
   /// The objects a running tick steps, listed at ring change `stamp`.  They
   /// are pinned from the first ring change after that on (see ringChanged).
   struct TickObjects
   {
      Vector<qelSceneObject*> objects;
      U32 stamp = 0;
      bool pinned = false;
      TickObjects* outer = nullptr;   ///< the tick this one runs inside, if any
   };
   /// One pass of a tick over the ring as it stands at the pass's start.
   template <typename Step>
   void stepPass(TickObjects& tick, Step step);
   /// Lists the ring again for the tick when it changed since the tick's list was made.
   void refreshTickObjects(TickObjects& tick);
   /// Ends the pins of the tick's list and hands the list back to be kept.
   void releaseTickObjects(TickObjects& tick);
   void pinRunningTicks();
   /// The ring as a list: the kept one while the ring is unchanged, else a new one.
   void takeTickList(Vector<qelSceneObject*>& out);
   /// Hands a taken list back, kept for the next tick while it is still current.
   void returnTickList(Vector<qelSceneObject*>& list, U32 stamp);
   bool shouldStep(qelSceneObject* object) const;
   /// The "config" field's setter: the datablock pointer type reads the text
   /// (and prints its messages); the graph then watches the new datablock.
   static bool setConfigField(void* object, const char* data);

   bool mInitialised = false;
   U32 mSceneObjectCount = 0;
   F32 mSceneTime = 0.0f;
   bool mScenePaused = false;
   Point2F mConstantForce;
   bool mConstantForceActive = false;
   bool mConstantForceGravitic = false;
   U32 mDebugMask = 0;
   qelSceneContainer mContainer;
   U32 mMaxBinRelocations = 0;
   U32 mMaxBinCollisions = 0;
   U32 mTickCount = 1;
   qelSceneObject* mObjectRing = nullptr;   ///< hidden sentinel, never registered
   SimObjectPtr<qelSceneObject> mGlobalTileMap;
   S32 mNextLayerOrderKey = 0;
   bool mUseLayerSorting = true;
   bool mLastInFrontSorting = true;
   bool mLoadingScene = false;
   qelSceneStats mStats;
   Vector<SafeDelete> mSafeDeleteQueue;
   Vector<SafeDelete> mSafeDeleteWork;
   /// The ring as a list, kept between ticks while `mRingChanges` stays at `mTickListStamp`.
   Vector<qelSceneObject*> mTickList;
   U32 mTickListStamp = 0;
   U32 mRingChanges = 1;
   TickObjects* mRunningTick = nullptr;   ///< innermost running tick
   U32 mFinishStepCount = 0;              ///< ring members that need the finish pass
   U32 mStepDepth = 0;
   /// "config": any 2D datablock the field accepts; only a valid
   /// qelSceneGraphDatablock seeds the container (in onAdd).  Watched, so it
   /// never outlives the datablock.
   qelBaseDatablock* mConfig = nullptr;
   U32 mSaveSerialKey = 2;
   U32 mLastSaveKey = 1;

   bool saveVersion(Stream& stream, U32 saveKey, S32 firstSerialId, S32 version);
   bool loadVersion(Stream& stream, const qelStreamLoadContext& context, S32 version);

   // Drawing, picks and windows (qelSceneGraphRender.cpp).
   void sortLayerList(Vector<qelSceneObject*>& list, S32 mode);
   /// The kept objects of the per-layer pick lists, layers 0..31, front-most first.
   template <typename Keep>
   U32 gatherPicks(Keep keep);
   F32 mMinFps = 10000.0f;
   F32 mMaxFps = 0.0f;
   S32 mLayerSortMode[32] = {};
   Vector<qelSceneObject*> mLayerRenderLists[32];
   Vector<qelSceneObject*> mLayerPickLists[32];
   Vector<qelSceneObject*> mPickResults;
   Vector<qelSceneViewer*> mAttachedWindows;
   qelSceneViewer* mRenderingWindow = nullptr;
   Vector<qelSceneObject*> mMouseLockedObjects;
};
