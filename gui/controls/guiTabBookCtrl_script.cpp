// guiTabBookCtrl_script.cpp -- the tab book's script methods.
#include "gui/controls/guiTabBookCtrl.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Binds the tab book's page calls to script: each function forwards to the object, and selectPage
// first turns its index argument from text into a number.
ConsoleMethod(GuiTabBookCtrl, addPage, void, 2, 2, "(): adds a new page and shows it")
{
   object->addNewPage();
}

ConsoleMethod(GuiTabBookCtrl, selectPage, void, 3, 3, "(index)")
{
   object->selectPage(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiTabBookCtrl, selectPageName, void, 3, 3, "(name): compared without regard to case")
{
   object->selectPageName(argv[2]);
}
