// guiMenuBar.h -- a menu bar: titles that open pop-up lists of items with submenus, check marks, bitmaps and accelerators.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "gui/controls/guiTextListCtrl.h"
#include "gui/controls/guiTickCtrl.h"

#include <memory>
#include <string>
#include <vector>

class GuiMenuBar;

/// One pop-up list of a menu or submenu.  Rows are "<bitmap><submenu>\t
/// text\taccelerator": the first character is 1 for no bitmap, else the
/// bitmap index + 2; the second is 2 for an item with a submenu, else 1.
class GuiMenuTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiMenuTextListCtrl);
   GuiMenuTextListCtrl() {}
   GuiMenuTextListCtrl(GuiMenuBar* bar, bool isSubmenu) : mBar(bar), mIsSubmenu(isSubmenu) {}

   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   void onCellHighlighted(Point2I cell) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;
   /// Column offsets of the bitmap, text and accelerator columns.
   void setMenuColumns(S32 bitmap, S32 text, S32 accelerator);
   /// The cells keep the size the bar gave them (the text list would
   /// measure its rows again when it wakes).
   void setSize(Point2I newSize) override { GuiArrayCtrl::setSize(newSize); }

private:
   /// Closes this list's menu or submenu, choosing the selected row.
   void close();
   SimObjectPtr<GuiMenuBar> mBar;
   bool mIsSubmenu = false;
};

/// Covers the canvas while a menu is open: a click outside closes it
/// without a choice; moving onto another title switches menus.
class GuiMenuBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiMenuBackgroundCtrl);
   GuiMenuBackgroundCtrl() {}
   GuiMenuBackgroundCtrl(GuiMenuBar* bar, GuiMenuTextListCtrl* list) : mBar(bar), mList(list) {}

   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override { onMouseMove(event); }

protected:
   SimObjectPtr<GuiMenuBar> mBar;
   SimObjectPtr<GuiMenuTextListCtrl> mList;
};

/// A submenu's background: only its children take the pointer, so clicks
/// beside the submenu reach the menu's background.
class GuiSubmenuBackgroundCtrl : public GuiMenuBackgroundCtrl
{
   typedef GuiMenuBackgroundCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiSubmenuBackgroundCtrl);
   GuiSubmenuBackgroundCtrl() {}
   GuiSubmenuBackgroundCtrl(GuiMenuBar* bar, GuiMenuTextListCtrl* list) : GuiMenuBackgroundCtrl(bar, list) {}
   bool pointInControl(const Point2I& parentPoint) override;
};

