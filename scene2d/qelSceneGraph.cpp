// qelSceneGraph.cpp -- scene membership, the stepping ring, safe deletion, the fixed tick and blending.
#include "scene2d/qelSceneGraph.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "scene2d/qelDatablockPtrTypes.h"
#include "scene2d/qelSceneGraphDatablock.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelSceneObjectGroup.h"

#include <utility>

// Runs a 2D scene: admits and releases objects, steps them at a fixed rate and deletes queued ones
// at the start of a tick. An object that joins is recorded in its own scene pointer, the
// container's bins, the ring and the set, the last either directly or through its group.
// stepFixedTick lists the ring and passes over that list for forces, for integration and, when
// some member needs it, for finishing. A ring change raises a counter that makes the list stale
// and pins the objects of running ticks, so callbacks may add or remove objects mid-tick. Nothing
// can join before onAdd has made the ring's sentinel.
IMPLEMENT_CONOBJECT(qelSceneGraph);

namespace
{
   const EnumTable::Enums gLayerSortModeEnums[] = {
      {qelSceneGraph::SortNormal, "Normal"},
      {qelSceneGraph::SortYAxis, "Y Axis"},
      {qelSceneGraph::SortXAxis, "X Axis"},
      {qelSceneGraph::SortNegativeYAxis, "-Y Axis"},
      {qelSceneGraph::SortNegativeXAxis, "-X Axis"},
   };
   const EnumTable gLayerSortModeTable(5, gLayerSortModeEnums);
}

SimObjectPtr<qelSceneGraph>& qelSceneGraph::currentScene()
{
   // Built on the first call, so code that runs during static initialisation can use it whatever
   // the link order.
   static SimObjectPtr<qelSceneGraph> scene;
   return scene;
}

SimObjectPtr<qelSceneGraph>& qelSceneGraph::lastAddedSceneGraph()
{
   static SimObjectPtr<qelSceneGraph> scene;
   return scene;
}

qelSceneGraph::qelSceneGraph()
{
   mNSLinkMask = LinkClassName | LinkSuperClassName;
}

qelSceneGraph::~qelSceneGraph()
{
   // The sentinel is never registered, so it is deleted directly; it is null when onAdd never got
   // that far.
   delete mObjectRing;
}

void qelSceneGraph::initPersistFields()
{
   Parent::initPersistFields();
   addFieldWithAccessors("config", TypeqelBaseDatablockPtr, Offset(mConfig, qelSceneGraph), &setConfigField, nullptr);
   addField("UseLayerSorting", TypeBool, Offset(mUseLayerSorting, qelSceneGraph));
   for (U32 layer = 0; layer < 32; layer++)
   {
      char name[32];
      Platform::sprintf(name, sizeof(name), "layerSortMode%u", layer);
      // The name sits in a stack buffer that each round overwrites, so the string table must keep
      // the copy the field uses. The offset steps by one S32: layerSortMode3 lies 12 bytes past
      // the start of the array.
      addField(StringTable::insert(name), TypeEnum, Offset(mLayerSortMode, qelSceneGraph) + layer * sizeof(S32), 1,
               &gLayerSortModeTable);
   }
   addField("DebugRendering", TypeS32, Offset(mDebugMask, qelSceneGraph));
}

bool qelSceneGraph::setConfigField(void* object, const char* data)
{
   qelSceneGraph* graph = static_cast<qelSceneGraph*>(object);
   // The watch on the old datablock must end before the parse overwrites mConfig, which holds the
   // only pointer to it here.
   graph->removeDeleteNotify(graph->mConfig);
   Con::parseTypedValue(TypeqelBaseDatablockPtr, &graph->mConfig, 0, 1, &data, nullptr, 0);
   graph->addDeleteNotify(graph->mConfig);
   return false;
}

void qelSceneGraph::onDeleteNotify(SimObject* object)
{
   if (object == mConfig)
      mConfig = nullptr;
   Parent::onDeleteNotify(object);
}

