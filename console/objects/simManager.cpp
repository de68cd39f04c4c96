// simManager.cpp -- the Sim manager: dictionaries, object ids, the root group and named sets, and the timed event queue.
#include "console/objects/simManager.h"

#include "console/objects/simDataBlock.h"
#include "console/objects/simDictionary.h"
#include "console/objects/simEvent.h"
#include "console/objects/simEventQueue.h"
#include "console/objects/simGroup.h"
#include "console/objects/simObject.h"
#include "core/stringTable.h"
#include "core/vector.h"
#include "platform/mutex.h"
#include "platform/platform.h"

namespace
{
   bool gSimInitialized = false;
   ObjectIdDictionary* gIdDictionary = nullptr;
   ObjectNameDictionary* gNameDictionary = nullptr;
   SimObjectId gNextObjectId = Sim::DynamicObjectIdFirst;
   /// The highest id that ever entered the id dictionary (the root group's
   /// aside): a next id above it is known to be free without a look-up.
   SimObjectId gHighestIdEntered = 0;

   SimGroup* gRootGroup = nullptr;
   SimSet* gActiveActionMapSet = nullptr;
   SimSet* gGhostAlwaysSet = nullptr;
   SimGroup* gActionMapGroup = nullptr;
   SimGroup* gClientGroup = nullptr;
   SimGroup* gGuiGroup = nullptr;
   SimGroup* gGuiDataGroup = nullptr;
   SimGroup* gTCPGroup = nullptr;
   SimGroup* gClientConnectionGroup = nullptr;
   SimGroup* gChunkFileGroup = nullptr;
   SimSet* gBehaviorSet = nullptr;
   SimGroup* gDataBlockGroup = nullptr;
   // Ids, not pointers: a marked object deleted by engine code simply is no longer found.
   Vector<SimObjectId> gEngineObjectIds;
   /// The highest of gEngineObjectIds other than the root group's id: an
   /// object above it is no engine object (every deletion asks).
   SimObjectId gHighestEngineId = 0;

   // The event queue: by time, equal times in posting order.
   SimEventQueue* gEventQueue = nullptr;   // exists while gEventQueueMutex does
   U32 gCurrentTime = 0;
   U32 gTargetTime = 0;
   U32 gEventSequence = 1;
   Mutex* gEventQueueMutex = nullptr;

   template <class T>
   T* makeNamed(const char* name)
   {
      T* object = new T;
      object->registerObjectWithName(name);
      gRootGroup->addObject(object);
      Sim::markEngineObject(object);
      return object;
   }
}

namespace Sim
{
   // ---- Life cycle ----------------------------------------------------------------------

   void init()
   {
      if (gSimInitialized)
         return;

      gEventQueueMutex = Mutex::create();
      gEventQueue = new SimEventQueue;
      gCurrentTime = 0;
      gTargetTime = 0;
      gEventSequence = 1;

      gIdDictionary = new ObjectIdDictionary;
      gNameDictionary = new ObjectNameDictionary(&SimObject::nextManagerNameObject, true);
      gNextObjectId = DynamicObjectIdFirst;
      gHighestIdEntered = 0;
      SimDataBlock::resetCounters();
      gSimInitialized = true;

      gRootGroup = new SimGroup;
      gRootGroup->setId(RootGroupId);
      gRootGroup->assignName("RootGroup");
      gRootGroup->registerObject();
      gNextObjectId = DynamicObjectIdFirst;
      gEngineObjectIds.clear();
      gHighestEngineId = 0;
      markEngineObject(gRootGroup);

      gActiveActionMapSet = makeNamed<SimSet>("ActiveActionMapSet");
      gGhostAlwaysSet = makeNamed<SimSet>("GhostAlwaysSet");
      makeNamed<SimSet>("LightSet");
      makeNamed<SimSet>("WayPointSet");
      makeNamed<SimSet>("fxReplicatorSet");
      makeNamed<SimSet>("fxFoliageSet");
      gActionMapGroup = makeNamed<SimGroup>("ActionMapGroup");
      gClientGroup = makeNamed<SimGroup>("ClientGroup");
      gGuiGroup = makeNamed<SimGroup>("GuiGroup");
      gGuiDataGroup = makeNamed<SimGroup>("GuiDataGroup");
      gTCPGroup = makeNamed<SimGroup>("TCPGroup");
      gClientConnectionGroup = makeNamed<SimGroup>("ClientConnectionGroup");
      gChunkFileGroup = makeNamed<SimGroup>("ChunkFileGroup");
      gBehaviorSet = makeNamed<SimSet>("BehaviorSet");
      gDataBlockGroup = makeNamed<SimDataBlockGroup>("DataBlockGroup");
   }

