// scriptMsgListener.cpp -- ScriptMsgListener and MessageForwarder.
#include "messaging/scriptMsgListener.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "messaging/message.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(ScriptMsgListener);
IMPLEMENT_CONOBJECT(MessageForwarder);

ScriptMsgListener::ScriptMsgListener() : SimObject(LinkClassName | LinkSuperClassName) {}

bool Dispatcher::scriptHearsMessage(SimObject* listener, const char* callback, StringTableEntry queue,
                                    const char* event, const char* data)
{
   // The 4 counts the callback name and the three values after it, but not the listener, so it has
   // to change together with the argument list.
   return Platform::atob(Con::executefOnObject(listener, 4, callback, queue, event, data));
}

bool Dispatcher::scriptHearsMessageObject(SimObject* listener, const char* callback, StringTableEntry queue,
                                          Message* message)
{
   char id[16];
   // Scripts get the message as its id in text, and 0 stands for no message. The longest S32,
   // -2147483648, takes 11 characters and the terminator, so 16 bytes are enough.
   Platform::sprintf(id, sizeof(id), "%d", S32(message ? message->getId() : 0));
   return Platform::atob(Con::executefOnObject(listener, 3, callback, queue, id));
}

bool ScriptMsgListener::onMessageReceived(StringTableEntry queue, const char* event, const char* data)
{
   return Dispatcher::scriptHearsMessage(this, "onMessageReceived", queue, event, data);
}

bool ScriptMsgListener::onMessageObjectReceived(StringTableEntry queue, Message* message)
{
   return Dispatcher::scriptHearsMessageObject(this, "onMessageObjectReceived", queue, message);
}

void ScriptMsgListener::onAddToQueue(StringTableEntry queue)
{
   Con::executefOnObject(this, 2, "onAddToQueue", queue);
   IMessageListener::onAddToQueue(queue);
}

void ScriptMsgListener::onRemoveFromQueue(StringTableEntry queue)
{
   Con::executefOnObject(this, 2, "onRemoveFromQueue", queue);
   IMessageListener::onRemoveFromQueue(queue);
}

void MessageForwarder::initPersistFields()
{
   Parent::initPersistFields();
   addField("toQueue", TypeCaseString, Offset(mToQueue, MessageForwarder), 1, nullptr, "Queue to forward to");
}

// A caller that gets true must clear mForwarding once its dispatch is done. False leaves the flag
// as it was, so a nested delivery that is refused does not end the outer one's guard.
bool MessageForwarder::beginForwarding()
{
   if (!mToQueue || !*mToQueue)
      return false;
   if (mForwarding)
   {
      // Its own queue, or a ring of forwarders, would forward forever.
      Con::warnf("MessageForwarder - %d forwards to '%s' in a loop; the message is not forwarded again.", S32(getId()),
                 mToQueue);
      return false;
   }
   mForwarding = true;
   return true;
}

bool MessageForwarder::onMessageReceived(StringTableEntry queue, const char* event, const char* data)
{
   // The forwarded dispatch can run scripts that delete this forwarder, yet mForwarding and the
   // parent's callback are still used afterwards. The pin holds the object until the method
   // returns.
   SimObjectPin pin(this);
   if (beginForwarding())
   {
      // What the other queue answers is dropped; only this forwarder's own script callback decides
      // the result.
      Dispatcher::dispatchMessage(mToQueue, event, data);
      // Cleared before the own callback runs, so a message which that script sends back to this
      // queue counts as a new one and is forwarded.
      mForwarding = false;
   }
   return Parent::onMessageReceived(queue, event, data);
}

bool MessageForwarder::onMessageObjectReceived(StringTableEntry queue, Message* message)
{
   SimObjectPin pin(this);
   if (beginForwarding())
   {
      // The same message object is passed on, not a copy, and its id is read again below, so it
      // has to outlive the inner dispatch.
      Dispatcher::dispatchMessageObject(mToQueue, message);
      mForwarding = false;
   }
   return Parent::onMessageObjectReceived(queue, message);
}
