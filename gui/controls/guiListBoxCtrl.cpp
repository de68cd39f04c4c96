// guiListBoxCtrl.cpp -- the list box: items, selection rules, sizing, drawing and clicks.
#include "gui/controls/guiListBoxCtrl.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/inputCodes.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps a list of owned items, one per row, and a second list pointing at the selected ones. Each
// item also carries a selected flag, and both records must change together. Script calls and mouse
// clicks meet in selectItem and unselectItem, which tell script about the change. Insertion,
// waking and parent resizes recompute the row size, which drawing and hit testing both use to turn
// a row into a position and back. Script handlers may alter the list during a click, so remembered
// items are checked again afterwards.
IMPLEMENT_CONOBJECT(GuiListBoxCtrl);

GuiListBoxCtrl::GuiListBoxCtrl() : mItemSize(10, 20)
{
   mActive = true;
}

GuiListBoxCtrl::~GuiListBoxCtrl()
{
   // The items are allocated by insertNewItem and owned by this control, so they are freed here.
   clearItems();
}

void GuiListBoxCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("AllowMultipleSelections", TypeBool, Offset(mMultipleSelections, GuiListBoxCtrl));
   addField("FitParentWidth", TypeBool, Offset(mFitParentWidth, GuiListBoxCtrl));
}

void GuiListBoxCtrl::callIfDefined(const char* name)
{
   // Makes the handler optional: nothing is called when script has not defined it.
   if (isMethod(name))
      Con::executefOnObject(this, 1, name);
}

// ---- Items -------------------------------------------------------------------------------------------

S32 GuiListBoxCtrl::insertNewItem(S32 index, const char* text, S32 itemData, const ColorF* color)
{
   // Out-of-range positions are pulled in rather than refused: with 3 items, -1 inserts at 0 and
   // 99 appends at 3. The returned index is the actual one.
   index = std::clamp(index, 0, getItemCount());
   Item* item = new Item{StringTable::insert(text, true), false, itemData, color ? *color : ColorF(), color != nullptr};
   mItems.insert(U32(index), item);
   updateSize();
   return index;
}

S32 GuiListBoxCtrl::insertItem(S32 index, const char* text, S32 itemData)
{
   if (!text)
   {
      Con::errorf("GuiListBoxCtrl::insertItem - cannot add NULL string");
      return -1;
   }
   return insertNewItem(index, text, itemData, nullptr);
}

S32 GuiListBoxCtrl::insertItemWithColor(S32 index, const char* text, const ColorF& color, S32 itemData)
{
   if (!text)
   {
      Con::errorf("GuiListBoxCtrl::insertItem - cannot add NULL string");
      return -1;
   }
   // This one colour value stands for "no colour" and is refused.
   if (color == ColorF(-1.0f, -1.0f, -1.0f, 1.0f))
   {
      Con::errorf("GuiListBoxCtrl::insertItem - cannot add NULL color");
      return -1;
   }
   return insertNewItem(index, text, itemData, &color);
}

void GuiListBoxCtrl::deleteItem(S32 index)
{
   if (index < 0 || index >= getItemCount())
   {
      Con::errorf("GuiListBoxCtrl::deleteItem - index out of range!");
      return;
   }
   Item* item = mItems[index];
   if (!item)
   {
      Con::errorf("GuiListBoxCtrl::deleteItem - Bad Item Data!");
      return;
   }
   // The selection list holds bare pointers, so the item must leave it before being freed. One hit
   // is enough, because selectItem never adds an item twice.
   for (U32 i = 0; i < mSelectedItems.size(); i++)
      if (mSelectedItems[i] == item)
      {
         // The order of this list does not matter: the selection queries walk mItems instead. No
         // onUnSelect is sent for a deleted item.
         mSelectedItems.eraseUnordered(i);
         break;
      }
   // The click memory must not outlive the item (a later Shift-click or
   // double click would read freed memory).
   if (mLastClickItem == item)
      mLastClickItem = nullptr;
   mItems.erase(U32(index));
   delete item;
}

void GuiListBoxCtrl::clearItems()
{
   // Going through deleteItem unhooks each item from the selection and the click memory before it
   // is freed.
   while (!mItems.empty())
      deleteItem(0);
   mItems.clear();
   mSelectedItems.clear();
   mLastClickItem = nullptr;
}

const char* GuiListBoxCtrl::getItemText(S32 index)
{
   if (index < 0 || index >= getItemCount())
   {
      Con::errorf("GuiListBoxCtrl::getItemText - index out of range!");
      return "";
   }
   return mItems[index]->text;
}

void GuiListBoxCtrl::setItemText(S32 index, const char* text)
{
   if (!text)
   {
      Con::errorf("GuiListBoxCtrl::setItemText - Invalid Text Specified!");
      return;
   }
   if (index < 0 || index >= getItemCount())
   {
      Con::errorf("GuiListBoxCtrl::getItemText - index out of range!");
      return;
   }
   mItems[index]->text = StringTable::insert(text, true);
}

