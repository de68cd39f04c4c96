// popupMenu.h -- PopupMenu script objects: menus of items, submenus, check and radio marks, the menu bar, and choices that end in "onSelectItem".
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "messaging/dispatcher.h"

#include <string>
#include <vector>

class SimSet;

/// A menu built by scripts.  The menu itself is a model kept here; a window
/// layer that can show menus draws it and reports choices through
/// `Platform::dispatchMenuCommand` (menu bar) or the pop-up tracker.  Where
/// none can be shown, pop-ups answer "nothing chosen".
///
/// Command ids: every menu takes a serial number (one counter for the
/// program, from 0) when it is constructed; the n-th item inserted over the
/// menu's life (separators and submenu entries included, counting from 1)
/// gets the id serial x 100 + n.  So ids of one menu lie in serial x 100 ..
/// serial x 100 + 99 and a menu takes at most `MaxItems` insertions: a
/// further one would take an id of the next menu and is refused with -1.
///
/// Invariants: the submenu set holds exactly the menus that items of this
/// menu open (a deleted submenu leaves it, and its item then opens nothing);
/// no menu is ever its own submenu, directly or further down, so walks over
/// submenus end.  A menu owns its submenus: removing it deletes them.
class PopupMenu : public SimObject, public Dispatcher::IMessageListener
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(PopupMenu);

   static constexpr S32 MaxItems = 99;
   static constexpr U32 MaxLabelSize = 1024;   ///< "%s\t%s" of text and accelerator, with its NUL

   struct Item
   {
      S32 id = -1;
      std::string label;              ///< text "\t" accelerator; empty for a separator
      bool separator = false;
      bool enabled = true;
      bool checked = false;
      bool radio = false;             ///< checked as the choice of a radio range
      SimObjectPtr<PopupMenu> submenu;
   };

   PopupMenu();
   ~PopupMenu() override;

   static void initPersistFields();

   /// As a message listener: "onMessageReceived"(queue, event, data), or
   /// (queue, message id) for a message object; the script's answer decides
   /// whether later listeners hear it.
   bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(StringTableEntry queue, Message* message) override;
   /// Registers the submenu set, then "onAdd".
   bool onAdd() override;
   /// "onRemove", then off the menu bar; every submenu and the set are deleted.
   void onRemove() override;

   U32 getSerial() const { return mSerial; }
   bool isPopup() const { return mIsPopup; }

   // ---- Items (positions from 0; a bad position prints an error and changes nothing) ----

   /// A plain item labelled "text\taccelerator" (accelerator "" when null),
   /// or a separator when text is null or empty, inserted before position
   /// (appended when position is negative or past the end).  The new id, or
   /// -1 when the menu has no id left.
   S32 insertItem(S32 position, const char* text, const char* accelerator);
   /// Removes the item; a submenu it opens leaves the submenu set (and lives on).
   void removeItem(S32 position);
   /// An entry titled title (a separator look when empty) that opens
   /// submenu.  -1 with an error when the submenu is already one of this
   /// menu's, is this menu or holds it, or no id is left.
   S32 insertSubMenu(S32 position, const char* title, PopupMenu* submenu);
   void enableItem(S32 position, bool enabled);
   void checkItem(S32 position, bool checked);
   /// Marks `checked` as the radio choice of first..last: it is checked and
   /// the others of the range are not.  `checked` must lie in the range.
   void checkRadioItem(S32 first, S32 last, S32 checked);
   bool isItemChecked(S32 position) const;

   U32 getItemCount() const { return U32(mItems.size()); }
   /// Null past the end.
   const Item* getItem(S32 position) const;

   // ---- Menu bar and choices ----

   /// Inserts this menu into the menu bar under title (before position;
   /// appended when out of range).  Its entry's id is the serial number.
   void attachToMenuBar(S32 position, const char* title);
   /// Removes the first menu-bar entry of this menu; nothing when none.
   void removeFromMenuBar();
   /// The id lies in this menu's range or a submenu (at any depth) owns it.
   bool ownsCommandId(S32 id) const;
   /// A chosen command: submenus first, then this menu's item of that id.
   /// A disabled item or a separator gives false without a callback;
   /// otherwise "onSelectItem" (position, text) runs, text being the given
   /// one or else the item's label, and its result read as a boolean is
   /// returned.  An id of no item: console error, false.
   bool handleSelect(S32 id, const char* text);
   /// Shows the menu as a pop-up at (x, y) in the window (the pointer's
   /// place when both are -1) and handles the choice.  Without a way to
   /// show menus nothing is chosen.
   void showPopup(S32 x, S32 y);

private:
   /// The next id, or -1 (with an error) when the menu has used all of its own.
   S32 takeId(const char* operation);
   bool validPosition(S32 position, const char* operation) const;
   /// This menu is menu, or opens it at some depth.
   bool reaches(const PopupMenu* menu) const;

   U32 mSerial;
   S32 mInsertedCount = 0;
   std::vector<Item> mItems;
   SimSet* mSubmenus = nullptr;   ///< registered in onAdd, deleted in onRemove
   bool mIsPopup = false;
};

namespace Platform
{
   /// One entry of the window's menu bar, in bar order.  A menu leaves the
   /// bar when it is removed, so the pointer is always a live menu.
   struct MenuBarEntry
   {
      S32 id;                          ///< the menu's serial number
      std::string title;
      PopupMenu* menu;
   };
   /// The menu bar as scripts built it.
   const std::vector<MenuBarEntry>& getMenuBar();

   /// For the window layer: a command chosen from the menu bar goes to the
   /// menu that owns its id.  False when no menu owns it or the choice was
   /// not taken.
   bool dispatchMenuCommand(S32 id);

   /// Shows menu as a pop-up at the point (window client coordinates; -1,
   /// -1 for the pointer's place) and returns the chosen command id, or -1
   /// when nothing was chosen.  A window layer that can show menus installs
   /// one; without it pop-ups choose nothing.
   typedef S32 (*PopupMenuTracker)(PopupMenu* menu, S32 x, S32 y);
   void setPopupMenuTracker(PopupMenuTracker tracker);
}
