// guiControlArrayCtrl_script.cpp -- the dynamic control array's script method.
#include "gui/controls/guiControlArrayCtrl.h"

#include "console/consoleRegistration.h"

ConsoleMethod(GuiDynamicCtrlArrayControl, refresh, void, 2, 2, "(): lays the children out again")
{
   object->updateChildControls();
}
