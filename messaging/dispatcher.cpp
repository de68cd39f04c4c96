// dispatcher.cpp -- the queue table and message delivery.
#include "messaging/dispatcher.h"

#include "console/consoleOutput.h"
#include "console/objects/simManager.h"
#include "core/stringHashMap.h"
#include "core/stringTable.h"
#include "messaging/message.h"
#include "platform/mutex.h"

namespace
{
   // Keeps named queues in one table and delivers messages to their listeners while holding the
   // table's lock. Registering adds a listener to a queue's record and tells the listener the
   // name, so that its destructor can later leave the queues it joined. Both dispatch functions
   // check the queue first, then share deliver, which looks the queue up again before each call
   // because a listener may have changed it.
   struct MessageQueue
   {
      StringTableEntry name;
      /// Newest registration first.
      Vector<Dispatcher::IMessageListener*> listeners;
   };

   /// The dispatcher's state, made on first use and kept for the process.
   struct DispatcherState
   {
      Mutex* lock = Mutex::create();
      StringHashMap<MessageQueue*> queues{64, true};
   };

   DispatcherState& state()
   {
      // Allocated and never deleted, so listeners destroyed during program exit can still take the
      // lock and unregister.
      static DispatcherState* instance = new DispatcherState;
      return *instance;
   }

   MessageQueue* findQueue(const char* name)
   {
      return state().queues.find(name);
   }

   /// Every listener in order over a copy of the list; stops at the first
   /// refusal or when the queue goes away.
   template <typename Deliver>
   bool deliver(const char* queueName, Deliver deliverTo)
   {
      MessageQueue* queue = findQueue(queueName);
      if (!queue)
         return true;
      // Taken now because a listener may unregister the queue, which deletes the record; the
      // interned name outlives it.
      StringTableEntry name = queue->name;
      // With listeners C, B, A, if C removes B, then B is skipped and A is still called. Walking
      // the live list would break when C changed it.
      Vector<Dispatcher::IMessageListener*> listeners = queue->listeners;
      for (Dispatcher::IMessageListener* listener : listeners)
      {
         queue = findQueue(queueName);
         // Leaves the loop and returns true: a vanished queue is not a refusal.
         if (!queue)
            break;
         if (!queue->listeners.contains(listener))
            continue;
         if (!deliverTo(listener, name))
            return false;
      }
      return true;
   }
}

namespace Dispatcher
{
   IMessageListener::~IMessageListener()
   {
      // Derived parts are already gone here, so the virtual onRemoveFromQueue runs as the base
      // version and shortens mQueues. A class that overrides onAddToQueue must still call the
      // base, or this loop will not know the queue.
      while (!mQueues.empty())
      {
         U32 before = mQueues.size();
         unregisterMessageListener(mQueues.last(), this);
         // A queue that no longer lists this listener still leaves the list.
         if (mQueues.size() == before)
            mQueues.popBack();
      }
   }

   void IMessageListener::onAddToQueue(StringTableEntry queue)
   {
      mQueues.pushBack(queue);
   }

   void IMessageListener::onRemoveFromQueue(StringTableEntry queue)
   {
      mQueues.remove(queue);
   }

   bool isQueueRegistered(const char* queue)
   {
      MutexLock lock(state().lock);
      return findQueue(queue) != nullptr;
   }

   void registerMessageQueue(const char* queue)
   {
      MutexLock lock(state().lock);
      if (findQueue(queue))
         return;
      MessageQueue* record = new MessageQueue;
      record->name = StringTable::insert(queue ? queue : "", true);
      state().queues.insert(queue, record);
   }

   void unregisterMessageQueue(const char* queue)
   {
      MutexLock lock(state().lock);
      // Removed from the table before the listeners are told, so a callback that tries to
      // unregister itself finds no queue and cannot alter the list being walked. The record lives
      // until the end because its name is passed to each of them.
      MessageQueue* record = state().queues.remove(queue);
      if (!record)
         return;
      for (IMessageListener* listener : record->listeners)
         listener->onRemoveFromQueue(record->name);
      delete record;
   }

   bool registerMessageListener(const char* queue, IMessageListener* listener)
   {
      if (!listener)
         return false;
      // Each of these calls takes and releases the lock by itself, so the record is looked up
      // again below under one lock.
      if (!isQueueRegistered(queue))
         registerMessageQueue(queue);
      MutexLock lock(state().lock);
      MessageQueue* record = findQueue(queue);
      // Possible when another thread unregisters the queue between those two steps.
      if (!record)
      {
         Con::errorf("Dispatcher::registerMessageListener - Queue '%s' not found?! It should have been added automatically!",
                     queue ? queue : "");
         return false;
      }
      // A listener appears at most once per queue, which lets one removal take it out completely.
      if (record->listeners.contains(listener))
         return false;
      record->listeners.pushFront(listener);
      listener->onAddToQueue(record->name);
      return true;
   }

   void unregisterMessageListener(const char* queue, IMessageListener* listener)
   {
      MutexLock lock(state().lock);
      MessageQueue* record = findQueue(queue);
      if (!record || !record->listeners.contains(listener))
         return;
      listener->onRemoveFromQueue(record->name);
      record->listeners.remove(listener);
   }

   bool dispatchMessage(const char* queue, const char* event, const char* data)
   {
      MutexLock lock(state().lock);
      // Without the lock nothing is delivered, and the result is true because nobody refused.
      if (!lock.locked())
         return true;
      if (!findQueue(queue))
      {
         Con::errorf("Dispatcher::dispatchMessage - Attempting to dispatch to unknown queue '%s'", queue ? queue : "");
         return true;
      }
      return deliver(queue, [&](IMessageListener* listener, StringTableEntry name) {
         return listener->onMessageReceived(name, event ? event : "", data ? data : "");
      });
   }

   bool dispatchMessageObject(const char* queue, Message* message)
   {
      if (!message)
         return true;
      // The message stays alive for the whole delivery even when a
      // listener deletes it; released last.
      SimObjectPin pin(message);
      // From here on, each return must be matched by one freeReference, including the error paths.
      message->addReference();
      MutexLock lock(state().lock);
      if (!lock.locked())
      {
         message->freeReference();
         return true;
      }
      if (!findQueue(queue))
      {
         Con::errorf("Dispatcher::dispatchMessage - Attempting to dispatch to unknown queue '%s'", queue ? queue : "");
         message->freeReference();
         return true;
      }
      // Listeners get a message that has an object id, so an unregistered one is given the first
      // free id: with 1027 and 1028 taken, it becomes 1029. An id of 0 means the scan found none.
      if (!message->isProperlyAdded())
      {
         SimObjectId id = 0;
         for (SimObjectId candidate = Sim::MessageObjectIdFirst; candidate <= Sim::MessageObjectIdLast && !id; ++candidate)
            if (!Sim::findObjectById(candidate))
               id = candidate;
         if (!id || !message->registerObject(id))
         {
            Con::errorf("dispatchMessageObject: Message was not registered and no more object IDs are available for messages");
            message->freeReference();
            return false;
         }
      }
      bool result = deliver(queue, [&](IMessageListener* listener, StringTableEntry name) {
         return listener->onMessageObjectReceived(name, message);
      });
      // Comes after the delivery because it may drop the last reference; the result is already
      // held in a local.
      message->freeReference();
      return result;
   }
}