bool qelSceneGraph::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A datablock of another kind casts to null and takes the warning branch below, although
   // mConfig itself stays set.
   qelSceneGraphDatablock* config = dynamic_cast<qelSceneGraphDatablock*>(mConfig);
   if (qelBaseDatablock::isValidDatablock(config))
      initialise(config->containerBinSize, U32(config->containerBinCount), config->useLayerSorting,
                 config->lastInFrontSorting);
   else
   {
      if (mConfig)
         Con::warnf("qelSceneGraph::onAdd() - Config datablock '%s' is not a valid qelSceneGraphDatablock; using the "
                    "default container settings.",
                    mConfig->getName() ? mConfig->getName() : "");
      // Settings from an earlier initialise call are kept; the defaults are only for a container
      // that has none yet.
      if (!mInitialised)
         initialiseDefaults();
   }
   // Must come before the tile map is added, because addToScene returns silently while there is no
   // ring.
   mObjectRing = new qelSceneObject();
   // Script callbacks below may delete the graph; the pin keeps it readable until this method
   // returns.
   SimObjectPin pin(this);
   ConsoleObject* created = ConsoleObject::createByName("qelTileMap");
   qelSceneObject* tileMap = dynamic_cast<qelSceneObject*>(created);
   if (!tileMap)
      delete created;
   else if (tileMap->registerObject())
   {
      addToScene(tileMap, true);
      mGlobalTileMap = tileMap;
   }
   else
      delete tileMap;
   lastAddedSceneGraph() = this;
   Con::executefOnObject(this, 1, "onAdd");
   return true;
}

void qelSceneGraph::onRemove()
{
   // Script hears of the removal first, while the graph is still registered and its objects are
   // still in the scene.
   Con::executefOnObject(this, 1, "onRemove");
   Parent::onRemove();
   clearScene(true);
   // Forced, so that objects still in this graph's queue go now even if they are not ready; no
   // later tick would flush them.
   flushSafeDeletes(true);
   detachAllWindows();
   mConfig = nullptr;   // the watch on it ends with the registration
}

void qelSceneGraph::initialise(F32 binSize, U32 binCount, bool useLayerSorting, bool lastInFrontSorting)
{
   if (mInitialised)
   {
      // The scene is emptied while the old bins still exist, since removeFromScene takes each
      // object out of the container. Initialising again therefore deletes the scene's objects.
      clearScene(true);
      mContainer.destroy();
   }
   mContainer.initialise(binSize, binCount);
   mUseLayerSorting = useLayerSorting;
   mLastInFrontSorting = lastInFrontSorting;
   mInitialised = true;
}

// ---- Membership ----------------------------------------------------------------------

void qelSceneGraph::addObject(SimObject* object)
{
   if (!object)
      return;
   if (object == this)
   {
      Con::warnf("qelSceneGraph::addObject() - A scene graph cannot contain itself! (%d)", getId());
      return;
   }
   if (SimSet* set = dynamic_cast<SimSet*>(object))
   {
      // A set that already holds this graph, at any depth, would make a circle.
      SimSetTreeIterator walk(set);
      for (SimObject* member = walk.current(); member; member = walk.next())
         if (member == this)
         {
            Con::warnf("qelSceneGraph::addObject() - Set '%d' holds this scene graph and cannot join it!",
                       object->getId());
            return;
         }
   }
   qelSceneObjectGroup* group = qelSceneObjectGroup::groupOf(object);
   if (qelSceneObjectGroup::sceneGraphOf(object) == this)
   {
      // Already in this scene: only the membership moves here (the group hands it back).
      if (group)
         group->removeObject(object);
      else
         Parent::addObject(object);
      return;
   }
   // The object comes from another scene or from none; it leaves its group first, so that it joins
   // this scene on its own account.
   if (group)
      group->removeObject(object);
   if (qelSceneObjectGroup* added = dynamic_cast<qelSceneObjectGroup*>(object))
      addGroup(added);
   else if (qelSceneObject* sceneObject = dynamic_cast<qelSceneObject*>(object))
      addToScene(sceneObject, true);
   else
      Parent::addObject(object);
}

void qelSceneGraph::removeObject(SimObject* object)
{
   Parent::removeObject(object);
}

