// guiPaneCtrl_script.cpp -- the pane's script method.
#include "gui/controls/guiPaneCtrl.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Lets script collapse or restore the pane, reading its argument as a boolean.
ConsoleMethod(GuiPaneControl, setCollapsed, void, 3, 3, "(collapsed)")
{
   object->setCollapsed(Platform::atob(argv[2]));
}
