// guiListBoxCtrl.h -- the list box: text items with optional colour swatches, single or multiple selection and a script interface.
#pragma once

#include "gui/core/guiControl.h"
#include "core/vector.h"

/// One row per item, each item height tall; the control sizes itself to
/// its items (`updateSize`) on insertion, wake and parent resize only, so
/// deletions keep the height until then.  The selected list keeps the order
/// in which items were selected.
///
/// Script callbacks: "onSelect"(index, text), "onUnSelect"(index, text),
/// and, when defined, "onDoubleClick"() and "onMouseDragged"().
class GuiListBoxCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   struct Item
   {
      StringTableEntry text;
      bool selected;
      S32 itemData;
      ColorF color;
      bool hasColor;
   };

   DECLARE_CONOBJECT(GuiListBoxCtrl);
   GuiListBoxCtrl();
   ~GuiListBoxCtrl() override;
   static void initPersistFields();

   // ---- Items ---------------------------------------------------------------------------------
   /// index clamped to 0 .. count; the new index, or -1 for a null text.
   S32 insertItem(S32 index, const char* text, S32 itemData = 0);
   /// As above with a swatch; the null colour (-1, -1, -1, 1) is refused.
   S32 insertItemWithColor(S32 index, const char* text, const ColorF& color, S32 itemData = 0);
   S32 addItem(const char* text, S32 itemData = 0) { return insertItem(getItemCount(), text, itemData); }
   S32 addItemWithColor(const char* text, const ColorF& color, S32 itemData = 0)
   {
      return insertItemWithColor(getItemCount(), text, color, itemData);
   }
   void deleteItem(S32 index);
   void clearItems();
   const char* getItemText(S32 index);
   void setItemText(S32 index, const char* text);
   void setItemColor(S32 index, const ColorF& color);
   void clearItemColor(S32 index);
   S32 findItemText(const char* text, bool caseSensitive = false);
   S32 getItemIndex(const Item* item) const;
   S32 getItemCount() const { return S32(mItems.size()); }
   const Item* getItem(S32 index) const { return index >= 0 && index < getItemCount() ? mItems[index] : nullptr; }

   // ---- Selection ------------------------------------------------------------------------------
   void selectItem(Item* item, S32 index);
   void unselectItem(Item* item, S32 index);
   void addSelection(S32 index);
   void removeSelection(S32 index);
   void clearSelection();
   void setCurSel(S32 index);
   void setCurSelRange(S32 start, S32 stop);
   /// -1 when none; else the first selected item in list order.
   S32 getSelectedItem() const;
   void getSelectedItems(Vector<S32>& indices) const;
   S32 getSelCount() const { return S32(mSelectedItems.size()); }
   void setMultipleSelection(bool allow) { mMultipleSelections = allow; }
   const Item* getLastClickedItem() const { return mLastClickItem; }

   /// Item width from the parent scroll control or the widest text, item
   /// height from the font; the control becomes items x item height tall.
   void updateSize();
   S32 getItemHeight() const { return mItemSize.y; }

   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   virtual void onRenderItem(RectI itemRect, Item* item);

protected:
   S32 insertNewItem(S32 index, const char* text, S32 itemData, const ColorF* color);
   void callIfDefined(const char* name);

   Vector<Item*> mItems;
   Vector<Item*> mSelectedItems;
   bool mMultipleSelections = true;
   Point2I mItemSize;
   bool mFitParentWidth = true;
   Item* mLastClickItem = nullptr;
};
