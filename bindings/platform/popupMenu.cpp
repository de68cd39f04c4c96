// popupMenu.cpp -- the PopupMenu model: items and their ids, submenus, marks, the menu bar and the handling of choices.
#include "bindings/platform/popupMenu.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simSet.h"
#include "messaging/scriptMsgListener.h"
#include "platform/platformString.h"

#include <algorithm>

// Keeps menus as lists of items and turns a chosen command id into a script callback. Each menu
// numbers its items from a block of ids derived from its serial, so an id alone leads to the menu
// that owns it. Choices arrive from the menu bar through dispatchMenuCommand or from a popup
// through showPopup, and both go to handleSelect, which descends into submenus before calling
// onSelectItem. A submenu is referred to by its item and is also a member of a set that exists
// from onAdd to onRemove; removing the parent deletes the set's members.
IMPLEMENT_CONOBJECT(PopupMenu);

namespace
{
   // Only grows, so a new menu does not take over the id block of a deleted one.
   U32 gNextSerial = 0;
   std::vector<Platform::MenuBarEntry> gMenuBar;
   // While this is null, showPopup does nothing.
   Platform::PopupMenuTracker gTracker = nullptr;

   /// The insertion index for a position: negative or past the end appends.
   size_t insertionIndex(S32 position, size_t count)
   {
      return position < 0 || size_t(position) > count ? count : size_t(position);
   }
}

PopupMenu::PopupMenu() : mSerial(gNextSerial++) {}

PopupMenu::~PopupMenu()
{
   // A menu that never reached onRemove (never registered) may still sit on the bar.
   removeFromMenuBar();
}

void PopupMenu::initPersistFields()
{
   Parent::initPersistFields();
   addField("isPopup", TypeBool, Offset(mIsPopup, PopupMenu));
}

bool PopupMenu::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mSubmenus = new SimSet;
   // A set that failed to register is freed with plain delete; the null pointer is what the other
   // methods test for.
   if (!mSubmenus->registerObject())
   {
      delete mSubmenus;
      mSubmenus = nullptr;
      return false;
   }
   // Called once the set exists, so that the script's onAdd can already insert submenus.
   Con::executefOnObject(this, 1, "onAdd");
   return true;
}

bool PopupMenu::onMessageReceived(StringTableEntry queue, const char* event, const char* data)
{
   return Dispatcher::scriptHearsMessage(this, "onMessageReceived", queue, event, data);
}

bool PopupMenu::onMessageObjectReceived(StringTableEntry queue, Message* message)
{
   return Dispatcher::scriptHearsMessageObject(this, "onMessageReceived", queue, message);
}

void PopupMenu::onRemove()
{
   // The script hears of the removal first, while the items and submenus are still there.
   Con::executefOnObject(this, 1, "onRemove");
   removeFromMenuBar();
   if (mSubmenus)
   {
      // Copied first: each deletion takes its menu out of the set.
      Vector<SimObject*> submenus;
      for (SimObject* object : mSubmenus->objects())
         submenus.pushBack(object);
      for (SimObject* object : submenus)
         object->deleteObject();
      mSubmenus->deleteObject();
      mSubmenus = nullptr;
   }
   Parent::onRemove();
}

// ---- Items --------------------------------------------------------------------------------

S32 PopupMenu::takeId(const char* operation)
{
   // Counts insertions, not present items: removeItem does not lower it, so an id is not given out
   // twice.
   if (mInsertedCount >= MaxItems)
   {
      Con::errorf("PopupMenu::%s - menu %d already holds the most items a menu can take (%d).", operation,
                  S32(getId()), MaxItems);
      return -1;
   }
   // The third insertion into the menu with serial 2 gets 2 * 100 + 3 = 203.
   return S32(mSerial) * 100 + ++mInsertedCount;
}

bool PopupMenu::validPosition(S32 position, const char* operation) const
{
   if (position >= 0 && size_t(position) < mItems.size())
      return true;
   Con::errorf("PopupMenu::%s - menu %d has no item at position %d.", operation, S32(getId()), position);
   return false;
}

const PopupMenu::Item* PopupMenu::getItem(S32 position) const
{
   // Unlike validPosition this reports nothing for a bad position. The pointer leads into mItems,
   // so do not keep it across an insertion or removal.
   return position >= 0 && size_t(position) < mItems.size() ? &mItems[size_t(position)] : nullptr;
}

S32 PopupMenu::insertItem(S32 position, const char* text, const char* accelerator)
{
   S32 id = takeId("insertItem");
   if (id < 0)
      return -1;
   Item item;
   item.id = id;
   // A separator also uses up an id and a position.
   if (!text || !*text)
      item.separator = true;
   else
   {
      char label[MaxLabelSize];
      // The tab is written even without an accelerator, so "Open" alone becomes "Open" followed by
      // a tab.
      Platform::sprintf(label, sizeof(label), "%s\t%s", text, accelerator ? accelerator : "");
      item.label = label;
   }
   mItems.insert(mItems.begin() + insertionIndex(position, mItems.size()), item);
   return id;
}

void PopupMenu::removeItem(S32 position)
{
   if (!validPosition(position, "removeItem"))
      return;
   // Read before the erase destroys the item. The submenu itself is not deleted; it only leaves
   // the set, so onRemove no longer deletes it.
   PopupMenu* submenu = mItems[size_t(position)].submenu;
   mItems.erase(mItems.begin() + position);
   if (submenu && mSubmenus)
      mSubmenus->removeObject(submenu);
}

bool PopupMenu::reaches(const PopupMenu* menu) const
{
   // Counting the menu itself is what stops it from being inserted into itself.
   if (menu == this)
      return true;
   for (const Item& item : mItems)
      if (item.submenu && item.submenu->reaches(menu))
         return true;
   return false;
}

