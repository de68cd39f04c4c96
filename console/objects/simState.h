// simState.h -- what the Sim manager keeps: the object dictionaries, ids, the root group and named sets, the event queue and clock.
#pragma once

#include "console/objects/simManager.h"
#include "core/vector.h"

#include <atomic>

class Mutex;
class ObjectIdDictionary;
class ObjectNameDictionary;
class SimEventQueue;
class SimGroup;
class SimSet;

struct SimState
{
   bool initialized = false;
   ObjectIdDictionary* idDictionary = nullptr;
   ObjectNameDictionary* nameDictionary = nullptr;
   SimObjectId nextObjectId = Sim::DynamicObjectIdFirst;
   /// The highest id that ever entered the id dictionary (the root group's
   /// aside): a next id above it is known to be free without a look-up.
   SimObjectId highestIdEntered = 0;

   SimGroup* rootGroup = nullptr;
   SimSet* activeActionMapSet = nullptr;
   SimSet* ghostAlwaysSet = nullptr;
   SimGroup* actionMapGroup = nullptr;
   SimGroup* clientGroup = nullptr;
   SimGroup* guiGroup = nullptr;
   SimGroup* guiDataGroup = nullptr;
   SimGroup* tcpGroup = nullptr;
   SimGroup* clientConnectionGroup = nullptr;
   SimGroup* chunkFileGroup = nullptr;
   SimSet* behaviorSet = nullptr;
   SimGroup* dataBlockGroup = nullptr;
   /// Ids, not pointers: a marked object deleted by engine code simply is no longer found.
   Vector<SimObjectId> engineObjectIds;
   /// The highest of engineObjectIds other than the root group's id: an
   /// object above it is no engine object (every deletion asks).
   SimObjectId highestEngineId = 0;

   /// The event queue: by time, equal times in posting order.  It exists
   /// while its lock does; posting may come from any thread.
   SimEventQueue* eventQueue = nullptr;
   U32 currentTime = 0;
   U32 targetTime = 0;
   U32 eventSequence = 1;
   Mutex* eventQueueMutex = nullptr;

   /// Bumped by every change of the name and the id dictionary: a name or
   /// id found earlier still finds the same object while it stays.
   std::atomic<U32> nameGeneration{ 0 };
   std::atomic<U32> idGeneration{ 0 };
   /// The next datablock id to try, and the key the next datablock change gets.
   SimObjectId nextDataBlockId = Sim::DataBlockObjectIdFirst;
   U32 nextDataBlockKey = 0;
};
