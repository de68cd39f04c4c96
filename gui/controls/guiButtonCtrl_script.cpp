// guiButtonCtrl_script.cpp -- the script methods every button has.
#include "gui/controls/guiButtonCtrl.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Opens the caption, the state and the click of a button to scripts. performClick goes straight to
// the virtual onAction, so there is no press, mouse lock or button-down sound.
ConsoleMethod(GuiButtonBaseCtrl, performClick, void, 2, 2, "()")
{
   object->onAction();
}

ConsoleMethod(GuiButtonBaseCtrl, setText, void, 3, 3, "(text)")
{
   object->setText(argv[2]);
}

ConsoleMethod(GuiButtonBaseCtrl, setTextID, void, 3, 3, "(variableName)")
{
   object->setTextID(argv[2]);
}

ConsoleMethod(GuiButtonBaseCtrl, getText, const char*, 2, 2, "()")
{
   return object->getText();
}

ConsoleMethod(GuiButtonBaseCtrl, setStateOn, void, 3, 3, "(bool)")
{
   object->setStateOn(Platform::atob(argv[2]));
}
