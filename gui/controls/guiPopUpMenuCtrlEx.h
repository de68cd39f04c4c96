// guiPopUpMenuCtrlEx.h -- the pop-up menu with category rows (headers that cannot be chosen) and hot tracking.
#pragma once

#include "gui/controls/guiPopUpMenuCtrl.h"

/// The list of the menu with categories: a press already selects the row
/// under the mouse; a release on a category row keeps the list open; every
/// mouse move reports the entry under the mouse to "onHotTrackItem".
class GuiPopupTextListCtrlEx : public GuiPopupTextListCtrl
{
   typedef GuiPopupTextListCtrl Parent;

public:
   explicit GuiPopupTextListCtrlEx(GuiPopUpMenuCtrl* menu) : Parent(menu) {}

   void onMouseDown(const GuiEvent& event) override { GuiArrayCtrl::onMouseDown(event); }
   void onMouseUp(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

private:
   bool isCategoryRow(S32 row) const { return row >= 0 && row < getRowCount() && mList[size_t(row)].id == -1; }
};

/// A pop-up menu whose entries of id -1 ("addCategory") are category
/// headers: drawn highlighted in the profile's fontColorHL, never chosen,
/// with the ordinary one-field rows under them indented by 8 pixels.  An id
/// that no entry has calls "onCancel" from `setSelected` whether or not the
/// script defines it.
///
/// Built on GuiPopUpMenuCtrl, so its script methods are inherited; only
/// "addCategory" and the one-argument "setSelected" are its own.
class GuiPopUpMenuCtrlEx : public GuiPopUpMenuCtrl
{
   typedef GuiPopUpMenuCtrl Parent;

public:
   enum
   {
      CATEGORY_ID = -1,
      CATEGORY_INDENT = 8,
   };

   DECLARE_CONOBJECT(GuiPopUpMenuCtrlEx);
   static void initPersistFields();

   void addCategory(const char* text) { addEntry(text, CATEGORY_ID, 0); }
   bool hasCategories() const;
   void setSelected(S32 id, bool notify = true) override;
   bool getFontColor(ColorI& color, S32 id, bool selected, bool mouseOver) const override;

protected:
   GuiPopupTextListCtrl* createList() override { return new GuiPopupTextListCtrlEx(this); }

   bool mHotTrackCallback = false;
};
