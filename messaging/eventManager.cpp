// eventManager.cpp -- EventManager: events, subscribers and posting through the manager's queue.
#include "messaging/eventManager.h"

#include "console/consoleCalls.h"
#include "console/language/consoleNamespace.h"
#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "platform/platform.h"

// Lets scripts register events, subscribe objects to them and post them through a dispatcher
// queue. postEvent hands the event to the Dispatcher, which calls the manager's own listener, and
// that runs each subscriber's callback until one refuses. The event names and the subscriber map
// are kept in step: registering an event creates its list, and unregistering deletes it. Each
// subscription also adds a delete watch, so that a destroyed object drops out of the lists. Set
// the queue before registering events, because leaving a registered queue forgets them all.
IMPLEMENT_CONOBJECT(EventManager);

namespace
{
   Vector<EventManager*>& eventManagers()
   {
      // Built on first call, so a manager constructed early still finds a ready list.
      static Vector<EventManager*> list;
      return list;
   }

   StringTableEntry eventName(const char* event)
   {
      // Interned, so equal names share one pointer that can be stored and compared; null becomes
      // the empty name.
      return StringTable::insert(event ? event : "");
   }
}

// ---- EventManagerListener ------------------------------------------------------------------------------

EventManagerListener::~EventManagerListener()
{
   // The map holds plain pointers, so the lists are deleted before it is cleared.
   mSubscribers.forEach([](const char*, SubscriberList* list) { delete list; });
   mSubscribers.clear();
}

bool EventManagerListener::onMessageReceived(StringTableEntry queue, const char* event, const char* data)
{
   StringTableEntry name = eventName(event);
   SubscriberList* list = mSubscribers.find(name);
   // An event without a list is accepted, so other listeners on the queue still get it.
   if (!list)
      return true;
   // A callback may delete the manager, unsubscribe anyone or delete a
   // subscriber: keep the manager until the end and walk a copy, calling
   // only records that are still subscribed.
   SimObjectPin pin(mManager);
   SubscriberList subscribers = *list;
   for (const Subscriber& subscriber : subscribers)
   {
      // Looked up afresh each time, since the last callback may have unregistered the event and
      // deleted its list.
      SubscriberList* current = mSubscribers.find(name);
      if (!current)
         break;
      bool present = false;
      // Compares pointers without following them, so a deleted subscriber is simply not found. An
      // object subscribed twice with the same callback is called twice while at least one such
      // record remains.
      for (const Subscriber& other : *current)
         if (other.listener == subscriber.listener && other.callback == subscriber.callback)
            present = true;
      if (!present)
         continue;
      const char* result = Con::executefOnObject(subscriber.listener, 2, subscriber.callback, data);
      // An empty result counts as acceptance, so a callback that returns nothing does not stop the
      // event. A refusal also ends the Dispatcher's delivery to later listeners.
      if (*result && !Platform::atob(result))
         return false;
   }
   return true;
}

// ---- EventManager --------------------------------------------------------------------------------------

EventManager::EventManager() : SimObject(0), mListener(this)
{
   eventManagers().pushBack(this);
}

EventManager::~EventManager()
{
   setMessageQueue("");
   // Needed as well as the call above, which forgets events only when the manager's queue is
   // registered.
   forgetEvents();
   eventManagers().remove(this);
}

const Vector<EventManager*>& EventManager::getEventManagers()
{
   return eventManagers();
}

bool EventManager::setQueueField(void* object, const char* data)
{
   static_cast<EventManager*>(object)->setMessageQueue(data);
   return false;
}

void EventManager::initPersistFields()
{
   // Writes go through setQueueField so that changing the field also moves the listener, not just
   // the stored name.
   addFieldWithAccessors("queue", TypeString, Offset(mQueue, EventManager), &setQueueField, &defaultProtectedGetFn);
}

void EventManager::forgetEvents()
{
   mEvents.clear();
   mListener.mSubscribers.forEach([](const char*, EventManagerListener::SubscriberList* list) { delete list; });
   mListener.mSubscribers.clear();
   // Subscribers are no longer watched.
   clearNotifications();
}

void EventManager::setMessageQueue(const char* name)
{
   // Moving from queue A to B drops the events registered under A. With no queue yet, this block
   // is skipped and existing events stay. The old queue is unregistered as a whole, so any other
   // listeners on it are removed too.
   if (mQueue && Dispatcher::isQueueRegistered(mQueue))
   {
      forgetEvents();
      Dispatcher::unregisterMessageListener(mQueue, &mListener);
      Dispatcher::unregisterMessageQueue(mQueue);
   }
   if (name && *name)
   {
      Dispatcher::registerMessageQueue(name);
      Dispatcher::registerMessageListener(name, &mListener);
      // Interned because the caller's text may not last.
      mQueue = StringTable::insert(name);
   }
}

