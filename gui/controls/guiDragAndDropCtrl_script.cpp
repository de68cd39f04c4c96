// guiDragAndDropCtrl_script.cpp -- starting a drag from script.
#include "gui/controls/guiDragAndDropCtrl.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Starts a drag from script. The offset needs both numbers; with only one given it stays 0, 0.
ConsoleMethod(GuiDragAndDropControl, startDragging, void, 2, 4, "([x, y]): the cursor's offset into the carrier")
{
   Point2I offset(0, 0);
   if (argc >= 4)
      offset.set(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
   object->startDragging(offset);
}
