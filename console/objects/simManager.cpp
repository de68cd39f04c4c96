// simManager.cpp -- the Sim manager: dictionaries, object ids, the root group and named sets, and the timed event queue.
#include "console/objects/simManager.h"

#include "console/objects/simDataBlock.h"
#include "console/objects/simDictionary.h"
#include "console/objects/simEvent.h"
#include "console/objects/simEventQueue.h"
#include "console/objects/simGroup.h"
#include "console/objects/simObject.h"
#include "console/scriptRuntime.h"
#include "core/stringTable.h"
#include "core/vector.h"
#include "platform/mutex.h"
#include "platform/platform.h"

namespace
{
   // The manager's state hangs off the script runtime instead of statics here, so each function in
   // this file needs a runtime to exist.
   SimState& sim() { return Script::runtime()->sim; }

   template <class T>
   T* makeNamed(const char* name)
   {
      // Registration has to come before markEngineObject, which ignores an object whose id is
      // still 0. Each call takes the next dynamic id, so the order of the calls in init decides
      // the ids.
      T* object = new T;
      object->registerObjectWithName(name);
      sim().rootGroup->addObject(object);
      Sim::markEngineObject(object);
      return object;
   }
}

namespace Sim
{
   // ---- Life cycle ----------------------------------------------------------------------

   void init()
   {
      if (sim().initialized)
         return;

      // The event functions take a null mutex to mean that there is no queue, and then return
      // without touching it.
      sim().eventQueueMutex = Mutex::create();
      sim().eventQueue = new SimEventQueue;
      sim().currentTime = 0;
      sim().targetTime = 0;
      // Numbering starts at 1 because postEvent returns 0 when it queued nothing.
      sim().eventSequence = 1;

      sim().idDictionary = new ObjectIdDictionary;
      sim().nameDictionary = new ObjectNameDictionary(&SimObject::nextManagerNameObject, true);
      sim().nextObjectId = DynamicObjectIdFirst;
      sim().highestIdEntered = 0;
      SimDataBlock::resetCounters();
      // Set before the root group is made: registerObject refuses to work while isInitialized is
      // false.
      sim().initialized = true;

      sim().rootGroup = new SimGroup;
      // The object is not registered yet, so setId just stores the id, and registerObject then
      // keeps it because it is not 0. Without this the root group would use up a dynamic id.
      sim().rootGroup->setId(RootGroupId);
      sim().rootGroup->assignName("RootGroup");
      sim().rootGroup->registerObject();
      sim().nextObjectId = DynamicObjectIdFirst;
      sim().engineObjectIds.clear();
      sim().highestEngineId = 0;
      markEngineObject(sim().rootGroup);

      // The ids follow from this order: ActiveActionMapSet gets 1091, GhostAlwaysSet 1092, and so
      // on to DataBlockGroup with 1105. Inserting a line shifts the ids of those after it.
      sim().activeActionMapSet = makeNamed<SimSet>("ActiveActionMapSet");
      sim().ghostAlwaysSet = makeNamed<SimSet>("GhostAlwaysSet");
      makeNamed<SimSet>("LightSet");
      makeNamed<SimSet>("WayPointSet");
      makeNamed<SimSet>("fxReplicatorSet");
      makeNamed<SimSet>("fxFoliageSet");
      sim().actionMapGroup = makeNamed<SimGroup>("ActionMapGroup");
      sim().clientGroup = makeNamed<SimGroup>("ClientGroup");
      sim().guiGroup = makeNamed<SimGroup>("GuiGroup");
      sim().guiDataGroup = makeNamed<SimGroup>("GuiDataGroup");
      sim().tcpGroup = makeNamed<SimGroup>("TCPGroup");
      sim().clientConnectionGroup = makeNamed<SimGroup>("ClientConnectionGroup");
      sim().chunkFileGroup = makeNamed<SimGroup>("ChunkFileGroup");
      sim().behaviorSet = makeNamed<SimSet>("BehaviorSet");
      sim().dataBlockGroup = makeNamed<SimDataBlockGroup>("DataBlockGroup");
   }

