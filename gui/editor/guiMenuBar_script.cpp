// guiMenuBar_script.cpp -- the menu bar's script methods: building and changing menus, items, submenus and check marks.
#include "gui/editor/guiMenuBar.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <strings.h>

namespace
{
   // Gives scripts their handle on a menu bar by turning string arguments into calls on the bar or
   // direct edits of its menus and items. Most methods resolve the menu first, then an item in it,
   // and stop with a console error if either is missing. Texts starting with a digit are refused
   // before any lookup, so a refused call changes nothing. Edits to a menu title's text, bitmap or
   // visibility also mark the layout dirty, while item edits just write the item. Submenu entries
   // need their parent item flagged as a submenu first.
   bool digitLed(const char* text)
   {
      return text && *text >= '0' && *text <= '9';
   }

   /// The menu, or null after "Cannot find menu %s for <method>.".
   GuiMenuBar::Menu* menuFor(GuiMenuBar* bar, const char* menu, const char* method)
   {
      // Callers test the returned pointer in an if, so an unknown menu ends the method after this
      // one message and no item lookup follows.
      GuiMenuBar::Menu* found = bar->findMenu(menu);
      if (!found)
         Con::errorf("Cannot find menu %s for %s.", menu, method);
      return found;
   }

   /// The item of a menu, or null after "Cannot find <what> %s for <method>.".
   GuiMenuBar::MenuItem* itemFor(GuiMenuBar::Menu* menu, const char* item, const char* method,
                                 const char* what = "menu item")
   {
      // The lookup covers the menu's own item list; submenu entries are searched separately in
      // setSubmenuItemChecked. The what argument changes the wording of the error and nothing
      // else.
      GuiMenuBar::MenuItem* found = GuiMenuBar::findItem(menu->items, item);
      if (!found)
         Con::errorf("Cannot find %s %s for %s.", what, item, method);
      return found;
   }
}

ConsoleMethod(GuiMenuBar, clearMenus, void, 2, 2, "()")
{
   object->clearMenus();
}

ConsoleMethod(GuiMenuBar, setMenuMargins, void, 5, 5, "(horizontal, vertical, bitmap)")
{
   object->setMenuMargins(Platform::atoi(argv[2]), Platform::atoi(argv[3]), Platform::atoi(argv[4]));
}

ConsoleMethod(GuiMenuBar, addMenu, void, 4, 4, "(text, id)")
{
   // argv[0] and argv[1] are taken by the call itself, so script arguments start at argv[2]. A
   // text such as "3D" is refused, while "View 3D" or an empty text passes this check.
   if (digitLed(argv[2]))
   {
      Con::errorf("Cannot add menu %s (id = %s).  First character of a menu's text cannot be a digit.", argv[2], argv[3]);
      return;
   }
   object->addMenu(argv[2], Platform::atoi(argv[3]));
}

ConsoleMethod(GuiMenuBar, addMenuItem, void, 5, 7, "(menu, text, id, accelerator = \"\", checkGroup = -1)")
{
   // The text is checked before the menu is looked up, so a call with both a digit-led text and an
   // unknown menu reports just the text.
   if (digitLed(argv[3]))
   {
      Con::errorf("Cannot add menu item %s (id = %s).  First character of a menu item's text cannot be a digit.",
                  argv[3], argv[4]);
      return;
   }
   GuiMenuBar::Menu* menu = object->findMenu(argv[2]);
   if (!menu)
   {
      Con::errorf("Cannot find menu %s for addMenuItem.", argv[2]);
      return;
   }
   // The optional arguments are recognised by argc: three script arguments give argc 5, so the
   // accelerator becomes "" and the check group -1. A fourth argument makes argc 6 and supplies
   // the accelerator, a fifth makes it 7 and supplies the group.
   object->addMenuItem(menu, argv[3], Platform::atoi(argv[4]), argc > 5 ? argv[5] : "",
                       argc > 6 ? Platform::atoi(argv[6]) : -1);
}

ConsoleMethod(GuiMenuBar, setMenuItemEnable, void, 5, 5, "(menu, item, enabled)")
{
   // The nested ifs form a chain: the item is searched for only in a menu that was found, and the
   // flag is written only when both lookups succeed.
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuItemEnable"))
      if (GuiMenuBar::MenuItem* item = itemFor(menu, argv[3], "setMenuItemEnable"))
         item->enabled = Platform::atob(argv[4]);
}

