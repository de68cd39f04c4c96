// guiTickCtrl_script.cpp -- switching a tick control's tick processing from script.
#include "gui/controls/guiTickCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

ConsoleMethod(GuiTickCtrl, setProcessTicks, void, 2, 3, "([process = true])")
{
   object->setProcessingTicks(argc < 3 || Platform::atob(argv[2]));
}