   void shutdown()
   {
      if (!sim().initialized)
         return;
      // The dictionaries and the queue must still exist here: a group finds its members by id
      // while it unregisters them, and each object leaves the dictionaries and cancels its events
      // as it goes.
      sim().rootGroup->deleteObject();
      sim().rootGroup = nullptr;

      // Registered objects that never joined a group.
      // One locked scan per object left, not one per bucket.
      U32 bucket = 0;
      while (SimObject* orphan = sim().idDictionary->findFromBucket(bucket))
      {
         orphan->deleteObject();
         // deleteObject may have freed the orphan, so the pointer is compared without being
         // followed. A pinned object stays in the dictionary after deleteObject, and unless it
         // were taken out here the loop would keep finding it.
         if (sim().idDictionary->findInBucket(bucket) == orphan)
            sim().idDictionary->remove(orphan);   // still in use: it ends with its last pin
      }

      sim().activeActionMapSet = sim().ghostAlwaysSet = sim().behaviorSet = nullptr;
      sim().actionMapGroup = sim().clientGroup = sim().guiGroup = sim().guiDataGroup = sim().tcpGroup = sim().clientConnectionGroup = nullptr;
      sim().chunkFileGroup = sim().dataBlockGroup = nullptr;
      sim().engineObjectIds.clear();
      sim().highestEngineId = 0;

      // An object that outlives this point, held by a pin, still calls the leave functions when it
      // ends; they test these pointers for null and do nothing.
      delete sim().nameDictionary;
      sim().nameDictionary = nullptr;
      delete sim().idDictionary;
      sim().idDictionary = nullptr;

      // The queue goes last, since deleting the objects above cancels events through it. The mutex
      // is released before it is deleted.
      sim().eventQueueMutex->acquire();
      sim().eventQueue->clear();
      delete sim().eventQueue;
      sim().eventQueue = nullptr;
      sim().initialized = false;
      sim().eventQueueMutex->release();
      delete sim().eventQueueMutex;
      sim().eventQueueMutex = nullptr;
   }

   bool isInitialized()
   {
      return sim().initialized;
   }

   // ---- Objects -------------------------------------------------------------------------

   SimObject* findObjectById(SimObjectId id)
   {
      return sim().idDictionary ? sim().idDictionary->find(id) : nullptr;
   }

   SimObject* findObjectByName(StringTableEntry name)
   {
      return sim().nameDictionary ? sim().nameDictionary->find(name) : nullptr;
   }

   SimObject* findObject(const char* text)
   {
      if (!text || !sim().initialized)
         return nullptr;
      char first = text[0];
      // "/a/b" asks the root group for the child path "a/b".
      if (first == '/')
         return sim().rootGroup->findChild(text + 1);
      const char* slash = Platform::strchr(text, '/');
      // A leading digit decides for an id, so a name that begins with a digit is not found by this
      // route. Reading stops at the first other character: "12abc" gives object 12. "4294967295"
      // gives the root group's id, and "4294967296" wraps to 0.
      if (first >= '0' && first <= '9')
      {
         // Decimal, wrapping like an unsigned 32-bit number.
         U32 id = 0;
         for (const char* p = text; *p >= '0' && *p <= '9'; ++p)
            id = id * 10 + U32(*p - '0');
         SimObject* object = findObjectById(id);
         if (!slash || !object)
            return object;
         return object->findChild(slash + 1);
      }
      // For "Player/gun" the name is the first 6 characters and "gun" goes to findChild. A text
      // that was never interned cannot name an object, so a null from lookupN ends the search.
      U32 len = slash ? U32(slash - text) : U32(Platform::strlen(text));
      StringTableEntry name = StringTable::lookupN(text, len);
      SimObject* object = name ? findObjectByName(name) : nullptr;
      if (!slash || !object)
         return object;
      return object->findChild(slash + 1);
   }

   void markEngineObject(SimObject* object)
   {
      // Objects are remembered by id, once each, so marking one twice changes nothing. The object
      // must have its id by now.
      if (object && object->getId() && !sim().engineObjectIds.contains(object->getId()))
      {
         sim().engineObjectIds.pushBack(object->getId());
         // The root group's id is the largest U32. Counting it would lift the limit so high that
         // findEngineObjectWithin could no longer turn objects away by comparing ids.
         if (object->getId() != RootGroupId && object->getId() > sim().highestEngineId)
            sim().highestEngineId = object->getId();
      }
   }

   SimObject* findEngineObjectWithin(SimObject* object)
   {
      if (!object || sim().engineObjectIds.empty())
         return nullptr;
      // (The class record tells a group more cheaply than dynamic_cast.)
      SimGroup* group = object->getClassRep()->isSubclassOf(SimGroup::getStaticClassRep())
                           ? static_cast<SimGroup*>(object)
                           : nullptr;
      if (!group)   // only the object itself can be one: a single look-up (every deletion asks)
      {
         SimObjectId id = object->getId();
         // With 1105 as the highest marked id, object 1200 is answered by this comparison, without
         // searching the list.
         if (id != RootGroupId && id > sim().highestEngineId)
            return nullptr;
         // The look-up confirms that this very object is registered under the id, since an
         // unregistered object may carry the same number.
         return sim().engineObjectIds.contains(id) && findObjectById(id) == object ? object : nullptr;
      }
      // Goes through the marked ids in marking order and climbs from each object through its
      // groups. isChildOfGroup also accepts the group itself. The result is the first match, not
      // necessarily the nearest one.
      for (SimObjectId id : sim().engineObjectIds)
      {
         SimObject* engineObject = findObjectById(id);
         if (!engineObject)
            continue;
         if (engineObject == object || (group && engineObject->isChildOfGroup(group)))
            return engineObject;
      }
      return nullptr;
   }

