// guiPopUpMenuCtrlEx_script.cpp -- the script methods of the pop-up menu with categories.
#include "gui/controls/guiPopUpMenuCtrlEx.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

ConsoleMethod(GuiPopUpMenuCtrlEx, addCategory, void, 3, 3, "(text)")
{
   object->addCategory(argv[2]);
}

ConsoleMethod(GuiPopUpMenuCtrlEx, setSelected, void, 3, 3, "(id)")
{
   object->setSelected(Platform::atoi(argv[2]));
}