void qelSceneGraph::linkToRing(qelSceneObject* object)
{
   // New objects go in just before the sentinel. With the ring S, A, B, adding C gives S, A, B, C
   // and back to S, so following mRingNext visits objects in order of joining and mRingPrev of the
   // sentinel is the newest.
   qelSceneObject* last = mObjectRing->mRingPrev;
   object->mRingPrev = last;
   object->mRingNext = mObjectRing;
   last->mRingNext = object;
   mObjectRing->mRingPrev = object;
   mSceneObjectCount++;
   // Counted on entry and taken off again in unlinkFromRing; a change of need in between must be
   // reported through finishStepNeedChanged, or the finish pass is skipped or run wrongly.
   if (object->needsFinishStep())
      finishStepNeedChanged(true);
   ringChanged();
}

void qelSceneGraph::unlinkFromRing(qelSceneObject* object)
{
   object->mRingPrev->mRingNext = object->mRingNext;
   object->mRingNext->mRingPrev = object->mRingPrev;
   // Linked to itself, the object no longer refers to its former neighbours, and unlinking it
   // again would leave them untouched.
   object->mRingNext = object->mRingPrev = object;
   mSceneObjectCount--;
   if (object->needsFinishStep())
      finishStepNeedChanged(false);
   // A running tick may still list this object; the call pins that list now, before the caller can
   // go on to delete the object.
   ringChanged();
}

void qelSceneGraph::addToScene(qelSceneObject* object, bool sendCallback)
{
   if (!object || !mObjectRing)
      return;
   if (qelSceneGraph* old = object->getSceneGraph())
   {
      if (!object->getIsChild() && Con::getBoolVariable("$pref::QEL::warnSceneOccupancy", false))
         Con::warnf("qelSceneGraph::addToScene() - Object '%d' is already in a SceneGraph!.", object->getId());
      // This also runs when the old scene is this one, so adding an object again is a full leave
      // and join. It precedes the layer check, so an object refused below ends up in no scene.
      old->removeFromScene(object);
   }
   // The cast lets one test catch both ends of the range: layer -1 becomes 4294967295 and is
   // refused like layer 32.
   if (U32(object->getLayer()) >= 32)
   {
      Con::warnf("qelSceneGraph::addToScene() - Object '%d' has invalid layer!", object->getId());
      return;
   }
   object->setSceneGraph(this);
   object->getBody().setPosition(object->getBody().getPosition());   // marks the body changed: bins follow
   object->updateSpatialBins(true);
   if (!object->isInRing())
      linkToRing(object);
   if (!mLoadingScene)
   {
      // The counter comes from scene files too: it wraps rather than overflows.
      if (mLastInFrontSorting)
      {
         // Uses the key, then advances it: from 0 the objects get 0, 1, 2. The unsigned sum turns
         // 2147483647 into the lowest S32 without signed overflow.
         object->setLayerOrderKey(mNextLayerOrderKey);
         mNextLayerOrderKey = S32(U32(mNextLayerOrderKey) + 1u);
      }
      else
      {
         // Steps down before use, so from 0 the objects get -1, -2, -3 and each newcomer sorts on
         // the opposite side of the earlier ones.
         mNextLayerOrderKey = S32(U32(mNextLayerOrderKey) - 1u);
         object->setLayerOrderKey(mNextLayerOrderKey);
      }
   }
   {
      // The zero-time pass: bins and world positions are valid before the next frame.
      SimObjectPin pin(object);
      // While the depth is above zero, deleting a member becomes a safe delete. Every path must
      // reach the matching decrement, so the early return comes after it.
      mStepDepth++;
      object->stepForces(mSceneTime, 0.0f, mStats);
      // A callback in the step before may have taken the object out of this scene, so this is
      // asked again ahead of each further step.
      if (object->isAlive(this))
         object->stepIntegrate(mSceneTime, 0.0f, mStats);
      if (object->isAlive(this))
         object->stepFinish(mSceneTime, 0.0f, mStats);
      mStepDepth--;
      if (!object->isAlive(this))
         return;
   }
   if (qelSceneObjectGroup* group = object->getSceneObjectGroup())
      if (group->getSceneGraph() && group->getSceneGraph() != this)
         group->removeObject(object);   // a group's members share its scene
   // An object whose group sits in this scene is not entered in the set as well, because the group
   // stands there for it.
   if (!isMember(object) && !isHeldThroughGroup(object))
      Parent::addObject(object);
   if (sendCallback && object->isProperlyAdded())
      Con::executefOnObject(object, 2, "onAddToScene", getIdString());
}

