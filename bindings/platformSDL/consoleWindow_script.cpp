// consoleWindow_script.cpp -- script access to the terminal console window.
#include "bindings/platformSDL/consoleWindow.h"
#include "console/consoleRegistration.h"
#include "platform/platform.h"

ConsoleFunction(enableWinConsole, void, 2, 2, "(enable)")
{
   if (ConsoleWindow* window = ConsoleWindow::get())
      window->setEnabled(Platform::atob(argv[1]));
}
