// telnetDebugger_script.cpp -- script functions of the telnet script debugger.
#include "console/consoleRegistration.h"
#include "console/remote/telnetDebugger.h"
#include "platform/platformString.h"

// Lets scripts open, query and close the one global debugger; before that debugger exists, the
// calls do nothing or return false. Leaving out the third argument means not waiting for a peer.
ConsoleFunction(dbgSetParameters, void, 3, 4, "(int port, string password, [bool waitForClient])")
{
   if (TelDebugger)
      TelDebugger->setParameters(Platform::atoi(argv[1]), argv[2], argc > 3 && Platform::atob(argv[3]));
}

ConsoleFunction(dbgIsConnected, bool, 1, 1, "()")
{
   return TelDebugger && TelDebugger->isConnected();
}

ConsoleFunction(dbgDisconnect, void, 1, 1, "()")
{
   if (TelDebugger)
      TelDebugger->disconnect();
}
