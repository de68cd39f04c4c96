// guiPopUpMenuCtrl_script.cpp -- the pop-up menu's script methods.
#include "gui/controls/guiPopUpMenuCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <cstdio>

namespace
{
   /// "r g b" with missing parts 0.
   ColorI readColor(const char* text)
   {
      // sscanf leaves the variables it can't fill untouched, so the zeros supply missing parts:
      // "255 128" gives 255, 128, 0.
      S32 r = 0, g = 0, b = 0;
      std::sscanf(text, "%d %d %d", &r, &g, &b);
      // The casts keep the low eight bits, so 256 becomes 0; alpha is fixed at 255.
      return ColorI(U8(r), U8(g), U8(b), 255);
   }
}

ConsoleMethod(GuiPopUpMenuCtrl, add, void, 4, 5, "(text, id [, scheme])")
{
   // argv[2] is the first script argument, because the method name and the object come before it.
   // Without the optional scheme argc is 4 and argv[4] is not read.
   object->addEntry(argv[2], Platform::atoi(argv[3]), argc > 4 ? U32(Platform::atoi(argv[4])) : 0);
}

ConsoleMethod(GuiPopUpMenuCtrl, addScheme, void, 6, 6, "(id, fontColor, fontColorHL, fontColorSEL)")
{
   // Each colour is a single argument holding three numbers, such as "255 0 0".
   object->addScheme(U32(Platform::atoi(argv[2])), readColor(argv[3]), readColor(argv[4]), readColor(argv[5]));
}

ConsoleMethod(GuiPopUpMenuCtrl, setText, void, 3, 3, "(text)")
{
   // Changes only the displayed text; the menu does not override setText, so the selected index
   // stays as it was.
   object->setText(argv[2]);
}

ConsoleMethod(GuiPopUpMenuCtrl, getText, const char*, 2, 2, "()")
{
   return object->getText();
}

ConsoleMethod(GuiPopUpMenuCtrl, clear, void, 2, 2, "()")
{
   object->clear();
}

ConsoleMethod(GuiPopUpMenuCtrl, sort, void, 2, 2, "()")
{
   object->sort();
}

ConsoleMethod(GuiPopUpMenuCtrl, sortID, void, 2, 2, "()")
{
   object->sortID();
}

ConsoleMethod(GuiPopUpMenuCtrl, forceOnAction, void, 2, 2, "()")
{
   // Takes the same path as a mouse press, whose handler also just calls onAction.
   object->onAction();
}

ConsoleMethod(GuiPopUpMenuCtrl, forceClose, void, 2, 2, "()")
{
   object->closePopUp();
}

ConsoleMethod(GuiPopUpMenuCtrl, getSelected, S32, 2, 2, "()")
{
   // An entry whose id is 0 gives the same answer as no selection, so scripts that need to tell
   // them apart should number entries from 1.
   return object->getSelected();
}

ConsoleMethod(GuiPopUpMenuCtrl, setSelected, void, 3, 4, "(id [, notify])")
{
   // With the id alone the test stops at argc, so argv[3] is not read and notify is true.
   object->setSelected(Platform::atoi(argv[2]), argc < 4 || Platform::atob(argv[3]));
}

ConsoleMethod(GuiPopUpMenuCtrl, setFirstSelected, void, 2, 2, "()")
{
   object->setFirstSelected();
}

ConsoleMethod(GuiPopUpMenuCtrl, setNoneSelected, void, 2, 2, "()")
{
   object->setNoneSelected();
}

ConsoleMethod(GuiPopUpMenuCtrl, getTextById, const char*, 3, 3, "(id)")
{
   // The copy keeps the result independent of the menu's entries, which script may clear or
   // re-sort while still using the text.
   return Con::copyToReturnBuffer(object->getTextById(Platform::atoi(argv[2])));
}

ConsoleMethod(GuiPopUpMenuCtrl, setEnumContent, void, 4, 4, "(class, field)")
{
   object->setEnumContent(argv[2], argv[3]);
}

ConsoleMethod(GuiPopUpMenuCtrl, findText, S32, 3, 3, "(text)")
{
   return object->findText(argv[2]);
}

ConsoleMethod(GuiPopUpMenuCtrl, size, S32, 2, 2, "()")
{
   return object->getEntryCount();
}

ConsoleMethod(GuiPopUpMenuCtrl, replaceText, void, 3, 3, "(bool)")
{
   // The argument is read as a number: any non-zero integer turns replacement on.
   object->replaceText(Platform::atoi(argv[2]) != 0);
}