   // These getters return null after shutdown until init runs again.
   SimGroup* getRootGroup() { return sim().rootGroup; }
   SimGroup* getDataBlockGroup() { return sim().dataBlockGroup; }
   SimSet* getActiveActionMapSet() { return sim().activeActionMapSet; }
   SimSet* getGhostAlwaysSet() { return sim().ghostAlwaysSet; }
   SimGroup* getActionMapGroup() { return sim().actionMapGroup; }
   SimGroup* getClientGroup() { return sim().clientGroup; }
   SimGroup* getGuiGroup() { return sim().guiGroup; }
   SimGroup* getGuiDataGroup() { return sim().guiDataGroup; }
   SimGroup* getTCPGroup() { return sim().tcpGroup; }
   SimGroup* getClientConnectionGroup() { return sim().clientConnectionGroup; }
   SimGroup* getChunkFileGroup() { return sim().chunkFileGroup; }
   SimSet* getBehaviorSet() { return sim().behaviorSet; }

   // An id above highestIdEntered cannot be held, so the dictionary is asked just for ids up to
   // that mark. If a caller registered 1107 itself while the counter stood at 1107, the loop finds
   // it held, 1108 is returned and the counter moves to 1109. When the counter wraps, the root id
   // and 0 are skipped.
   SimObjectId takeNextObjectId()
   {
      // Skip ids that callers gave away explicitly, and the two that mean
      // "no id" and "the root group".
      while (sim().nextObjectId == 0 || sim().nextObjectId == RootGroupId ||
             (sim().nextObjectId <= sim().highestIdEntered && findObjectById(sim().nextObjectId)))
         sim().nextObjectId++;
      return sim().nextObjectId++;
   }

   // Returns the counter as it stands, without skipping: this may be an id already held, which
   // takeNextObjectId would pass over.
   SimObjectId getNextObjectId()
   {
      return sim().nextObjectId;
   }

   void enterIdDictionary(SimObject* object)
   {
      if (sim().idDictionary)
         sim().idDictionary->insert(object);
      // The mark is not lowered when objects leave. The root id is left out, or each
      // takeNextObjectId would need a look-up.
      if (object->getId() != RootGroupId && object->getId() > sim().highestIdEntered)
         sim().highestIdEntered = object->getId();
   }

   void leaveIdDictionary(SimObject* object)
   {
      if (sim().idDictionary)
         sim().idDictionary->remove(object);
   }

   void enterNameDictionary(SimObject* object)
   {
      if (object->getName() && sim().nameDictionary)   // (an unnamed object is never entered)
         sim().nameDictionary->insert(object);
   }

   void leaveNameDictionary(SimObject* object)
   {
      // Must run while the object still has the name it was entered under; assignName therefore
      // leaves, changes the name and enters again. With the name already cleared, this test would
      // skip the removal.
      if (object->getName() && sim().nameDictionary)
         sim().nameDictionary->remove(object);
   }

   void enterDictionaries(SimObject* object)
   {
      enterIdDictionary(object);
      enterNameDictionary(object);
   }

   void leaveDictionaries(SimObject* object)
   {
      leaveNameDictionary(object);
      leaveIdDictionary(object);
   }

   // ---- Events ------------------------------------------------------------------------------

   U32 postEvent(SimObject* destObject, SimEvent* event, U32 time)
   {
      // Takes ownership of the event: it is either queued or deleted here, so the caller must not
      // use it afterwards.
      if (!event)
         return 0;
      if (!destObject || !sim().eventQueueMutex)
      {
         delete event;
         return 0;
      }
      MutexLock lock(sim().eventQueueMutex);
      // A time already past is accepted; such an event runs at the next advance that reaches its
      // time.
      event->time = time == CurrentTime ? sim().currentTime : time;
      event->destObject = destObject;
      event->startTime = sim().currentTime;
      event->sequenceCount = sim().eventSequence++;
      // Pairs with the hadEventPosted test in cancelPendingEvents, which spares objects without
      // events the lock.
      destObject->noteEventPosted();
      sim().eventQueue->push(event);
      // Read while the lock is still held; once it is released, another thread may run and delete
      // the event.
      return event->sequenceCount;
   }