void qelSceneGraph::removeFromScene(qelSceneObject* object)
{
   if (!object)
      return;
   // A call on the wrong graph is passed on to the graph that really holds the object, so callers
   // need not look it up.
   if (object->getSceneGraph() != this)
   {
      if (!object->getSceneGraph())
         Con::warnf("qelSceneGraph::removeFromScene() - Object '%d' is not in a SceneGraph!.", object->getId());
      else
         object->getSceneGraph()->removeFromScene(object);
      return;
   }
   object->releaseMountChildren();
   releaseObjectViews(object);
   object->removeAllLinkPoints();
   if (object->isInRing())
   {
      if (object->isMounted())
         object->dismount();
      unlinkFromRing(object);
   }
   mContainer.removeSceneObject(object);
   object->setSceneGraph(nullptr);
   if (isMember(object))
      Parent::removeObject(object);
   else if (qelSceneObjectGroup* group = object->getSceneObjectGroup())
      if (group->getSceneGraph() == this)
         group->removeObject(object);
   // Sent last, when the object is fully out. Script may add it to a scene again from here, so
   // callers must check its scene afterwards.
   Con::executefOnObject(object, 2, "onRemoveFromScene", getIdString());
}

void qelSceneGraph::clearScene(bool deleteObjects)
{
   if (!mObjectRing)
      return;
   while (mObjectRing->mRingPrev != mObjectRing)
   {
      // The newest member is read afresh each round, because callbacks may have changed the ring
      // and a saved neighbour could be gone.
      qelSceneObject* object = mObjectRing->mRingPrev;
      removeFromScene(object);
      if (object->getSceneGraph() == this)
      {
         // A callback put it straight back: take it out without callbacks.
         unlinkFromRing(object);
         mContainer.removeSceneObject(object);
         object->setSceneGraph(nullptr);
         Parent::removeObject(object);
      }
      if (deleteObjects)
         object->safeDelete();
   }
}

void qelSceneGraph::queueSafeDelete(qelSceneObject* object)
{
   if (!object || object->isQueuedForDelete())
      return;
   // The id is the lasting reference; the pointer and the ready flag are only filled in by
   // flushSafeDeletes.
   mSafeDeleteQueue.pushBack({ S32(object->getId()), nullptr, false });
   object->setQueuedForDelete(true);
}

void qelSceneGraph::flushSafeDeletes(bool force)
{
   for (U32 i = 0; i < mSafeDeleteQueue.size();)
   {
      SafeDelete& entry = mSafeDeleteQueue[i];
      // An object deleted some other way since it was queued is no longer found by its id, and its
      // entry is dropped.
      qelSceneObject* object = dynamic_cast<qelSceneObject*>(Sim::findObjectById(SimObjectId(entry.id)));
      if (!object)
      {
         mSafeDeleteQueue.erase(i);
         // The index stays put, because erasing has moved the next entry into this slot.
         continue;
      }
      entry.object = object;
      entry.ready = force || object->getSafeDeleteReady();
      i++;
   }
   // The work list lets "onSafeDelete" queue further deletions safely.
   mSafeDeleteWork.clear();
   for (U32 i = 0; i < mSafeDeleteQueue.size();)
   {
      if (mSafeDeleteQueue[i].ready)
      {
         mSafeDeleteWork.pushBack(mSafeDeleteQueue[i]);
         mSafeDeleteQueue.erase(i);
      }
      else
         i++;
   }
   for (U32 i = 0; i < mSafeDeleteWork.size(); i++)
   {
      // Copied out before the callback, since script that runs there can change the lists.
      const S32 id = mSafeDeleteWork[i].id;
      Con::executefOnObject(this, 2, "onSafeDelete", Con::getIntArg(id));
      // Looked up again because "onSafeDelete" may already have deleted the object.
      if (SimObject* object = Sim::findObjectById(SimObjectId(id)))
         object->deleteObject();
   }
   mSafeDeleteWork.clear();
}

