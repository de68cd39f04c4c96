// guiBitmapButtonCtrl_script.cpp -- the bitmap button's script method.
#include "gui/controls/guiBitmapButtonCtrl.h"

#include "console/consoleRegistration.h"

ConsoleMethod(GuiBitmapButtonCtrl, setBitmap, void, 3, 3, "(name)")
{
   object->setBitmap(argv[2]);
}
