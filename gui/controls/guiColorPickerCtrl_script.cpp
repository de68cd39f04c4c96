// guiColorPickerCtrl_script.cpp -- the colour picker's script methods.
#include "gui/controls/guiColorPickerCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"

#include <cstdio>

// Gives script the selector position, as "x y" text in local coordinates, and a way to ask for a
// fresh pick.
ConsoleMethod(GuiColorPickerCtrl, getSelectorPos, const char*, 2, 2, "() \"x y\"")
{
   // Two 32-bit numbers, the space and the terminator need at most 24 characters.
   char* text = Con::allocReturnBuffer(32);
   std::snprintf(text, 32, "%d %d", object->getSelectorPos().x, object->getSelectorPos().y);
   return text;
}

ConsoleMethod(GuiColorPickerCtrl, setSelectorPos, void, 3, 3, "(\"x y\")")
{
   // A number that does not parse stays 0.
   Point2I at(0, 0);
   std::sscanf(argv[2], "%d %d", &at.x, &at.y);
   object->setSelectorPos(at);
}

ConsoleMethod(GuiColorPickerCtrl, updateColor, void, 2, 2, "() the colour is read again at the next render")
{
   object->updateColor();
}
