// guiTextEditCtrl_script.cpp -- the script methods of the text entry field.
#include "gui/controls/guiTextEditCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Script bindings for the text field: the methods pass straight to the control, apart from
// getText, which copies the text into a console return buffer.
ConsoleMethod(GuiTextEditCtrl, getText, const char*, 2, 2, "()")
{
   if (!object->hasText())
      return "";
   // The same size goes to getText, which cuts longer text to fit.
   char* result = Con::allocReturnBuffer(GuiTextCtrl::MAX_STRING_LENGTH);
   object->getText(result, GuiTextCtrl::MAX_STRING_LENGTH);
   return result;
}

ConsoleMethod(GuiTextEditCtrl, getCursorPos, S32, 2, 2, "()")
{
   return object->getCursorPos();
}

ConsoleMethod(GuiTextEditCtrl, setCursorPos, void, 3, 3, "(index)")
{
   object->setCursorPos(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiTextEditCtrl, selectAllText, void, 2, 2, "()")
{
   object->selectAllText();
}

ConsoleMethod(GuiTextEditCtrl, forceValidateText, void, 2, 2, "()")
{
   object->forceValidateText();
}
