// popupMenu_script.cpp -- script methods of PopupMenu.
#include "bindings/platform/popupMenu.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

// Gives scripts access to a menu's items, submenus, menu-bar entry and pop-up. Each method
// converts its text arguments to numbers, booleans or a menu object and passes them to the C++
// method of the same name, which checks positions and does the work. A method's own arguments
// start at argv[2], so the argument counts given at registration are two higher than those a
// script writes.
ConsoleMethod(PopupMenu, insertItem, S32, 3, 5, "(pos, [text], [accelerator])")
{
   // An omitted text becomes null, which inserts a separator; an omitted accelerator becomes null,
   // which counts as "".
   return object->insertItem(Platform::atoi(argv[2]), argc > 3 ? argv[3] : nullptr, argc > 4 ? argv[4] : nullptr);
}

ConsoleMethod(PopupMenu, removeItem, void, 3, 3, "(pos)")
{
   object->removeItem(Platform::atoi(argv[2]));
}

ConsoleMethod(PopupMenu, insertSubMenu, S32, 5, 5, "(pos, title, subMenu)")
{
   PopupMenu* submenu = nullptr;
   if (!Sim::findObject(argv[4], submenu))
   {
      Con::errorf("PopupMenu::insertSubMenu - Invalid PopupMenu object specified for submenu");
      return -1;
   }
   return object->insertSubMenu(Platform::atoi(argv[2]), argv[3], submenu);
}

ConsoleMethod(PopupMenu, enableItem, void, 4, 4, "(pos, enabled)")
{
   object->enableItem(Platform::atoi(argv[2]), Platform::atob(argv[3]));
}

ConsoleMethod(PopupMenu, checkItem, void, 4, 4, "(pos, checked)")
{
   object->checkItem(Platform::atoi(argv[2]), Platform::atob(argv[3]));
}

ConsoleMethod(PopupMenu, checkRadioItem, void, 5, 5, "(firstPos, lastPos, checkPos)")
{
   object->checkRadioItem(Platform::atoi(argv[2]), Platform::atoi(argv[3]), Platform::atoi(argv[4]));
}

ConsoleMethod(PopupMenu, isItemChecked, bool, 3, 3, "(pos)")
{
   return object->isItemChecked(Platform::atoi(argv[2]));
}

ConsoleMethod(PopupMenu, attachToMenuBar, void, 4, 4, "(pos, title)")
{
   object->attachToMenuBar(Platform::atoi(argv[2]), argv[3]);
}

ConsoleMethod(PopupMenu, removeFromMenuBar, void, 2, 2, "()")
{
   object->removeFromMenuBar();
}

ConsoleMethod(PopupMenu, showPopup, void, 2, 4, "([x], [y])")
{
   // An omitted coordinate is -1, but only both together mean the pointer's place: a lone x of 10
   // asks for the point (10, -1).
   object->showPopup(argc > 2 ? Platform::atoi(argv[2]) : -1, argc > 3 ? Platform::atoi(argv[3]) : -1);
}
