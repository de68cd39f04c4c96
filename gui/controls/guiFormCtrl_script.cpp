// guiFormCtrl_script.cpp -- the form's script methods.
#include "gui/controls/guiFormCtrl.h"

#include "console/consoleRegistration.h"

// Gives script the menu bar's id and a caption setter. A deleted menu bar reads as none, since the
// form's pointer clears itself.
ConsoleMethod(GuiFormCtrl, getMenuID, S32, 2, 2, "(): the menu bar's id, 0 without one")
{
   GuiControl* menu = object->getMenuBar();
   return menu ? S32(menu->getId()) : 0;
}

ConsoleMethod(GuiFormCtrl, setCaption, void, 3, 3, "(caption)")
{
   object->setCaption(argv[2]);
}
