// guiChunkedBitmapCtrl_script.cpp -- the chunked bitmap control's script method.
#include "gui/controls/guiChunkedBitmapCtrl.h"

#include "console/consoleRegistration.h"

ConsoleMethod(GuiChunkedBitmapCtrl, setBitmap, void, 3, 3, "(name)")
{
   object->setBitmap(argv[2]);
}