/// Menus are looked up by id when the argument starts with a digit, else by
/// text ignoring case (first match); items likewise within their menu.
/// Texts starting with a digit are refused, so a text never reads as an id.
class GuiMenuBar : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiMenuBar);
   GuiMenuBar();
   ~GuiMenuBar() override;
   static void initPersistFields();

   struct Menu;
   struct MenuItem
   {
      std::string text;
      S32 id = 0;
      std::string accelerator;      ///< "" for none
      S32 acceleratorIndex = 0;     ///< 0 for none
      bool enabled = true;
      bool visible = true;
      S32 bitmapIndex = -1;
      S32 checkGroup = -1;
      bool isSubmenu = false;
      std::vector<std::unique_ptr<MenuItem>> submenuItems;
      Menu* submenuParentMenu = nullptr;   ///< for submenu items: the top menu
   };
   struct Menu
   {
      std::string text;
      S32 id = 0;
      RectI bounds;
      bool visible = true;
      S32 bitmapIndex = -1;
      bool bitmapOnly = false;
      bool drawBorder = true;
      std::vector<std::unique_ptr<MenuItem>> items;
   };
   typedef std::vector<std::unique_ptr<MenuItem>> ItemList;

   // ---- GuiControl ------------------------------------------------------------------------
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void beforeRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void registerAccelerators() override;
   void acceleratorKeyPress(U32 index) override;
   /// Opens the open menu's pop-up (the menu was set by a click).
   void onAction() override;
   void stepFixedTick() override;

   // ---- Menus (the script methods' bodies) ----------------------------------------------------
   Menu* findMenu(const char* menu);
   static MenuItem* findItem(ItemList& items, const char* item);
   void clearMenus();
   void addMenu(const char* text, S32 id);
   void addMenuItem(Menu* menu, const char* text, S32 id, const char* accelerator, S32 checkGroup);
   void addSubmenuItem(MenuItem* item, Menu* menu, const char* text, S32 id, const char* accelerator, S32 checkGroup);
   /// Check marks: a checked item of a check group unchecks its group.
   void setItemChecked(ItemList& siblings, MenuItem* item, bool checked);
   void setMenuMargins(S32 horizontal, S32 vertical, S32 bitmap);
   void setCheckmarkBitmapIndex(S32 index) { mCheckmarkBitmapIndex = index; }
   void markLayoutDirty() { mLayoutDirty = true; }
   const std::vector<std::unique_ptr<Menu>>& getMenus() const { return mMenus; }

   // ---- Pop-ups -------------------------------------------------------------------------------
   /// Closes the open submenu and the menu; the selected row (if any, and enabled) is chosen.
   void closeMenu();
   /// Closes them choosing nothing, whatever rows the keys selected.
   void closeWithoutChoice();
   void closeSubmenu();
   /// The menu list's highlighted row changed (list canvas point, extent and cell size).
   void highlightedItem(S32 row, const Point2I& listPos, const Point2I& listExtent, const Point2I& cellSize);
   /// The visible menu under a point in the bar's coordinates; null when none.
   Menu* findHitMenu(const Point2I& localPoint);
   Menu* getOpenMenu() const { return mOpenMenu; }
   /// The open menu becomes menu and its pop-up opens.
   void switchTo(Menu* menu);
   GuiMenuTextListCtrl* getOpenList() const { return mTextList; }
   GuiMenuTextListCtrl* getOpenSubmenuList() const { return mSubmenuTextList; }
   S32 getMaxBitmapWidth() const { return mMaxBitmapSize.x; }
   S32 getMaxBitmapHeight() const { return mMaxBitmapSize.y; }
   /// The three rectangles of a bitmap index lie in the bitmap array.
   bool hasBitmap(S32 index) const;

   S32 mPadding = 0;

private:
   static MenuItem* visibleItemAt(ItemList& items, S32 row);
   void clearListSelections();
   void chooseItem(Menu* menu, MenuItem* item);
   /// Rows for the visible items; the list's cell size and columns.
   void fillList(GuiMenuTextListCtrl* list, ItemList& items, bool submenuRows, S32 extraHeight);
   /// Registers list, background and container, pushes the background one layer above the bar.
   void showPopUp(GuiMenuBackgroundCtrl* background, GuiControl* container, GuiMenuTextListCtrl* list);
   void hideAndDelete(SimObjectPtr<GuiMenuBackgroundCtrl>& background);
   void callback(const char* name, const std::string& a);
   void callback(const char* name, const std::string& a, const std::string& b);

   std::vector<std::unique_ptr<Menu>> mMenus;
   Menu* mOpenMenu = nullptr;
   Menu* mHoverMenu = nullptr;
   MenuItem* mOpenSubmenuItem = nullptr;
   bool mLayoutDirty = true;
   Point2I mMaxBitmapSize;
   S32 mCheckmarkBitmapIndex = 0;
   S32 mHorizontalMargin = 6;
   S32 mVerticalMargin = 1;
   S32 mBitmapMargin = 2;
   bool mMouseOverMenu = false;
   S32 mMouseHoverAmount = 0;
   S32 mMouseHoverAmountMax = 30;
   SimObjectPtr<GuiMenuBackgroundCtrl> mBackground;
   SimObjectPtr<GuiMenuTextListCtrl> mTextList;
   SimObjectPtr<GuiMenuBackgroundCtrl> mSubmenuBackground;
   SimObjectPtr<GuiMenuTextListCtrl> mSubmenuTextList;
};
