// guiMLTextCtrl_script.cpp -- the script methods of the rich text control.
#include "gui/controls/guiMLTextCtrl.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <cstring>

// Exposes the rich text control to script as thin forwards. The call's own arguments start at
// argv[2] as strings, and each body converts them as needed before handing them to the control.
ConsoleMethod(GuiMLTextCtrl, setText, void, 3, 3, "(text)")
{
   object->setText(argv[2], U32(std::strlen(argv[2])));
}

ConsoleMethod(GuiMLTextCtrl, getText, const char*, 2, 2, "()")
{
   return object->getText();
}

ConsoleMethod(GuiMLTextCtrl, addText, void, 4, 4, "(text, reformat)")
{
   object->addText(argv[2], U32(std::strlen(argv[2])), Platform::atob(argv[3]));
}

ConsoleMethod(GuiMLTextCtrl, setCursorPosition, bool, 3, 3, "(position) true when the position had to be clamped")
{
   return object->setCursorPosition(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiMLTextCtrl, scrollToTag, void, 3, 3, "(tagId)")
{
   object->scrollToTag(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiMLTextCtrl, scrollToTop, void, 2, 2, "()")
{
   object->scrollToTop();
}

ConsoleMethod(GuiMLTextCtrl, scrollToBottom, void, 2, 2, "()")
{
   object->scrollToBottom();
}

// A sleeping control gets a console error and no layout. An awake one is laid out at once, without
// asking isDirty first, so script can have current line positions before the next frame.
ConsoleMethod(GuiMLTextCtrl, forceReflow, void, 2, 2, "()")
{
   if (!object->isAwake())
      Con::errorf("GuiMLTextCtrl::forceReflow can only be called on visible controls.");
   else
      object->reflow();
}

ConsoleMethod(GuiMLTextCtrl, setAlpha, void, 3, 3, "(alpha)")
{
   object->setAlpha(Platform::atof(argv[2]));
}