ConsoleMethod(GuiMenuBar, setCheckmarkBitmapIndex, void, 3, 3, "(index)")
{
   object->setCheckmarkBitmapIndex(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiMenuBar, setMenuItemChecked, void, 5, 5, "(menu, item, checked)")
{
   // The change goes through the bar along with the list that holds the item, rather than being
   // written to the item here. setSubmenuItemChecked uses the same call with a submenu's list.
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuItemChecked"))
      if (GuiMenuBar::MenuItem* item = itemFor(menu, argv[3], "setMenuItemChecked"))
         object->setItemChecked(menu->items, item, Platform::atob(argv[4]));
}

ConsoleMethod(GuiMenuBar, setMenuText, void, 4, 4, "(menu, text)")
{
   // Renaming follows the same rule as addMenu, so a menu can't gain a digit-led text after it was
   // created.
   if (digitLed(argv[3]))
   {
      Con::errorf("Cannot name menu %s to %s.  First character of a menu's text cannot be a digit.", argv[2], argv[3]);
      return;
   }
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuText"))
   {
      menu->text = argv[3];
      object->markLayoutDirty();
   }
}

ConsoleMethod(GuiMenuBar, setMenuBitmapIndex, void, 6, 6, "(menu, index, bitmapOnly, drawBorder)")
{
   // All three title settings are replaced together; a script that wants to change one must pass
   // the current values of the other two.
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuBitmapIndex"))
   {
      menu->bitmapIndex = Platform::atoi(argv[3]);
      menu->bitmapOnly = Platform::atob(argv[4]);
      menu->drawBorder = Platform::atob(argv[5]);
      object->markLayoutDirty();
   }
}

ConsoleMethod(GuiMenuBar, setMenuVisible, void, 4, 4, "(menu, visible)")
{
   // Besides marking the layout dirty, this asks for an update of the control, which the other
   // title setters here don't do themselves.
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuVisible"))
   {
      menu->visible = Platform::atob(argv[3]);
      object->markLayoutDirty();
      object->setUpdate();
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemText, void, 5, 5, "(menu, item, text)")
{
   // Here the new text is argv[4], since argv[3] names the existing item; only the new text is
   // held to the digit rule.
   if (digitLed(argv[4]))
   {
      Con::errorf("Cannot name menu item %s to %s.  First character of a menu item's text cannot be a digit.", argv[3],
                  argv[4]);
      return;
   }
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuItemText"))
      if (GuiMenuBar::MenuItem* item = itemFor(menu, argv[3], "setMenuItemText"))
         item->text = argv[4];
}

ConsoleMethod(GuiMenuBar, setMenuItemVisible, void, 5, 5, "(menu, item, visible)")
{
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuItemVisible"))
      if (GuiMenuBar::MenuItem* item = itemFor(menu, argv[3], "setMenuItemVisible"))
         item->visible = Platform::atob(argv[4]);
}

ConsoleMethod(GuiMenuBar, setMenuItemBitmap, void, 5, 5, "(menu, item, index)")
{
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuItemBitmap"))
      if (GuiMenuBar::MenuItem* item = itemFor(menu, argv[3], "setMenuItemBitmap"))
         item->bitmapIndex = Platform::atoi(argv[4]);
}

ConsoleMethod(GuiMenuBar, removeMenuItem, void, 4, 4, "(menu, item)")
{
   // The item is found first by reference, then its place in the list is found by comparing
   // pointers, because erase needs an iterator. This removes exactly the item that was looked up,
   // even if another has the same text or id.
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "removeMenuItem"))
      if (GuiMenuBar::MenuItem* item = itemFor(menu, argv[3], "removeMenuItem"))
         for (auto it = menu->items.begin(); it != menu->items.end(); ++it)
            if (it->get() == item)
            {
               // Erasing invalidates the iterator, so the loop must leave at once instead of
               // advancing it. The item pointer isn't used again either.
               menu->items.erase(it);
               break;
            }
}

ConsoleMethod(GuiMenuBar, clearMenuItems, void, 3, 3, "(menu)")
{
   // An unknown menu is ignored without a console error, unlike in the methods that use menuFor.
   if (GuiMenuBar::Menu* menu = object->findMenu(argv[2]))
      menu->items.clear();
}