void GuiListBoxCtrl::setItemColor(S32 index, const ColorF& color)
{
   if (index < 0 || index >= getItemCount())
   {
      Con::errorf("GuiListBoxCtrl::setItemColor - invalid index");
      return;
   }
   mItems[index]->color = color;
   mItems[index]->hasColor = true;
}

void GuiListBoxCtrl::clearItemColor(S32 index)
{
   if (index < 0 || index >= getItemCount())
   {
      Con::errorf("GuiListBoxCtrl::setItemColor - invalid index");
      return;
   }
   // The old colour value stays stored; hasColor alone decides whether the swatch is drawn.
   mItems[index]->hasColor = false;
}

S32 GuiListBoxCtrl::findItemText(const char* text, bool caseSensitive)
{
   if (!text || !text[0])
   {
      Con::errorf("GuiListBoxCtrl::findItemText - No Text Specified!");
      return -1;
   }
   // The first match from the top wins when several rows have the same text.
   for (S32 i = 0; i < getItemCount(); i++)
   {
      const char* itemText = mItems[i]->text;
      if (caseSensitive ? !std::strcmp(itemText, text) : !Platform::stricmp(itemText, text))
         return i;
   }
   return -1;
}

// Compares addresses without reading the item, so onMouseDown can ask about an item that a script
// handler may have deleted.
S32 GuiListBoxCtrl::getItemIndex(const Item* item) const
{
   for (S32 i = 0; i < getItemCount(); i++)
      if (mItems[i] == item)
         return i;
   return -1;
}

// ---- Selection ---------------------------------------------------------------------------------------

void GuiListBoxCtrl::selectItem(Item* item, S32 index)
{
   // Multiple mode adds to the selection, single mode replaces it. Selecting an item that is
   // already selected returns early and sends no second onSelect.
   if (mMultipleSelections)
   {
      for (Item* selected : mSelectedItems)
         if (selected == item)
            return;
   }
   else
   {
      if (!mSelectedItems.empty() && mSelectedItems[0] == item)
         return;
      clearSelection();
   }
   item->selected = true;
   mSelectedItems.pushBack(item);
   // Called last, once flag and list agree, because the handler may query or change the selection.
   Con::executefOnObject(this, 3, "onSelect", Con::getIntArg(index), item->text);
}

void GuiListBoxCtrl::unselectItem(Item* item, S32 index)
{
   for (U32 i = 0; i < mSelectedItems.size(); i++)
      if (mSelectedItems[i] == item)
      {
         mSelectedItems.erase(i);
         item->selected = false;
         Con::executefOnObject(this, 3, "onUnSelect", Con::getIntArg(index), item->text);
         // Leaves at once, since the handler may have changed the list this loop is walking.
         return;
      }
}

void GuiListBoxCtrl::addSelection(S32 index)
{
   if (index < 0 || index >= getItemCount())
   {
      Con::errorf("GuiListBoxCtrl::addSelection- index out of range!");
      return;
   }
   selectItem(mItems[index], index);
}

void GuiListBoxCtrl::removeSelection(S32 index)
{
   if (index < 0 || index >= getItemCount())
   {
      Con::errorf("GuiListBoxCtrl::removeSelection - index out of range!");
      return;
   }
   unselectItem(mItems[index], index);
}

void GuiListBoxCtrl::clearSelection()
{
   // Clears silently; unlike unselectItem it sends no onUnSelect.
   for (Item* item : mSelectedItems)
      item->selected = false;
   mSelectedItems.clear();
}

void GuiListBoxCtrl::setCurSel(S32 index)
{
   // -1 means "select nothing"; lower values are errors.
   if (index == -1)
   {
      clearSelection();
      return;
   }
   if (index < -1 || index >= getItemCount())
   {
      Con::errorf("GuiListBoxCtrl::setCurSel - index out of range!");
      return;
   }
   selectItem(mItems[index], index);
}

void GuiListBoxCtrl::setCurSelRange(S32 start, S32 stop)
{
   // With no items the upper bound below would be -1, and std::clamp is undefined when the upper
   // bound is less than the lower.
   if (mItems.empty())
      return;
   start = std::clamp(start, 0, getItemCount() - 1);
   stop = std::clamp(stop, 0, getItemCount() - 1);
   if (start > stop)
      std::swap(start, stop);
   // The count is read again each time because an onSelect handler may delete items. In single
   // mode each row replaces the one before, so 2 to 5 ends with only 5 selected.
   for (S32 i = start; i <= stop && i < getItemCount(); i++)
      selectItem(mItems[i], i);
}

S32 GuiListBoxCtrl::getSelectedItem() const
{
   if (mSelectedItems.empty())
      return -1;
   for (S32 i = 0; i < getItemCount(); i++)
      if (mItems[i]->selected)
         return i;
   return -1;
}

// Appends in row order and does not empty the vector first.
void GuiListBoxCtrl::getSelectedItems(Vector<S32>& indices) const
{
   for (S32 i = 0; i < getItemCount(); i++)
      if (mItems[i]->selected)
         indices.pushBack(i);
}

// ---- Size, drawing and mouse ----------------------------------------------------------------------