   void shutdown()
   {
      if (!gSimInitialized)
         return;
      gRootGroup->deleteObject();
      gRootGroup = nullptr;

      // Registered objects that never joined a group.
      // One locked scan per object left, not one per bucket.
      U32 bucket = 0;
      while (SimObject* orphan = gIdDictionary->findFromBucket(bucket))
      {
         orphan->deleteObject();
         if (gIdDictionary->findInBucket(bucket) == orphan)
            gIdDictionary->remove(orphan);   // still in use: it ends with its last pin
      }

      gActiveActionMapSet = gGhostAlwaysSet = gBehaviorSet = nullptr;
      gActionMapGroup = gClientGroup = gGuiGroup = gGuiDataGroup = gTCPGroup = gClientConnectionGroup = nullptr;
      gChunkFileGroup = gDataBlockGroup = nullptr;
      gEngineObjectIds.clear();
      gHighestEngineId = 0;

      delete gNameDictionary;
      gNameDictionary = nullptr;
      delete gIdDictionary;
      gIdDictionary = nullptr;

      gEventQueueMutex->acquire();
      gEventQueue->clear();
      delete gEventQueue;
      gEventQueue = nullptr;
      gSimInitialized = false;
      gEventQueueMutex->release();
      delete gEventQueueMutex;
      gEventQueueMutex = nullptr;
   }

   bool isInitialized()
   {
      return gSimInitialized;
   }

   // ---- Objects -------------------------------------------------------------------------

   SimObject* findObjectById(SimObjectId id)
   {
      return gIdDictionary ? gIdDictionary->find(id) : nullptr;
   }

   SimObject* findObjectByName(StringTableEntry name)
   {
      return gNameDictionary ? gNameDictionary->find(name) : nullptr;
   }

   SimObject* findObject(const char* text)
   {
      if (!text || !gSimInitialized)
         return nullptr;
      char first = text[0];
      if (first == '/')
         return gRootGroup->findChild(text + 1);
      const char* slash = Platform::strchr(text, '/');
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
      U32 len = slash ? U32(slash - text) : U32(Platform::strlen(text));
      StringTableEntry name = StringTable::lookupN(text, len);
      SimObject* object = name ? findObjectByName(name) : nullptr;
      if (!slash || !object)
         return object;
      return object->findChild(slash + 1);
   }

   void markEngineObject(SimObject* object)
   {
      if (object && object->getId() && !gEngineObjectIds.contains(object->getId()))
      {
         gEngineObjectIds.pushBack(object->getId());
         if (object->getId() != RootGroupId && object->getId() > gHighestEngineId)
            gHighestEngineId = object->getId();
      }
   }

   SimObject* findEngineObjectWithin(SimObject* object)
   {
      if (!object || gEngineObjectIds.empty())
         return nullptr;
      // (The class record tells a group more cheaply than dynamic_cast.)
      SimGroup* group = object->getClassRep()->isSubclassOf(SimGroup::getStaticClassRep())
                           ? static_cast<SimGroup*>(object)
                           : nullptr;
      if (!group)   // only the object itself can be one: a single look-up (every deletion asks)
      {
         SimObjectId id = object->getId();
         if (id != RootGroupId && id > gHighestEngineId)
            return nullptr;
         return gEngineObjectIds.contains(id) && findObjectById(id) == object ? object : nullptr;
      }
      for (SimObjectId id : gEngineObjectIds)
      {
         SimObject* engineObject = findObjectById(id);
         if (!engineObject)
            continue;
         if (engineObject == object || (group && engineObject->isChildOfGroup(group)))
            return engineObject;
      }
      return nullptr;
   }

   SimGroup* getRootGroup() { return gRootGroup; }
   SimGroup* getDataBlockGroup() { return gDataBlockGroup; }
   SimSet* getActiveActionMapSet() { return gActiveActionMapSet; }
   SimSet* getGhostAlwaysSet() { return gGhostAlwaysSet; }
   SimGroup* getActionMapGroup() { return gActionMapGroup; }
   SimGroup* getClientGroup() { return gClientGroup; }
   SimGroup* getGuiGroup() { return gGuiGroup; }
   SimGroup* getGuiDataGroup() { return gGuiDataGroup; }
   SimGroup* getTCPGroup() { return gTCPGroup; }
   SimGroup* getClientConnectionGroup() { return gClientConnectionGroup; }
   SimGroup* getChunkFileGroup() { return gChunkFileGroup; }
   SimSet* getBehaviorSet() { return gBehaviorSet; }