ConsoleMethod(GuiMenuBar, removeMenu, void, 3, 3, "(menu): its items go; the title stays")
{
   // The menu object stays in the bar, so it can still be found and filled again. An unknown menu
   // is silently ignored.
   if (GuiMenuBar::Menu* menu = object->findMenu(argv[2]))
   {
      menu->items.clear();
      object->markLayoutDirty();
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemSubmenuState, void, 5, 5, "(menu, item, isSubmenu)")
{
   // Only the flag changes: entries already in the submenu are kept when it is switched off, but
   // addSubmenuItem and clearSubmenuItems refuse the item until it is switched on again.
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuItemSubmenuState"))
      if (GuiMenuBar::MenuItem* item = itemFor(menu, argv[3], "setMenuItemSubmenuState", "menuitem"))
         item->isSubmenu = Platform::atob(argv[4]);
}

ConsoleMethod(GuiMenuBar, addSubmenuItem, void, 6, 8, "(menu, item, text, id, accelerator = \"\", checkGroup = -1)")
{
   if (digitLed(argv[4]))
   {
      Con::errorf("Cannot add submenu item %s (id = %s).  First character of a menu item's text cannot be a digit.",
                  argv[4], argv[5]);
      return;
   }
   GuiMenuBar::Menu* menu = object->findMenu(argv[2]);
   if (!menu)
   {
      Con::errorf("Cannot find menu %s for addMenuItem.", argv[2]);
      return;
   }
   GuiMenuBar::MenuItem* item = GuiMenuBar::findItem(menu->items, argv[3]);
   if (!item)
   {
      Con::errorf("Cannot find menuitem %s for addSubmenuItem.", argv[3]);
      return;
   }
   // The parent must have been flagged through setMenuItemSubmenuState; adding an entry doesn't
   // turn a plain item into a submenu.
   if (!item->isSubmenu)
   {
      Con::errorf("GuiMenuBar::addSubmenuItem: Attempting to add menuitem '%s' to an invalid submenu", argv[3]);
      return;
   }
   // The defaults match addMenuItem, shifted by one because the parent item takes an extra
   // argument: argc 6 means neither accelerator nor check group was given.
   object->addSubmenuItem(item, menu, argv[4], Platform::atoi(argv[5]), argc > 6 ? argv[6] : "",
                          argc > 7 ? Platform::atoi(argv[7]) : -1);
}

ConsoleMethod(GuiMenuBar, clearSubmenuItems, void, 4, 4, "(menu, item)")
{
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "clearSubmenuItems"))
      if (GuiMenuBar::MenuItem* item = itemFor(menu, argv[3], "clearSubmenuItems", "menuitem"))
      {
         // The flag is tested even when the list is empty, so clearing a plain item is reported
         // rather than passed over.
         if (!item->isSubmenu)
         {
            Con::errorf("GuiMenuBar::clearSubmenuItems: Attempting to clear an invalid submenu");
            return;
         }
         item->submenuItems.clear();
      }
}

ConsoleMethod(GuiMenuBar, setSubmenuItemChecked, void, 6, 6, "(menu, item, submenuItem, checked)")
{
   GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setSubmenuItemChecked");
   if (!menu)
      return;
   GuiMenuBar::MenuItem* item = itemFor(menu, argv[3], "setSubmenuItemChecked");
   if (!item)
      return;
   // The item argument decides how both are looked up.
   GuiMenuBar::MenuItem* sub = nullptr;
   // With item "12" and submenu item "3" the entry whose id is 3 is taken; with item "Recent" the
   // entry's text is compared, ignoring case. A script must therefore use the same kind of
   // reference for both. The first match wins if there are duplicates.
   const bool byId = digitLed(argv[3]);
   for (const auto& candidate : item->submenuItems)
      if (byId ? candidate->id == Platform::atoi(argv[4]) : strcasecmp(candidate->text.c_str(), argv[4]) == 0)
      {
         sub = candidate.get();
         break;
      }
   if (!sub)
   {
      Con::errorf("Cannot find submenu item %s for setSubmenuItemChecked.", argv[4]);
      return;
   }
   object->setItemChecked(item->submenuItems, sub, Platform::atob(argv[5]));
}