   U32 postEvent(SimObjectId destId, SimEvent* event, U32 time)
   {
      // An unknown id gives a null object, so the event is deleted and 0 returned.
      return postEvent(findObjectById(destId), event, time);
   }

   void cancelEvent(U32 sequence)
   {
      if (!sim().eventQueueMutex)
         return;
      MutexLock lock(sim().eventQueueMutex);
      // A number that has already run, was cancelled or is running now is not in the queue, and
      // the call does nothing.
      if (SimEvent* event = sim().eventQueue->find(sequence))
      {
         sim().eventQueue->remove(event);
         delete event;
      }
   }

   void cancelPendingEvents(SimObject* object)
   {
      if (!sim().eventQueueMutex || !object->hadEventPosted())
         return;
      MutexLock lock(sim().eventQueueMutex);
      sim().eventQueue->cancelObject(object);
   }

   bool isEventPending(U32 sequence)
   {
      if (!sim().eventQueueMutex)
         return false;
      MutexLock lock(sim().eventQueueMutex);
      return sim().eventQueue->find(sequence) != nullptr;
   }

   S32 getEventTimeLeft(U32 sequence)
   {
      if (!sim().eventQueueMutex)
         return 0;
      MutexLock lock(sim().eventQueueMutex);
      SimEvent* event = sim().eventQueue->find(sequence);
      // The unsigned difference is read as signed: an event for 1500 at time 1200 gives 300, and
      // an overdue one for 1100 gives -100. A 0 can also mean that the event is due right now.
      return event ? S32(event->time - sim().currentTime) : 0;
   }

   S32 getScheduleDuration(U32 sequence)
   {
      if (!sim().eventQueueMutex)
         return 0;
      MutexLock lock(sim().eventQueueMutex);
      SimEvent* event = sim().eventQueue->find(sequence);
      // Fixed when the event is posted: posted at 1000 for 1500, it gives 500 however far time has
      // moved.
      return event ? S32(event->time - event->startTime) : 0;
   }

   S32 getTimeSinceStart(U32 sequence)
   {
      if (!sim().eventQueueMutex)
         return 0;
      MutexLock lock(sim().eventQueueMutex);
      SimEvent* event = sim().eventQueue->find(sequence);
      return event ? S32(sim().currentTime - event->startTime) : 0;
   }

   U32 getEventCount()
   {
      if (!sim().eventQueueMutex)
         return 0;
      MutexLock lock(sim().eventQueueMutex);
      return sim().eventQueue->size();
   }

   void advanceToTime(U32 time)
   {
      if (!sim().eventQueueMutex)
         return;
      // The lock is held for the whole run, handlers included. Handlers that post or cancel
      // acquire it again on the same thread, so the mutex has to allow that; other threads wait
      // until the advance ends.
      MutexLock lock(sim().eventQueueMutex);
      sim().targetTime = time;
      // The front is read afresh each time because handlers change the queue. When advancing to
      // 100, a handler at 40 that posts for 70 has that event run in this same call, while one for
      // 130 stays queued. An event that keeps reposting itself for the current time keeps this
      // loop from ending.
      while (SimEvent* event = sim().eventQueue->front())
      {
         if (event->time > time)
            break;
         // Taken out before it runs, so that a handler cancelling this number, or deleting the
         // object and with it its queued events, cannot delete the event in use. It is deleted
         // below instead.
         sim().eventQueue->remove(event);
         // The handler sees its own due time as the current time, so delays it schedules count
         // from there and not from the target.
         sim().currentTime = event->time;
         SimObject* object = event->destObject;
         // An object marked deleted may still exist because of a pin; its event is dropped without
         // running. The object is not touched after process, which may have deleted it.
         if (!object->isDeleted())
            event->process(object);
         delete event;
      }
      // The clock ends at the requested time even when the last event was earlier or none was due.
      sim().currentTime = time;
   }

   void advanceTime(U32 delta)
   {
      advanceToTime(getCurrentTime() + delta);
   }

   U32 getCurrentTime()
   {
      if (!sim().eventQueueMutex)
         return sim().currentTime;
      MutexLock lock(sim().eventQueueMutex);
      return sim().currentTime;
   }

   U32 getTargetTime()
   {
      // Inside a handler this is the time the running advance is heading for, while getCurrentTime
      // gives the time of the event being run.
      return sim().targetTime;
   }

   U32 clampDelay(const char* text)
   {
      F64 value = Platform::atod(text ? text : "");
      if (!(value > 0))   // negative, zero and NaN
         return 0;
      // Tested before the conversion, because converting a double beyond the range of U32 is
      // undefined. "250.9" gives 250, "-5" gives 0 and "1e12" gives 2147483647.
      if (value >= 2147483647.0)
         return 2147483647u;
      return U32(value);
   }
}
