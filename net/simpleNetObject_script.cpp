// simpleNetObject_script.cpp -- the script method that changes a SimpleNetObject's message.
#include "net/simpleNetObject.h"

#include "console/consoleRegistration.h"

ConsoleMethod(SimpleNetObject, setMessage, void, 3, 3, "(text) Sends the text to every client, which prints it.")
{
   object->setMessage(argv[2]);
}