void qelSceneGraph::updateObjectBins(qelSceneObject* object)
{
   if (object->enabled)
      mContainer.updateSceneObject(object);
}

qelSceneObject* qelSceneGraph::getSceneObjectByIndex(U32 index) const
{
   if (!mObjectRing || index >= mSceneObjectCount)
      return nullptr;
   // Starts after the sentinel, so index 0 is the oldest member. The walk is linear; use
   // collectSceneObjects to visit many.
   qelSceneObject* object = mObjectRing->mRingNext;
   while (index-- > 0)
      object = object->mRingNext;
   return object;
}

U32 qelSceneGraph::collectSceneObjects(Vector<qelSceneObject*>& out) const
{
   if (!mObjectRing)
      return 0;
   for (qelSceneObject* object = mObjectRing->mRingNext; object != mObjectRing; object = object->mRingNext)
      out.pushBack(object);
   // The list is appended to, not cleared, so this is the number added and not the size of `out`.
   return mSceneObjectCount;
}

// ---- Time ---------------------------------------------------------------------------------

bool qelSceneGraph::shouldStep(qelSceneObject* object) const
{
   // A new object is stepped even when disabled or paused, until its initial step is done.
   if (!object->getInitialStepDone())
      return true;
   // A queued object keeps stepping until it is ready to go, then stops while it waits for the
   // flush.
   if (object->isQueuedForDelete())
      return !object->getSafeDeleteReady();
   qelSceneObject* parent = object->getMountParent();
   // An owned child also runs on its parent's account: a disabled or paused child still steps
   // while its owning parent is enabled and not paused.
   const bool ownedMount = parent && object->mMountOwned;
   // The container's copy of the enabled flag sits with the other fields read here.
   const bool enabled = object->qelContainerObject::enabled || (ownedMount && parent->qelContainerObject::enabled);
   const bool running = !object->getPaused() || (ownedMount && !parent->getPaused());
   return enabled && running;
}

void qelSceneGraph::takeTickList(Vector<qelSceneObject*>& out)
{
   if (mTickListStamp == mRingChanges)
   {
      std::swap(out, mTickList);   // lent to the tick; a nested tick makes its own
      // Zero means that no current list is kept. ringChanged skips zero when its counter wraps, so
      // this never matches by accident.
      mTickListStamp = 0;
      return;
   }
   out.clear();
   collectSceneObjects(out);
}

void qelSceneGraph::returnTickList(Vector<qelSceneObject*>& list, U32 stamp)
{
   if (mTickListStamp == mRingChanges)
      return;   // a nested tick already put a current list back
   std::swap(list, mTickList);   // a stale list still lends its storage to the next one
   // A list taken at change 7 and returned at change 9 is marked 0, so the next taker builds a new
   // one.
   mTickListStamp = stamp == mRingChanges ? stamp : 0;
}

void qelSceneGraph::pinRunningTicks()
{
   // Until the ring first changes, a running tick's list holds only ring
   // members, and no member is destroyed while the graph steps (deleting one
   // becomes a safe delete).  From this change on an entry may leave the ring
   // and be deleted: the pins keep it readable until the tick lets it go.
   for (TickObjects* tick = mRunningTick; tick; tick = tick->outer)
      if (!tick->pinned)
      {
         // Set per list, so that further ring changes do not pin it twice and releaseTickObjects
         // can end exactly one pin per entry.
         tick->pinned = true;
         for (U32 i = 0; i < tick->objects.size(); i++)
            tick->objects[i]->incPin();
      }
}

void qelSceneGraph::releaseTickObjects(TickObjects& tick)
{
   // Unpinning may finish deletions, which change the ring: `pinned` stays
   // set until the end so that this list is not pinned again meanwhile.
   if (tick.pinned)
      for (U32 i = 0; i < tick.objects.size(); i++)
         tick.objects[i]->decPin();
   tick.pinned = false;
   returnTickList(tick.objects, tick.stamp);
}

void qelSceneGraph::refreshTickObjects(TickObjects& tick)
{
   // An unchanged ring keeps the list and its pins from one pass to the next.
   if (!tick.objects.empty() && tick.stamp == mRingChanges)
      return;
   // On a tick's first call the list is empty with stamp 0. If the kept list is stale, returning
   // the empty one swaps the old storage in for takeTickList to refill.
   releaseTickObjects(tick);
   // Read after the release, because ending pins may finish deletions that change the ring and
   // raise the counter.
   tick.stamp = mRingChanges;
   takeTickList(tick.objects);
}

