// tcpObject_script.cpp -- the script methods of TCPObject: send, listen, connect, disconnect.
#include "net/tcpObject.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <cstring>

// Forwards script calls to the TCPObject they are made on: the script's own arguments begin at
// argv[2], so send loops from there to argc, making one call per text with its strlen as the byte
// count, and listen turns the port text into a U16.
ConsoleMethod(TCPObject, send, void, 3, 0, "(text, [text]*) Sends the texts' bytes in order, with nothing between or after them.")
{
   for (S32 i = 2; i < argc; i++)
      object->send(reinterpret_cast<const U8*>(argv[i]), U32(std::strlen(argv[i])));
}

ConsoleMethod(TCPObject, listen, void, 3, 3, "(port) Listens for connections; each one is offered through onConnectRequest.")
{
   object->listen(U16(Platform::atoi(argv[2])));
}

ConsoleMethod(TCPObject, connect, void, 3, 3, "(address) Connects to \"[ip:]host[:port]\".")
{
   object->connect(argv[2]);
}

ConsoleMethod(TCPObject, disconnect, void, 2, 2, "() Closes the connection without a callback.")
{
   object->disconnect();
}
