// guiBitmapCtrl_script.cpp -- the bitmap control's script methods.
#include "gui/controls/guiBitmapCtrl.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Lets scripts change the picture without resizing the control, and scroll its tiles by two
// numbers parsed from text.
ConsoleMethod(GuiBitmapCtrl, setBitmap, void, 3, 3, "(name) an empty name shows no bitmap")
{
   object->setBitmap(argv[2], false);
}

ConsoleMethod(GuiBitmapCtrl, setValue, void, 4, 4, "(x, y) scrolls the tiles of a wrapped bitmap")
{
   object->setValue(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}
