// scriptMsgListener.h -- script objects that listen on message queues, and the forwarder between queues.
#pragma once

#include "console/objects/simObject.h"
#include "messaging/dispatcher.h"

/// The script answer to a delivery: callback(%this, %queue, %event, %data),
/// or callback(%this, %queue, %messageId) for a message object, read as a bool.
namespace Dispatcher
{
   bool scriptHearsMessage(SimObject* listener, const char* callback, StringTableEntry queue, const char* event,
                           const char* data);
   bool scriptHearsMessageObject(SimObject* listener, const char* callback, StringTableEntry queue, Message* message);
}

/// Each delivery becomes a script callback; its result read as a bool
/// answers the delivery, so a listener without the method (or one that
/// returns nothing) refuses every message.
///   onMessageReceived(%this, %queue, %event, %data)
///   onMessageObjectReceived(%this, %queue, %message)
///   onAddToQueue(%this, %queue), onRemoveFromQueue(%this, %queue)
class ScriptMsgListener : public SimObject, public Dispatcher::IMessageListener
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(ScriptMsgListener);

   ScriptMsgListener();

   bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(StringTableEntry queue, Message* message) override;
   void onAddToQueue(StringTableEntry queue) override;
   void onRemoveFromQueue(StringTableEntry queue) override;
};

/// Passes every delivery on to the queue named by "toQueue" (when set)
/// before answering with its own script callback.  A delivery that comes
/// back to the same forwarder while it forwards (its own queue, a ring of
/// forwarders) is answered without forwarding it again.
class MessageForwarder : public ScriptMsgListener
{
   typedef ScriptMsgListener Parent;

public:
   DECLARE_CONOBJECT(MessageForwarder);

   static void initPersistFields();

   bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(StringTableEntry queue, Message* message) override;

private:
   /// True when the message is to be forwarded now (marks the forwarder busy).
   bool beginForwarding();

   StringTableEntry mToQueue = "";
   bool mForwarding = false;
};
