// simManager.h -- the Sim manager: object look-up by name, path and id, the root group and named sets, and the timed event queue.
#pragma once

#include "platform/types.h"

class SimObject;
class SimSet;
class SimGroup;
class SimEvent;
class Stream;

typedef U32 SimObjectId;

/// Object ids:
///   0                   no id yet (registration assigns one)
///   3 .. 1026           datablocks
///   1027 .. 1089        messages dispatched unregistered
///   1091 and up         every other object, in registration order
///   0xFFFFFFFF (-1)     "RootGroup"
namespace Sim
{
   enum : U32
   {
      DataBlockObjectIdFirst = 3,
      DataBlockObjectIdLast = 1026,
      MessageObjectIdFirst = 1027,
      MessageObjectIdLast = 1089,
      DynamicObjectIdFirst = 1091,
      RootGroupId = 0xFFFFFFFF,
   };

   /// Starts the manager: empty queue at time 0, the dictionaries, "RootGroup"
   /// and the named sets and groups (ids 1091 .. 1105).  Runs once until shutdown.
   void init();
   /// Deletes the root group (and so every registered object below it), the
   /// dictionaries and every queued event.
   void shutdown();
   bool isInitialized();

   // ---- Objects ---------------------------------------------------------------------

   /// By text: "/path" from the root group; "123" or "123/path" by id; else a
   /// name (never interned here) with an optional "/path".  Null when not found.
   SimObject* findObject(const char* text);
   SimObject* findObjectById(SimObjectId id);
   /// The object named by the interned name (the one named last).
   SimObject* findObjectByName(StringTableEntry name);

   /// findObject plus a type check: false when absent or of another class.
   template <class T>
   bool findObject(const char* text, T*& object)
   {
      object = dynamic_cast<T*>(findObject(text));
      return object != nullptr;
   }

   SimGroup* getRootGroup();
   SimGroup* getDataBlockGroup();
   SimSet* getActiveActionMapSet();
   SimSet* getGhostAlwaysSet();
   SimGroup* getActionMapGroup();
   SimGroup* getClientGroup();
   SimGroup* getGuiGroup();
   SimGroup* getGuiDataGroup();
   SimGroup* getTCPGroup();
   SimGroup* getClientConnectionGroup();
   SimGroup* getChunkFileGroup();
   SimSet* getBehaviorSet();

   /// Marks an object the engine relies on until shutdown ("RootGroup", the
   /// named sets and groups, "GlobalActionMap"): scripts may not delete it,
   /// nor a group that holds it.
   void markEngineObject(SimObject* object);
   /// The engine object that is `object` or lies below it (when it is a
   /// group); null when there is none.
   SimObject* findEngineObjectWithin(SimObject* object);

   /// The next free object id; `registerObject` and `setId(0)` take and count it up.
   SimObjectId takeNextObjectId();
   SimObjectId getNextObjectId();

   // Used by SimObject registration only.
   void enterDictionaries(SimObject* object);
   void leaveDictionaries(SimObject* object);
   void enterNameDictionary(SimObject* object);
   void leaveNameDictionary(SimObject* object);
   void enterIdDictionary(SimObject* object);
   void leaveIdDictionary(SimObject* object);

   // ---- Events ----------------------------------------------------------------------

   /// Time meaning "now" for postEvent.
   constexpr U32 CurrentTime = 0xFFFFFFFF;

   /// Queues the event for the object at the time (after every event of an
   /// earlier or equal time) and returns its sequence number; without an
   /// object (or before init) the event is deleted and 0 returned.  Safe
   /// from any thread.
   U32 postEvent(SimObject* destObject, SimEvent* event, U32 time);
   U32 postEvent(SimObjectId destId, SimEvent* event, U32 time);
   /// Removes and deletes the first queued event with that number.
   void cancelEvent(U32 sequence);
   /// Removes and deletes every queued event of the object.
   void cancelPendingEvents(SimObject* object);
   bool isEventPending(U32 sequence);
   /// Time minus current time; 0 when not queued.
   S32 getEventTimeLeft(U32 sequence);
   /// Time minus posting time; 0 when not queued.
   S32 getScheduleDuration(U32 sequence);
   /// Current time minus posting time; 0 when not queued.
   S32 getTimeSinceStart(U32 sequence);
   /// Number of queued events.
   U32 getEventCount();

   /// Runs every event due by the time, in (time, posting order), then sets
   /// the current time.  Handlers may post and cancel events.
   void advanceToTime(U32 time);
   void advanceTime(U32 delta);
   U32 getCurrentTime();
   U32 getTargetTime();

   /// A schedule delay from script text: read as a number, truncated and
   /// clamped to 0 .. 2^31-1 (so negative, huge and non-finite delays never
   /// wrap into a far future).
   U32 clampDelay(const char* text);

   // ---- Object streams ---------------------------------------------------------------

   /// Writes the class name, then the object's record.
   bool saveObjectStream(SimObject* object, Stream* stream);
   /// Creates, reads and registers the object (and, for sets, its members);
   /// null with an error on any failure.
   SimObject* restoreObjectStream(Stream* stream);
}
