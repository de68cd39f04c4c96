// guiIconButtonCtrl_script.cpp -- script methods of the icon and toolbox buttons.
#include "gui/controls/guiIconButtonCtrl.h"

#include "console/consoleRegistration.h"
#include "platform/platformPaths.h"

// Forwards picture names from script to the buttons' setters; the icon name first passes through
// Platform::absolutePath with a local buffer, which may vanish afterwards because setBitmap
// interns the name, while toolbox names go unchanged.
ConsoleMethod(GuiIconButtonCtrl, setBitmap, void, 3, 3, "(name)")
{
   char path[512];
   object->setBitmap(Platform::absolutePath(argv[2], path, sizeof(path)));
}

ConsoleMethod(GuiToolboxButtonCtrl, setNormalBitmap, void, 3, 3, "(name)")
{
   object->setNormalBitmap(argv[2]);
}

ConsoleMethod(GuiToolboxButtonCtrl, setLoweredBitmap, void, 3, 3, "(name)")
{
   object->setLoweredBitmap(argv[2]);
}

ConsoleMethod(GuiToolboxButtonCtrl, setHoverBitmap, void, 3, 3, "(name)")
{
   object->setHoverBitmap(argv[2]);
}
