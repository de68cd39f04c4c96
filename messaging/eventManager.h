// eventManager.h -- named script events on one message queue, posted to subscribed objects.
#pragma once

#include "console/objects/simObject.h"
#include "core/stringHashMap.h"
#include "core/vector.h"
#include "messaging/dispatcher.h"

class EventManager;

/// The manager's listener on its queue: it owns the subscriber table.
class EventManagerListener : public Dispatcher::IMessageListener
{
public:
   struct Subscriber
   {
      SimObject* listener;
      StringTableEntry callback;
      StringTableEntry event;
   };
   typedef Vector<Subscriber> SubscriberList;

   explicit EventManagerListener(EventManager* manager) : mManager(manager) {}
   ~EventManagerListener() override;

   /// Calls the event's callback on each subscriber in order with the data;
   /// a result that is not empty and reads as false stops the rest (false).
   /// A subscriber that leaves (or is deleted) before its turn is not called.
   bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(StringTableEntry queue, Message* message) override { return true; }

   /// Event name -> owned subscriber list; keys are the interned event names.
   StringHashMap<SubscriberList*> mSubscribers{64, true};

private:
   EventManager* mManager;
};

/// Events must be registered before they can be subscribed to or posted.
/// Everything belongs to the current queue: changing the queue forgets every
/// event and subscription.  A subscriber object that is deleted leaves every
/// subscription it had.
class EventManager : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(EventManager);

   EventManager();
   ~EventManager() override;
   /// Only "queue": no SimObject fields.
   static void initPersistFields();

   /// Leaves (and unregisters) the old queue with its events; joins the new
   /// one unless the name is empty (then the stored name stays).
   void setMessageQueue(const char* name);
   StringTableEntry getMessageQueue() const { return mQueue; }

   /// False with a warning when it is registered already.
   bool registerEvent(const char* event);
   void unregisterEvent(const char* event);
   bool isRegisteredEvent(const char* event);
   bool postEvent(const char* event, const char* data);
   /// An empty callback means "on" + the event name.  False with a warning
   /// for an event that is not registered.
   bool subscribe(SimObject* listener, const char* event, const char* callback = nullptr);
   /// Removes the listener's first subscription to the event.
   void remove(SimObject* listener, const char* event);

   void dumpEvents();
   /// Every event when event is null.
   void dumpSubscribers(const char* event = nullptr);
   void dumpSubscriber(const char* event);

   void onDeleteNotify(SimObject* object) override;

   /// Every event manager alive, in creation order.
   static const Vector<EventManager*>& getEventManagers();

private:
   /// Forgets every event and subscriber list.
   void forgetEvents();
   static bool setQueueField(void* object, const char* data);

   StringTableEntry mQueue = nullptr;
   Vector<StringTableEntry> mEvents;
   EventManagerListener mListener;
};