bool EventManager::registerEvent(const char* event)
{
   StringTableEntry name = eventName(event);
   if (mEvents.contains(name))
   {
      Con::warnf("EventManager::registerEvent - event %s already registered", name);
      return false;
   }
   mEvents.pushBack(name);
   // The list exists even with no subscribers, which is how subscribe recognises a usable event.
   mListener.mSubscribers.insert(name, new EventManagerListener::SubscriberList);
   return true;
}

void EventManager::unregisterEvent(const char* event)
{
   StringTableEntry name = eventName(event);
   S32 index = mEvents.indexOf(name);
   if (index < 0)
      return;
   mEvents.eraseUnordered(U32(index));
   if (EventManagerListener::SubscriberList* list = mListener.mSubscribers.remove(name))
   {
      // Drops one watch per record, matching subscribe; an object that also subscribes to another
      // event keeps that event's watch.
      for (const EventManagerListener::Subscriber& subscriber : *list)
         removeDeleteNotify(subscriber.listener);
      delete list;
   }
}

bool EventManager::isRegisteredEvent(const char* event)
{
   // A lookup adds nothing to the string table, and a name never interned cannot be registered.
   StringTableEntry name = event ? StringTable::lookup(event) : nullptr;
   return name && mEvents.contains(name);
}

bool EventManager::postEvent(const char* event, const char* data)
{
   // The event's registration is not checked here: an unregistered one still travels through the
   // queue, and this manager's listener accepts it.
   return Dispatcher::dispatchMessage(mQueue ? mQueue : "", event, data);
}

bool EventManager::subscribe(SimObject* listener, const char* event, const char* callback)
{
   StringTableEntry name = eventName(event);
   EventManagerListener::SubscriberList* list = mEvents.contains(name) ? mListener.mSubscribers.find(name) : nullptr;
   if (!list)
   {
      Con::warnf("EventManager::subscribe - %s is not a registered event.", event ? event : "");
      return false;
   }
   if (!listener)
      return false;
   char defaultCallback[256];
   if (!callback || !*callback)
   {
      // An event named Jump gets the callback onJump.
      Platform::sprintf(defaultCallback, sizeof(defaultCallback), "on%s", name);
      callback = defaultCallback;
   }
   // The callback name is interned because it may point into the local buffer. Duplicates are not
   // rejected.
   list->pushBack({listener, StringTable::insert(callback), name});
   // One watch per record: a deleted subscriber leaves every list.
   addDeleteNotify(listener);
   return true;
}

void EventManager::remove(SimObject* listener, const char* event)
{
   StringTableEntry name = event ? StringTable::lookup(event) : nullptr;
   EventManagerListener::SubscriberList* list = name && mEvents.contains(name) ? mListener.mSubscribers.find(name) : nullptr;
   if (!list)
      return;
   // Removes a single record and its single watch, whatever its callback. An object subscribed
   // twice to the event needs two calls.
   for (U32 i = 0; i < list->size(); ++i)
      if ((*list)[i].listener == listener)
      {
         list->eraseUnordered(i);
         removeDeleteNotify(listener);
         return;
      }
}

void EventManager::onDeleteNotify(SimObject* object)
{
   mListener.mSubscribers.forEach([object](const char*, EventManagerListener::SubscriberList* list) {
      // The index stays put after an erase because the next record has moved into that place. All
      // of the object's records go, in every event.
      for (U32 i = 0; i < list->size();)
         if ((*list)[i].listener == object)
            list->erase(i);
         else
            ++i;
   });
   Parent::onDeleteNotify(object);
}

void EventManager::dumpEvents()
{
   Con::printf("%s Events", mQueue ? mQueue : "");
   for (StringTableEntry event : mEvents)
      Con::printf("   %s", event);
}

void EventManager::dumpSubscribers(const char* event)
{
   // Null asks for all events; an empty string is treated as an event name.
   if (event)
   {
      dumpSubscriber(event);
      return;
   }
   Con::printf("%s Events", mQueue ? mQueue : "");
   for (StringTableEntry name : mEvents)
      dumpSubscriber(name);
}

void EventManager::dumpSubscriber(const char* event)
{
   // Checks the subscriber map, not mEvents, and warns when no list is found; an event with an
   // empty list prints just its heading.
   StringTableEntry name = event ? StringTable::lookup(event) : nullptr;
   EventManagerListener::SubscriberList* list = name ? mListener.mSubscribers.find(name) : nullptr;
   if (!list)
   {
      Con::warnf("EventManager::dumpSubscriber - %s is not a valid event.", event ? event : "");
      return;
   }
   Con::printf("%s Subscribers", name);
   for (const EventManagerListener::Subscriber& subscriber : *list)
   {
      Namespace* ns = subscriber.listener->getNamespace();
      Con::printf("   %s -> %s", ns ? ns->getName() : getClassName(), subscriber.callback);
   }
}