S32 PopupMenu::insertSubMenu(S32 position, const char* title, PopupMenu* submenu)
{
   if (!submenu)
   {
      Con::errorf("PopupMenu::insertSubMenu - Invalid PopupMenu object specified for submenu");
      return -1;
   }
   if (mSubmenus && mSubmenus->isMember(submenu))
   {
      Con::errorf("PopupMenu::insertSubMenu - Attempting to add submenu twice");
      return -1;
   }
   // If A already opens B, inserting A into B is refused. A cycle would make reaches and
   // ownsCommandId recurse without end.
   if (submenu->reaches(this))
   {
      Con::errorf("PopupMenu::insertSubMenu - menu %d cannot open itself as a submenu.", S32(getId()));
      return -1;
   }
   S32 id = takeId("insertSubMenu");
   if (id < 0)
      return -1;
   Item item;
   item.id = id;
   item.separator = !title || !*title;
   item.label = title ? title : "";
   item.submenu = submenu;
   mItems.insert(mItems.begin() + insertionIndex(position, mItems.size()), item);
   // Membership hands the submenu over: onRemove deletes what is in the set.
   if (mSubmenus)
      mSubmenus->addObject(submenu);
   return id;
}

void PopupMenu::enableItem(S32 position, bool enabled)
{
   if (validPosition(position, "enableItem"))
      mItems[size_t(position)].enabled = enabled;
}

void PopupMenu::checkItem(S32 position, bool checked)
{
   if (!validPosition(position, "checkItem"))
      return;
   Item& item = mItems[size_t(position)];
   item.checked = checked;
   // An item marked earlier by checkRadioItem goes back to an ordinary check mark.
   item.radio = false;
}

void PopupMenu::checkRadioItem(S32 first, S32 last, S32 checked)
{
   if (!validPosition(first, "checkRadioItem") || !validPosition(last, "checkRadioItem"))
      return;
   if (first > last || checked < first || checked > last)
   {
      Con::errorf("PopupMenu::checkRadioItem - item %d is not in the range %d to %d.", checked, first, last);
      return;
   }
   // For the range 2 to 4 with 3 checked, items 2 and 4 are cleared and 3 is marked; items outside
   // the range keep their marks.
   for (S32 i = first; i <= last; ++i)
   {
      mItems[size_t(i)].checked = i == checked;
      mItems[size_t(i)].radio = i == checked;
   }
}

bool PopupMenu::isItemChecked(S32 position) const
{
   return validPosition(position, "isItemChecked") && mItems[size_t(position)].checked;
}

// ---- Menu bar and choices -----------------------------------------------------------------

void PopupMenu::attachToMenuBar(S32 position, const char* title)
{
   Platform::MenuBarEntry entry{S32(mSerial), title ? title : "", this};
   gMenuBar.insert(gMenuBar.begin() + insertionIndex(position, gMenuBar.size()), entry);
}

void PopupMenu::removeFromMenuBar()
{
   // Finding no entry is normal, since both onRemove and the destructor come here.
   auto found = std::find_if(gMenuBar.begin(), gMenuBar.end(),
                             [this](const Platform::MenuBarEntry& entry) { return entry.menu == this; });
   if (found != gMenuBar.end())
      gMenuBar.erase(found);
}

bool PopupMenu::ownsCommandId(S32 id) const
{
   for (const Item& item : mItems)
      if (item.submenu && item.submenu->ownsCommandId(id))
         return true;
   // Serial 3 owns 300 to 399, whether or not an item has that id; handleSelect reports an id
   // without an item.
   return id >= S32(mSerial) * 100 && id < S32(mSerial) * 100 + 100;
}

bool PopupMenu::handleSelect(S32 id, const char* text)
{
   for (const Item& item : mItems)
      if (item.submenu && item.submenu->ownsCommandId(id))
         return item.submenu->handleSelect(id, text);

   for (size_t position = 0; position < mItems.size(); ++position)
   {
      const Item& item = mItems[position];
      if (item.id != id)
         continue;
      // A disabled item or a separator is turned down without calling the script.
      if (!item.enabled || item.separator)
         return false;
      // Copied: the callback may change the menu.
      std::string chosen = text ? text : item.label;
      // The script receives the item's current position rather than its id.
      char index[16];
      Platform::sprintf(index, sizeof(index), "%d", S32(position));
      return Platform::atob(Con::executefOnObject(this, 3, "onSelectItem", index, chosen.c_str()));
   }
   Con::errorf("PopupMenu::handleSelect - Could not find menu item position for ID %d ... this shouldn't happen!", id);
   return false;
}

void PopupMenu::showPopup(S32 x, S32 y)
{
   if (!gTracker)
      return;
   // The menu may be deleted while the tracker runs, hence the pin and the isDeleted check. A
   // negative result selects nothing.
   SimObjectPin pin(this);
   S32 chosen = gTracker(this, x, y);
   if (chosen >= 0 && !isDeleted())
      handleSelect(chosen, nullptr);
}

namespace Platform
{
   const std::vector<MenuBarEntry>& getMenuBar()
   {
      // This is the live list, not a copy, so later attachments and removals show through the
      // reference.
      return gMenuBar;
   }

   bool dispatchMenuCommand(S32 id)
   {
      for (const MenuBarEntry& entry : gMenuBar)
         if (entry.menu->ownsCommandId(id))
            return entry.menu->handleSelect(id, nullptr);
      return false;
   }

   void setPopupMenuTracker(PopupMenuTracker tracker)
   {
      gTracker = tracker;
   }
}
