// messaging_script.cpp -- script functions of the message queues and methods of messages and event managers.
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "messaging/dispatcher.h"
#include "messaging/eventManager.h"
#include "messaging/message.h"

namespace
{
   // Script arguments name an object, but IMessageListener is a base of its own beside SimObject,
   // so a runtime cast has to cross from one to the other. An unknown object and an object that is
   // not a listener both give null, so the callers cannot tell the two apart and report them with
   // one message.
   Dispatcher::IMessageListener* findListener(const char* text)
   {
      return dynamic_cast<Dispatcher::IMessageListener*>(Sim::findObject(text));
   }
}

ConsoleFunction(isQueueRegistered, bool, 2, 2, "(queueName)")
{
   return Dispatcher::isQueueRegistered(argv[1]);
}

ConsoleFunction(registerMessageQueue, void, 2, 2, "(queueName)")
{
   Dispatcher::registerMessageQueue(argv[1]);
}

ConsoleFunction(unregisterMessageQueue, void, 2, 2, "(queueName)")
{
   Dispatcher::unregisterMessageQueue(argv[1]);
}

ConsoleFunction(registerMessageListener, bool, 3, 3, "(queueName, listener)")
{
   Dispatcher::IMessageListener* listener = findListener(argv[2]);
   if (!listener)
   {
      Con::errorf("registerMessageListener - Unable to find listener object, not an IMessageListener ?!");
      return false;
   }
   return Dispatcher::registerMessageListener(argv[1], listener);
}

ConsoleFunction(unregisterMessageListener, void, 3, 3, "(queueName, listener)")
{
   Dispatcher::IMessageListener* listener = findListener(argv[2]);
   if (!listener)
   {
      Con::errorf("unregisterMessageListener - Unable to find listener object, not an IMessageListener ?!");
      return;
   }
   Dispatcher::unregisterMessageListener(argv[1], listener);
}

ConsoleFunction(dispatchMessage, bool, 3, 4, "(queueName, event, [data])")
{
   // argc counts the function's own name, so it is 4 when data is given. Missing data goes on as
   // an empty string, so listeners are not handed a null from here.
   return Dispatcher::dispatchMessage(argv[1], argv[2], argc > 3 ? argv[3] : "");
}

ConsoleFunction(dispatchMessageObject, bool, 3, 3, "(queueName, message)")
{
   Message* message = dynamic_cast<Message*>(Sim::findObject(argv[2]));
   if (!message)
   {
      Con::errorf("dispatchMessageObject - Unable to find message object");
      return false;
   }
   return Dispatcher::dispatchMessageObject(argv[1], message);
}

// ---- Message ------------------------------------------------------------------------------------------

ConsoleMethod(Message, getType, const char*, 2, 2, "() The script class name, else the engine class name.")
{
   return object->getType();
}

ConsoleMethod(Message, addReference, void, 2, 2, "()")
{
   // A new message starts at 0. With one reference taken here, another holder that adds and
   // releases moves the count 1, 2, 1 and the message lives on; without it the count goes 0, 1, 0
   // and the message is deleted.
   object->addReference();
}

ConsoleMethod(Message, freeReference, void, 2, 2, "() Deletes the message when no reference is left.")
{
   // Zero or below deletes, so calling this on a message that was never referenced (0 to -1)
   // deletes it too. The object must not be touched after this call.
   object->freeReference();
}

// ---- EventManager -------------------------------------------------------------------------------------

ConsoleMethod(EventManager, registerEvent, bool, 3, 3, "(event)")
{
   // In a method argv[1] is the object itself, so the script's arguments begin at argv[2], one
   // later than in the plain functions above.
   return object->registerEvent(argv[2]);
}

ConsoleMethod(EventManager, unregisterEvent, void, 3, 3, "(event)")
{
   object->unregisterEvent(argv[2]);
}

ConsoleMethod(EventManager, isRegisteredEvent, bool, 3, 3, "(event)")
{
   return object->isRegisteredEvent(argv[2]);
}

ConsoleMethod(EventManager, postEvent, bool, 3, 4, "(event, [data])")
{
   return object->postEvent(argv[2], argc > 3 ? argv[3] : "");
}

ConsoleMethod(EventManager, subscribe, bool, 4, 5, "(listener, event, [callback])")
{
   SimObject* listener = Sim::findObject(argv[2]);
   if (!listener)
   {
      Con::warnf("EventManager::subscribe - Invalid listener.");
      return false;
   }
   // A missing callback is passed as null, the default of subscribe, and stands for "on" plus the
   // event name: event "Fire" calls "onFire".
   return object->subscribe(listener, argv[3], argc > 4 ? argv[4] : nullptr);
}

ConsoleMethod(EventManager, remove, void, 4, 4, "(listener, event)")
{
   // An object that cannot be found is passed over without a warning, unlike in subscribe.
   if (SimObject* listener = Sim::findObject(argv[2]))
      object->remove(listener, argv[3]);
}

ConsoleMethod(EventManager, dumpEvents, void, 2, 2, "()")
{
   object->dumpEvents();
}

ConsoleMethod(EventManager, dumpSubscribers, void, 2, 3, "([event])")
{
   // Null asks for every event; a name given by the script, even an empty one, is passed on as it
   // is.
   object->dumpSubscribers(argc > 2 ? argv[2] : nullptr);
}
