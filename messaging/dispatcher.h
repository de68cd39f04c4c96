// dispatcher.h -- named message queues: listeners in newest-first order, deliveries that stop at the first refusal.
#pragma once

#include "core/vector.h"
#include "platform/types.h"

class Message;

/// One lock guards every queue.  It is recursive and is held while the
/// listeners run, so a listener may dispatch, register or unregister on the
/// same thread; other threads wait and then deliver on their own thread.
///
/// A delivery walks a copy of the queue's listener list taken when it
/// starts: a listener that leaves the queue (or is destroyed) before its
/// turn is skipped, one that joins during the delivery is not called, and
/// the delivery ends when the queue itself is unregistered.
namespace Dispatcher
{
   /// Mixed into every class that listens on queues.  Destroying a listener
   /// takes it out of every queue it joined.
   class IMessageListener
   {
   public:
      IMessageListener() {}
      virtual ~IMessageListener();
      IMessageListener(const IMessageListener&) = delete;
      IMessageListener& operator=(const IMessageListener&) = delete;

      /// False refuses the message: the listeners after this one do not get it.
      virtual bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) = 0;
      virtual bool onMessageObjectReceived(StringTableEntry queue, Message* message) = 0;
      /// Record the queue name (first equal name removed on leaving).
      virtual void onAddToQueue(StringTableEntry queue);
      virtual void onRemoveFromQueue(StringTableEntry queue);

   protected:
      Vector<StringTableEntry> mQueues;
   };

   bool isQueueRegistered(const char* queue);
   /// Nothing when it exists.
   void registerMessageQueue(const char* queue);
   /// Tells each listener onRemoveFromQueue, then forgets the queue.
   void unregisterMessageQueue(const char* queue);
   /// Registers the queue when needed; false when the listener is already
   /// in it.  The listener goes to the front (it hears messages first).
   bool registerMessageListener(const char* queue, IMessageListener* listener);
   void unregisterMessageListener(const char* queue, IMessageListener* listener);
   /// True when every listener accepted (and for an unknown queue, after an
   /// error message); false at the first refusal.
   bool dispatchMessage(const char* queue, const char* event, const char* data);
   /// As dispatchMessage with a message object.  The message holds one more
   /// reference during the delivery; an unregistered message is registered
   /// under a free id from 1027 to 1089 first (false when none is left).  A
   /// message nobody else holds a reference to is deleted afterwards.
   bool dispatchMessageObject(const char* queue, Message* message);
}
