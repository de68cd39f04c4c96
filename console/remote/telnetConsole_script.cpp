// telnetConsole_script.cpp -- script function of the telnet remote console.
#include "console/consoleRegistration.h"
#include "console/remote/telnetConsole.h"
#include "platform/platformString.h"

ConsoleFunction(telnetSetParameters, void, 4, 5, "(int port, string consolePass, string listenPass, [bool remoteEcho])")
{
   if (TelConsole)
      TelConsole->setParameters(Platform::atoi(argv[1]), argv[2], argv[3], argc > 4 && Platform::atob(argv[4]));
}
