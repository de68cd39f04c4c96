// platformLifecycle.cpp -- start and end of the platform layer, the process's own per-frame messages and the exit code.
#include "platform/platformLifecycle.h"

#include "console/console.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformInput.h"
#include "platform/platformMessageBox.h"
#include "platform/platformProcess.h"
#include "platform/platformWindow.h"
#include "platform/redBook.h"
#include "platformSDL/consoleWindow.h"

namespace
{
   S32 gExitCode = 0;
}

namespace Platform
{
   void initialize()
   {
      // Scripts written for the engine test this value; the engine keeps
      // the name they know.
      Con::setVariable("$platform", "windows");
      ConsoleWindow::createGlobal();
      if (!ConsoleWindow::isOpen())
         initInputDevices();
      resetKeyboardState();
      registerMessageBoxResults();
      RedBookDevice::enumerateDrives();
      setPlatformInitialized(true);
   }

   void terminate()
   {
      releaseSingleInstance();
      RedBookDevice::destroyDevices();
      terminateWindowing();
      ConsoleWindow::destroyGlobal();
   }

   S32 runApplication(S32 argc, const char** argv)
   {
      if (!Game)
         return 1;
      S32 result = Game->run(argc, argv);
      return result ? result : gExitCode;
   }

   void processTerminalAndQuit()
   {
      if (ConsoleWindow* window = ConsoleWindow::get())
         window->pollInput();
      S32 code = 0;
      if (takeQuitRequest(&code))
      {
         gExitCode = code;
         QuitRequestEvent quit;
         if (Game)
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
