// guiStackCtrl_script.cpp -- the stack control's script method.
#include "gui/controls/guiStackCtrl.h"

#include "console/consoleRegistration.h"

ConsoleMethod(GuiStackControl, updateStack, void, 2, 2, "(): lays the children out again")
{
   object->updateStack();
}
