// simpleMessageEvent_script.cpp -- the script function msg, which sends a SimpleMessageEvent.
#include "net/simpleMessageEvent.h"

#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "net/netConnection.h"

ConsoleFunction(msg, void, 3, 3, "(connection, text) Sends the text to the other end, which prints it.")
{
   NetConnection* connection = nullptr;
   if (Sim::findObject(argv[1], connection))
      connection->postNetEvent(new SimpleMessageEvent(argv[2]));
}
