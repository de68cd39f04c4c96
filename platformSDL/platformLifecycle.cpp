// platformLifecycle.cpp -- start and end of the platform layer, the process's own per-frame messages and the exit code.
#include "platform/platformLifecycle.h"

#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformInput.h"
#include "platform/platformMessageBox.h"
#include "platform/platformProcess.h"
#include "platform/platformWindow.h"
#include "platform/redBook.h"
#include "platform/terminalConsole.h"
#include "platformSDL/quitSignals.h"

namespace
{
   S32 gExitCode = 0;
   Platform::InitializeHook gInitializeHook = nullptr;
}

namespace Platform
{
   StringTableEntry& scriptPlatformName()
   {
      static StringTableEntry name = "";
      return name;
   }

   void initialize()
   {
      // Scripts written for the engine test this value; the engine keeps
      // the name they know.
      scriptPlatformName() = "windows";
      TerminalConsole::create();
      if (!TerminalConsole::isOpen())
         initInputDevices();
      resetKeyboardState();
      if (gInitializeHook)
         gInitializeHook();
      RedBookDevice::enumerateDrives();
      setPlatformInitialized(true);
   }

   void setInitializeHook(InitializeHook hook)
   {
      gInitializeHook = hook;
   }

   void terminate()
   {
      releaseSingleInstance();
      RedBookDevice::destroyDevices();
      terminateWindowing();
      TerminalConsole::destroy();
   }

   S32 runApplication(S32 argc, const char** argv)
   {
      if (!Game)
         return 1;
      QuitSignals::install();
      S32 result = Game->run(argc, argv);
      return result ? result : gExitCode;
   }

   void processTerminalAndQuit()
   {
      TerminalConsole::poll();
      S32 code = 0;
      if (takeQuitRequest(&code))
      {
         gExitCode = code;
         QuitRequestEvent quit;
         if (Game)
            Game->queueEvent(&quit);
      }
      // Ctrl-C and SIGTERM leave the way closing the window does (the exit
      // code stays as it is).
      if (QuitSignals::takePending() && Game)
      {
         QuitRequestEvent quit;
         Game->queueEvent(&quit);
      }
   }

   void setExitCode(S32 code)
   {
      gExitCode = code;
   }

   S32 getExitCode()
   {
      return gExitCode;
   }
}
