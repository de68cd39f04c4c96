// guiTextListCtrl.h -- the list of text rows that scripts fill by id: tab-separated columns, sorting, active flags and key navigation.
#pragma once

#include "gui/controls/guiArrayCtrl.h"

#include <string>
#include <vector>

/// A one-column grid whose rows are script entries {id, text, active}.  Tabs
/// split a row's text into columns drawn at the pixel offsets of "columns"
/// (a negative offset hides that column).  The grid's row count always
/// equals the number of entries; removing any row clears the selection.
///
/// Selecting a row (by mouse or `setSelectedCell`) calls "onSelect"(id,
/// text) and then the command; the arrow, Home and End keys only move the
/// selected row index and scroll, without callbacks.
class GuiTextListCtrl : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   struct Entry
   {
      std::string text;
      S32 id = 0;
      bool active = true;
   };

   DECLARE_CONOBJECT(GuiTextListCtrl);
   GuiTextListCtrl();
   ~GuiTextListCtrl() override;
   static void initPersistFields();

   virtual void addEntry(S32 id, const char* text);
   /// The index is clamped to 0..count; the row goes in front of that row.
   virtual void insertEntry(S32 id, const char* text, S32 index);
   /// Replaces the text of the row with the id, or adds a row.
   void setEntry(S32 id, const char* text);
   /// Ignored outside the rows.
   virtual void removeEntryAt(S32 index);
   void removeEntry(S32 id) { removeEntryAt(findEntryById(id)); }
   void clear();
   /// -1 when no row has it.
   S32 findEntryById(S32 id) const;
   /// The first row whose whole text equals text ignoring ASCII case; -1 when none.
   S32 findEntryByText(const char* text) const;
   void setEntryActive(S32 id, bool active);
   bool isEntryActive(S32 id) const;
   /// Null / -1 without a selection.
   const char* getSelectedText() const;
   S32 getSelectedId() const;
   /// The selected row, -1 without a selection.
   S32 getSelectedRow() const;

   virtual void sortColumn(S32 column, bool increasing = true);
   virtual void sortColumnAsNumbers(S32 column, bool increasing = true);

   S32 getRowCount() const { return S32(mList.size()); }
   const Entry& getEntry(S32 index) const { return mList[size_t(index)]; }
   const Vector<S32>& getColumns() const { return mColumnOffsets; }

   void onRemove() override;
   bool onWake() override;
   const char* getValue() override;
   void setValue(const char* value) override;
   bool onKeyDown(const GuiEvent& event) override;
   void onCellSelected(Point2I cell) override;
   void setSize(Point2I newSize) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

protected:
   /// The widest column layout of a row (at least 1).
   S32 getRowWidth(const Entry& row);
   /// Scrolls a GuiScrollCtrl parent by amount pixels vertically.
   void scrollBy(S32 amount);

   std::vector<Entry> mList;
   bool mEnumerate = false;
   bool mResizeCell = true;
   Vector<S32> mColumnOffsets;
   bool mFitParentWidth = true;
   bool mClipColumnText = false;
};
