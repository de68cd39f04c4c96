// guiPopUpMenuCtrlEx.cpp -- the pop-up menu with categories: its list's mouse handling and drawing.
#include "gui/controls/guiPopUpMenuCtrlEx.h"

#include "console/console.h"
#include "dgl/dgl.h"

#include <algorithm>
#include <cstdio>

// Adds header rows to the pop-up menu: an entry with id -1 is drawn in highlight colours and
// ignores the mouse release that would choose it. The list half tests the id of the row under the
// mouse or being drawn, and passes ordinary rows on to its Parent. The menu half answers the
// list's questions about categories and font colours, and handles selection by id. Both halves
// call script, which may delete them, so they pin themselves first and ask isDeleted() before
// going on.
IMPLEMENT_CONOBJECT(GuiPopUpMenuCtrlEx);

void GuiPopUpMenuCtrlEx::initPersistFields()
{
   Parent::initPersistFields();
   addField("hotTrackCallback", TypeBool, Offset(mHotTrackCallback, GuiPopUpMenuCtrlEx), 1, nullptr,
            "Whether to provide a 'onHotTrackItem' callback when a list item is hovered over");
}

bool GuiPopUpMenuCtrlEx::hasCategories() const
{
   return findEntry(CATEGORY_ID) != nullptr;
}

void GuiPopUpMenuCtrlEx::setSelected(S32 id, bool notify)
{
   if (findEntry(id))
   {
      Parent::setSelected(id, true);
      return;
   }
   SimObjectPin pin(this);
   // Text and index are cleared before the callback, so a script that asks for the selection
   // inside "onCancel" finds none.
   showEntry(-1);
   mSelIndex = -1;
   Con::executefOnObject(this, 1, "onCancel");
   // With no entry of id 7, setSelected(7) clears the menu, calls "onCancel" and then runs the
   // command; an unmatched -1 stops after "onCancel".
   if (id != -1 && !isDeleted())
      runCommand();
}

bool GuiPopUpMenuCtrlEx::getFontColor(ColorI& color, S32 id, bool selected, bool mouseOver) const
{
   const Entry* entry = findEntry(id);
   if (!entry)
      return false;
   // A scheme id that was never added counts as no scheme, so such a header still gets the
   // profile's highlight colour.
   const bool hasScheme = entry->scheme != 0 && std::any_of(mSchemes.begin(), mSchemes.end(), [&](const Scheme& s) {
                             return s.id == entry->scheme;
                          });
   if (!hasScheme && id == CATEGORY_ID && mProfile)
   {
      color = mProfile->fontColorHL();
      return true;
   }
   return Parent::getFontColor(color, id, selected, mouseOver);
}

// ---- The list --------------------------------------------------------------------------------------

void GuiPopupTextListCtrlEx::onMouseUp(const GuiEvent& event)
{
   const Point2I cell = cellAt(event.mousePoint);
   // Choosing happens in the Parent's release handler, so returning here is what leaves the menu
   // open.
   if (isInGrid(cell) && isCategoryRow(cell.y))
      return;
   Parent::onMouseUp(event);
}

void GuiPopupTextListCtrlEx::onMouseMove(const GuiEvent& event)
{
   if (mPopUpCtrl && mPopUpCtrl->isMethod("onHotTrackItem"))
   {
      SimObjectPin pin(this);
      const Point2I cell = cellAt(event.mousePoint);
      char id[16];
      // A header's own id is -1, so script gets the same value for a header as for a point outside
      // the grid.
      std::snprintf(id, sizeof(id), "%d", isInGrid(cell) ? mList[size_t(cell.y)].id : -1);
      Con::executefOnObject(mPopUpCtrl, 2, "onHotTrackItem", id);
      // The callback may have closed the menu and deleted this list; the base handler must not run
      // on it then.
      if (isDeleted())
         return;
   }
   GuiArrayCtrl::onMouseMove(event);
}

void GuiPopupTextListCtrlEx::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   const bool category = isCategoryRow(cell.y);
   if (mouseOver && !category)
      dglDrawRectFill(RectI(offset, mCellSize), ColorI(0, 0, 0, 255));
   else if (selected)
      dglDrawRectFill(RectI(offset, mCellSize), ColorI(128, 128, 128, 255));
   // Drawn after the selection fill, so a selected header shows the highlight colour and not the
   // grey.
   if (category && mProfile)
      dglDrawRectFill(RectI(offset, mCellSize), mProfile->mFillColorHL);
   // The cast holds only while this list is created for a GuiPopUpMenuCtrlEx, as createList does;
   // the constructor itself accepts the base menu type.
   auto* menu = static_cast<GuiPopUpMenuCtrlEx*>(mPopUpCtrl);
   // The whole menu is asked, so one header anywhere indents the ordinary rows above it as well.
   const S32 indent = !category && menu && menu->hasCategories() ? GuiPopUpMenuCtrlEx::CATEGORY_INDENT : 0;
   renderRow(offset, cell, selected, mouseOver, indent);
}