template <typename Step>
void qelSceneGraph::stepPass(TickObjects& tick, Step step)
{
   // An object that joins during one pass is absent from that pass's list but is picked up here by
   // the next pass.
   refreshTickObjects(tick);
   for (U32 i = 0; i < tick.objects.size() && !isDeleted(); i++)
   {
      qelSceneObject* object = tick.objects[i];
      // Skip what a callback earlier in this pass took out of the scene.
      if (object->isAlive(this) && shouldStep(object))
         step(object);
   }
}

void qelSceneGraph::stepFixedTick()
{
   // The graph itself may be deleted by a callback: that waits for the tick's end.
   SimObjectPin pin(this);
   // Runs before the pause check, so a paused scene still gets rid of its queued objects.
   flushSafeDeletes(false);
   mStats.reset();
   mContainer.resetStats();
   if (mScenePaused)
      return;
   // Scene time advances even when the scene is empty, while the tick count below does not.
   mSceneTime += TickSeconds;
   if (mSceneObjectCount != 0)
   {
      mTickCount++;
      // A copy, so that all passes see the same time even if a callback runs a nested tick that
      // advances mSceneTime.
      const F32 time = mSceneTime;
      TickObjects tick;
      // Chained to the tick it runs inside, so that a ring change pins the lists of both.
      tick.outer = mRunningTick;
      mRunningTick = &tick;
      mStepDepth++;
      stepPass(tick, [&](qelSceneObject* o) { o->stepForces(time, TickSeconds, mStats); });
      stepPass(tick, [&](qelSceneObject* o) { o->stepIntegrate(time, TickSeconds, mStats); });
      // The last pass calls "onUpdate" and the kinds' own finish steps: without them it has nothing to do.
      refreshTickObjects(tick);
      // Tested after the refresh, because unpinning may finish deletions and so change this count.
      if (mFinishStepCount != 0)
         stepPass(tick, [&](qelSceneObject* o) { o->stepFinish(time, TickSeconds, mStats); });
      mStepDepth--;
      // Unhooked before the release, so that ring changes caused by unpinning concern only the
      // outer ticks.
      mRunningTick = tick.outer;
      releaseTickObjects(tick);
   }
   mStats.binRelocations = mContainer.getBinRelocations();
   mStats.binSearches = mContainer.getBinSearches();
   // With 8 potential and 2 actual collisions this gives 12.5 times 2, or 25 percent. No potential
   // collisions counts as 100 and avoids a division by zero.
   mStats.collisionHitPercentage =
      mStats.potentialCollisions == 0 ? 100.0f : 100.0f / F32(mStats.potentialCollisions) * F32(mStats.actualCollisions);
   // The maxima outlive the reset at the start of each tick and so hold the highest value of any
   // finished tick.
   mMaxBinRelocations = getMax(mMaxBinRelocations, mStats.binRelocations);
   mMaxBinCollisions = getMax(mMaxBinCollisions, mStats.binCollisions);
}

void qelSceneGraph::blendBetweenTicks(F32 fraction)
{
   if (Con::getBoolVariable("$pref::QEL::disableSceneTick", false) || mScenePaused || mathFabs(fraction) < 0.0001f ||
       !mObjectRing)
      return;
   // Walks the live ring without a list or pins, so an object's blending must not take it out of
   // the ring: its next link would then lead back to itself.
   for (qelSceneObject* object = mObjectRing->mRingNext; object != mObjectRing; object = object->mRingNext)
      if (object->isEnabled() && !object->getPaused() && !object->isQueuedForDelete())
         object->blendBetweenTicks(fraction);
}

void qelSceneGraph::setConstantForce(const Point2F& force, bool gravitic)
{
   mConstantForce = force;
   mConstantForceGravitic = gravitic;
   // A force of nearly zero length counts as none, so passing (0, 0) switches it off. The squared
   // length spares a square root.
   mConstantForceActive = !mathIsZero(force.lenSquared());
}