void GuiListBoxCtrl::updateSize()
{
   GuiControlProfile* profile = getProfile();
   if (!profile)
      return;
   GFont* font = profile->getFont();
   // The cast gives null for a missing parent or one that is no scroll control, and the width then
   // comes from the texts.
   auto* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (mFitParentWidth && scroll)
      mItemSize.x = scroll->getContentExtent().x;
   else
   {
      S32 widest = 1;
      for (Item* item : mItems)
         widest = std::max(widest, font ? S32(font->measureText(reinterpret_cast<const UTF8*>(item->text))) : 1);
      mItemSize.x = 6 + widest;
   }
   // With a 14 pixel font, rows are 16 high; three items with a widest text of 50 make the control
   // 56x48.
   mItemSize.y = (font ? font->getHeight() : 0) + 2;
   resize(getPosition(), Point2I(mItemSize.x, getItemCount() * mItemSize.y));
}

bool GuiListBoxCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   updateSize();
   return true;
}

void GuiListBoxCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // Runs after the parent's own adjustment so that the size computed from the items prevails.
   updateSize();
}

void GuiListBoxCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = getProfile();
   if (!profile)
      return;
   for (S32 i = 0; i < getItemCount(); i++)
   {
      const S32 top = offset.y + i * mItemSize.y;
      // Rows above the update area are skipped. Tops only grow with i, so the first row below the
      // area ends the loop.
      if (top + mItemSize.y < updateRect.point.y)
         continue;
      if (top >= updateRect.point.y + updateRect.extent.y)
         break;
      Item* item = mItems[i];
      S32 indent = 0;
      if (item->hasColor)
      {
         // With zero offsets x is 3: the frame starts at 0 and is 7 wide, the 5 pixel fill starts
         // at 1, and the text begins at 6 + 2 = 8, clear of both.
         const S32 x = offset.x + profile->mTextOffset.x + 3;
         dglDrawRectFill(RectI(x - 2, top + 8 - 2, 5, 5), item->color.toColorI());
         dglDrawRect(RectI(x - 3, top + 8 - 3, 7, 7), ColorI(0, 0, 0, 255));
         indent = 6;
      }
      onRenderItem(RectI(offset.x + profile->mTextOffset.x + indent, top, mItemSize.x, mItemSize.y), item);
   }
   dglSetClipRect(updateRect);
}

void GuiListBoxCtrl::onRenderItem(RectI itemRect, Item* item)
{
   GuiControlProfile* profile = getProfile();
   // The highlight is drawn before the text so that it lies beneath it.
   if (item->selected)
      dglDrawRectFill(itemRect, profile->mFillColor);
   dglSetBitmapModulation(profile->fontColor().toColorF());
   renderJustifiedText(itemRect.point + Point2I(2, 0), itemRect.extent, item->text);
}

void GuiListBoxCtrl::onMouseDown(const GuiEvent& event)
{
   const Point2I local = globalToLocal(event.mousePoint);
   // Integer division truncates towards zero, so without this test a y of -5 would hit row 0; a
   // row height of 0 would divide by zero. With 16 pixel rows, a y of 35 gives row 2.
   if (local.y < 0 || mItemSize.y <= 0)
      return;
   const S32 index = local.y / mItemSize.y;
   if (index >= getItemCount())
      return;
   Item* item = mItems[index];
   // The handlers called below can run arbitrary script, and members are still used after them, so
   // the control is pinned until this method returns.
   SimObjectPin pin(this);

   if (mMultipleSelections)
   {
      if (event.modifier & SI_CTRL)
      {
         if (item->selected)
         {
            unselectItem(item, index);
            return;
         }
         selectItem(item, index);
      }
      else if (event.modifier & SI_SHIFT)
      {
         // Selects from the last clicked row to this one and keeps what was selected: after row 2,
         // a Shift-click on row 5 adds 2 to 5. Row 5 then becomes the new starting point.
         if (mLastClickItem)
            setCurSelRange(getItemIndex(mLastClickItem), index);
         else
            selectItem(item, index);
      }
      else
      {
         if (!mSelectedItems.empty() && getSelectedItem() != index)
            clearSelection();
         selectItem(item, index);
      }
      // mLastClickItem still holds the previous click here, so it may be updated only after this
      // test.
      if (mLastClickItem == item && event.mouseClickCount == 2)
         callIfDefined("onDoubleClick");
      // A handler may have deleted the item, so it is remembered only if it is still in the list.
      mLastClickItem = getItemIndex(item) >= 0 ? item : nullptr;
      return;
   }

   // Read before the selection changes: the second press of a double click counts only if its row
   // was already selected.
   const S32 previous = getSelectedItem();
   if (previous != -1 && previous != index)
      clearSelection();
   setCurSel(index);
   if (index == previous && event.mouseClickCount == 2)
      callIfDefined("onDoubleClick");
   mLastClickItem = getItemIndex(item) >= 0 ? item : nullptr;
   // Fires for every further click in a series, while onDoubleClick is limited to exactly the
   // second.
   if (index == previous && event.mouseClickCount > 1)
      execAltCommand();
}

void GuiListBoxCtrl::onMouseDragged(const GuiEvent& event)
{
   callIfDefined("onMouseDragged");
}