   SimObjectId takeNextObjectId()
   {
      // Skip ids that callers gave away explicitly, and the two that mean
      // "no id" and "the root group".
      while (gNextObjectId == 0 || gNextObjectId == RootGroupId ||
             (gNextObjectId <= gHighestIdEntered && findObjectById(gNextObjectId)))
         gNextObjectId++;
      return gNextObjectId++;
   }

   SimObjectId getNextObjectId()
   {
      return gNextObjectId;
   }

   void enterIdDictionary(SimObject* object)
   {
      if (gIdDictionary)
         gIdDictionary->insert(object);
      if (object->getId() != RootGroupId && object->getId() > gHighestIdEntered)
         gHighestIdEntered = object->getId();
   }

   void leaveIdDictionary(SimObject* object)
   {
      if (gIdDictionary)
         gIdDictionary->remove(object);
   }

   void enterNameDictionary(SimObject* object)
   {
      if (gNameDictionary)
         gNameDictionary->insert(object);
   }

   void leaveNameDictionary(SimObject* object)
   {
      if (gNameDictionary)
         gNameDictionary->remove(object);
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
      if (!event)
         return 0;
      if (!destObject || !gEventQueueMutex)
      {
         delete event;
         return 0;
      }
      MutexLock lock(gEventQueueMutex);
      event->time = time == CurrentTime ? gCurrentTime : time;
      event->destObject = destObject;
      event->startTime = gCurrentTime;
      event->sequenceCount = gEventSequence++;
      destObject->noteEventPosted();
      gEventQueue->push(event);
      return event->sequenceCount;
   }

   U32 postEvent(SimObjectId destId, SimEvent* event, U32 time)
   {
      return postEvent(findObjectById(destId), event, time);
   }

   void cancelEvent(U32 sequence)
   {
      if (!gEventQueueMutex)
         return;
      MutexLock lock(gEventQueueMutex);
      if (SimEvent* event = gEventQueue->find(sequence))
      {
         gEventQueue->remove(event);
         delete event;
      }
   }

   void cancelPendingEvents(SimObject* object)
   {
      if (!gEventQueueMutex || !object->hadEventPosted())
         return;
      MutexLock lock(gEventQueueMutex);
      gEventQueue->cancelObject(object);
   }

   bool isEventPending(U32 sequence)
   {
      if (!gEventQueueMutex)
         return false;
      MutexLock lock(gEventQueueMutex);
      return gEventQueue->find(sequence) != nullptr;
   }

   S32 getEventTimeLeft(U32 sequence)
   {
      if (!gEventQueueMutex)
         return 0;
      MutexLock lock(gEventQueueMutex);
      SimEvent* event = gEventQueue->find(sequence);
      return event ? S32(event->time - gCurrentTime) : 0;
   }

   S32 getScheduleDuration(U32 sequence)
   {
      if (!gEventQueueMutex)
         return 0;
      MutexLock lock(gEventQueueMutex);
      SimEvent* event = gEventQueue->find(sequence);
      return event ? S32(event->time - event->startTime) : 0;
   }

   S32 getTimeSinceStart(U32 sequence)
   {
      if (!gEventQueueMutex)
         return 0;
      MutexLock lock(gEventQueueMutex);
      SimEvent* event = gEventQueue->find(sequence);
      return event ? S32(gCurrentTime - event->startTime) : 0;
   }

   U32 getEventCount()
   {
      if (!gEventQueueMutex)
         return 0;
      MutexLock lock(gEventQueueMutex);
      return gEventQueue->size();
   }

   void advanceToTime(U32 time)
   {
      if (!gEventQueueMutex)
         return;
      MutexLock lock(gEventQueueMutex);
      gTargetTime = time;
      while (SimEvent* event = gEventQueue->front())
      {
         if (event->time > time)
            break;
         gEventQueue->remove(event);
         gCurrentTime = event->time;
         SimObject* object = event->destObject;
         if (!object->isDeleted())
            event->process(object);
         delete event;
      }
      gCurrentTime = time;
   }

   void advanceTime(U32 delta)
   {
      advanceToTime(getCurrentTime() + delta);
   }

   U32 getCurrentTime()
   {
      if (!gEventQueueMutex)
         return gCurrentTime;
      MutexLock lock(gEventQueueMutex);
      return gCurrentTime;
   }

   U32 getTargetTime()
   {
      return gTargetTime;
   }

   U32 clampDelay(const char* text)
   {
      F64 value = Platform::atod(text ? text : "");
      if (!(value > 0))   // negative, zero and NaN
         return 0;
      if (value >= 2147483647.0)
         return 2147483647u;
      return U32(value);
   }
}
