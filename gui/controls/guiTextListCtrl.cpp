// guiTextListCtrl.cpp -- the text list: rows, cell sizing, sorting, keys and row drawing.
#include "gui/controls/guiTextListCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/inputCodes.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Holds the rows in mList and keeps the grid's size in step with them: adding, replacing or
// removing a row ends in setSize, which measures the cells and resizes the control. The selection
// is only a row index in mSelectedCell, so removing a row clears it. Sizing, sorting and drawing
// all split a row's text at its tabs, and sizing and drawing match the pieces in order with
// mColumnOffsets. The two sorts hand their column and direction to the comparison functions
// through file-level variables.
IMPLEMENT_CONOBJECT(GuiTextListCtrl);

namespace
{
   /// The text after the column-th tab; "" when the row has fewer tabs.
   const char* columnText(const std::string& row, S32 column)
   {
      // The result runs on to the end of the row: for "a\tb\tc", column 1 gives "b\tc" and column
      // 3 gives "".
      const char* p = row.c_str();
      for (S32 i = 0; i < column; i++)
      {
         p = std::strchr(p, '\t');
         if (!p)
            return "";
         p++;
      }
      return p;
   }

   // The sort column and direction, set for the duration of one sort.
   S32 gSortColumn = 0;
   bool gSortIncreasing = true;

   // Compares from the sort column to the end of the row, so later columns break ties: "b\tc"
   // sorts before "b\td". Descending order negates the result.
   S32 compareText(const void* a, const void* b)
   {
      const auto* ea = static_cast<const GuiTextListCtrl::Entry*>(a);
      const auto* eb = static_cast<const GuiTextListCtrl::Entry*>(b);
      const S32 result = Platform::stricmp(columnText(ea->text, gSortColumn), columnText(eb->text, gSortColumn));
      return gSortIncreasing ? result : -result;
   }

   S32 compareNumbers(const void* a, const void* b)
   {
      const auto* ea = static_cast<const GuiTextListCtrl::Entry*>(a);
      const auto* eb = static_cast<const GuiTextListCtrl::Entry*>(b);
      const F32 difference =
         Platform::atof(columnText(ea->text, gSortColumn)) - Platform::atof(columnText(eb->text, gSortColumn));
      // Takes the sign instead of converting the difference to an integer, which would turn 0.4
      // into 0 and make unequal numbers look equal.
      const S32 result = difference > 0.0f ? 1 : (difference < 0.0f ? -1 : 0);
      return gSortIncreasing ? result : -result;
   }
}

GuiTextListCtrl::GuiTextListCtrl()
{
   mActive = true;
   mSize.set(1, 0);
   // One column at offset 0 lets plain rows show without any setup; with no offsets at all,
   // nothing would be drawn.
   mColumnOffsets.pushBack(0);
}

GuiTextListCtrl::~GuiTextListCtrl() = default;

void GuiTextListCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("enumerate", TypeBool, Offset(mEnumerate, GuiTextListCtrl));
   addField("resizeCell", TypeBool, Offset(mResizeCell, GuiTextListCtrl));
   addField("columns", TypeS32Vector, Offset(mColumnOffsets, GuiTextListCtrl));
   addField("fitParentWidth", TypeBool, Offset(mFitParentWidth, GuiTextListCtrl));
   addField("clipColumnText", TypeBool, Offset(mClipColumnText, GuiTextListCtrl));
}

void GuiTextListCtrl::onRemove()
{
   clear();
   Parent::onRemove();
}

bool GuiTextListCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Cells are measured only while there is a font, so the same counts are applied again for rows
   // added before one was available.
   setSize(mSize);
   return true;
}

// ---- Rows ----------------------------------------------------------------------------------------

void GuiTextListCtrl::addEntry(S32 id, const char* text)
{
   // Ids are not checked for duplicates; lookups by id find the first row that has it.
   mList.push_back(Entry{text ? text : "", id, true});
   setSize(Point2I(1, getRowCount()));
}

void GuiTextListCtrl::insertEntry(S32 id, const char* text, S32 index)
{
   index = std::clamp(index, 0, getRowCount());
   mList.insert(mList.begin() + index, Entry{text ? text : "", id, true});
   setSize(Point2I(1, getRowCount()));
}

void GuiTextListCtrl::setEntry(S32 id, const char* text)
{
   const S32 index = findEntryById(id);
   if (index == -1)
      addEntry(id, text);
   else
   {
      mList[size_t(index)].text = text ? text : "";
      // The new text may be wider or narrower, so the cells are measured again although the row
      // count is the same. The active flag is left as it was.
      setSize(Point2I(1, getRowCount()));
   }
   setUpdate();
}

void GuiTextListCtrl::removeEntryAt(S32 index)
{
   // Also absorbs the -1 that removeEntry passes on when no row has the id.
   if (index < 0 || index >= getRowCount())
      return;
   mList.erase(mList.begin() + index);
   setSize(Point2I(1, getRowCount()));
   // Later rows have moved up by one, so an old index could point at a different row.
   selectCell(Point2I(-1, -1));
}

void GuiTextListCtrl::clear()
{
   // The front row's id is always found at index 0, so every pass removes exactly one row even
   // when ids repeat. Going through the virtual removeEntryAt lets a subclass see each removal.
   while (!mList.empty())
      removeEntry(mList.front().id);
   mMouseOverCell.set(-1, -1);
   selectCell(Point2I(-1, -1));
}

S32 GuiTextListCtrl::findEntryById(S32 id) const
{
   for (size_t i = 0; i < mList.size(); i++)
      if (mList[i].id == id)
         return S32(i);
   return -1;
}

S32 GuiTextListCtrl::findEntryByText(const char* text) const
{
   for (size_t i = 0; i < mList.size(); i++)
      if (Platform::stricmp(mList[i].text.c_str(), text ? text : "") == 0)
         return S32(i);
   return -1;
}

void GuiTextListCtrl::setEntryActive(S32 id, bool active)
{
   const S32 index = findEntryById(id);
   if (index == -1 || mList[size_t(index)].active == active)
      return;
   mList[size_t(index)].active = active;
   // A row that becomes inactive cannot stay selected; setting the flag it already has returns
   // earlier and changes nothing.
   if (!active && mSelectedCell.y == index)
      selectCell(Point2I(-1, -1));
   setUpdate();
}

bool GuiTextListCtrl::isEntryActive(S32 id) const
{
   const S32 index = findEntryById(id);
   return index != -1 && mList[size_t(index)].active;
}

S32 GuiTextListCtrl::getSelectedRow() const
{
   // An index outside the rows counts as no selection, so getSelectedText and getSelectedId can
   // index mList after testing only for -1.
   return mSelectedCell.y >= 0 && mSelectedCell.y < getRowCount() ? mSelectedCell.y : -1;
}

const char* GuiTextListCtrl::getSelectedText() const
{
   const S32 row = getSelectedRow();
   // The pointer belongs to the row's string and holds only until that text or the list changes.
   return row == -1 ? nullptr : mList[size_t(row)].text.c_str();
}

S32 GuiTextListCtrl::getSelectedId() const
{
   const S32 row = getSelectedRow();
   return row == -1 ? -1 : mList[size_t(row)].id;
}

const char* GuiTextListCtrl::getValue()
{
   return getSelectedText();
}

void GuiTextListCtrl::setValue(const char* value)
{
   const S32 index = findEntryByText(value);
   // Text that matches no row gives the cell (-1, -1), which clears the selection.
   selectCell(Point2I(index == -1 ? -1 : 0, index));
}

void GuiTextListCtrl::onCellSelected(Point2I cell)
{
   SimObjectPin pin(this);
   // Clearing the selection uses the cell (-1, -1), so it stops here and runs neither the callback
   // nor the command.
   if (cell.y < 0 || cell.y >= getRowCount())
      return;
   char id[16];
   std::snprintf(id, sizeof(id), "%d", mList[size_t(cell.y)].id);
   // A copy, because onSelect may change or remove the row while its text is still in use as an
   // argument.
   const std::string text = mList[size_t(cell.y)].text;
   if (isMethod("onSelect"))
      Con::executefOnObject(this, 3, "onSelect", id, text.c_str());
   // onSelect may have deleted this control, so that is checked before any member is read.
   if (!isDeleted() && mConsoleCommand && mConsoleCommand[0])
      Con::evaluate(mConsoleCommand, false, nullptr);
}

// ---- Sorting -------------------------------------------------------------------------------------

void GuiTextListCtrl::sortColumn(S32 column, bool increasing)
{
   if (getRowCount() < 2)
      return;
   // Both variables must be set before std::sort, as the comparison reads them on every call.
   gSortColumn = column;
   gSortIncreasing = increasing;
   // Testing for < 0 makes equal rows compare false in both directions, as std::sort requires. The
   // sort is not stable, so rows that compare equal may change places.
   std::sort(mList.begin(), mList.end(), [](const Entry& a, const Entry& b) { return compareText(&a, &b) < 0; });
}

void GuiTextListCtrl::sortColumnAsNumbers(S32 column, bool increasing)
{
   if (getRowCount() < 2)
      return;
   gSortColumn = column;
   gSortIncreasing = increasing;
   // Compares by value, so "9" comes before "10", while sortColumn would put "10" first.
   std::sort(mList.begin(), mList.end(), [](const Entry& a, const Entry& b) { return compareNumbers(&a, &b) < 0; });
}

// ---- Sizing --------------------------------------------------------------------------------------

S32 GuiTextListCtrl::getRowWidth(const Entry& row)
{
   if (mColumnOffsets.empty() || !mFont)
      return 1;
   S32 width = 1;
   const char* text = row.text.c_str();
   for (U32 i = 0; i < mColumnOffsets.size() && text; i++)
   {
      const char* tab = std::strchr(text, '\t');
      const U32 n = tab ? U32(tab - text) : U32(std::strlen(text));
      // Takes the maximum because an early column can reach further than a later one. Offsets 0
      // and 100 with texts 40 and 60 pixels wide give max(40, 160) = 160. A hidden column adds no
      // width, but its text is still stepped over.
      if (mColumnOffsets[i] >= 0)
         width = std::max(width, S32(mFont->measureTextNUTF8(text, n)) + mColumnOffsets[i]);
      // Null ends the loop when the row has fewer tabs than there are columns.
      text = tab ? tab + 1 : nullptr;
   }
   return width;
}

void GuiTextListCtrl::setSize(Point2I newSize)
{
   mSize = newSize;
   if (mFont)
   {
      GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
      if (mSize.x == 1 && mFitParentWidth)
      {
         // A single fitted column takes the visible width of the scroll parent; under any other
         // parent the cell width stays as it was.
         if (scroll)
            mCellSize.x = scroll->getContentExtent().x;
      }
      else
      {
         S32 widest = 1;
         for (const Entry& row : mList)
            widest = std::max(widest, getRowWidth(row));
         // Text is drawn 4 pixels in from its column offset, so 8 leaves the same margin on the
         // right.
         mCellSize.x = widest + 8;
      }
      mCellSize.y = mFont->getHeight() + 2;
   }
   // Turns cell counts into pixels: ten rows with a font height of 14 make cells 16 high and a
   // control 160 high, plus the header. Without a font the earlier cell size is used.
   resize(mBounds.point, Point2I(mCellSize.x * mSize.x + mHeaderDim.x, mCellSize.y * mSize.y + mHeaderDim.y));
}

// ---- Keys ----------------------------------------------------------------------------------------

void GuiTextListCtrl::scrollBy(S32 amount)
{
   if (GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent()))
      scroll->scrollDelta(0, amount);
}

bool GuiTextListCtrl::onKeyDown(const GuiEvent& event)
{
   // Returns true so that the key is used up and goes no further.
   if (!isLive())
      return true;
   const S32 rows = getRowCount();
   switch (event.keyCode)
   {
      case KEY_RETURN:
         if (mAltConsoleCommand && mAltConsoleCommand[0])
            Con::evaluate(mAltConsoleCommand, false, nullptr);
         return true;
      case KEY_HOME:
         if (rows > 0)
         {
            mSelectedCell.y = 0;
            // One pixel more than the height of all rows, so the top is reached from any scroll
            // position: ten rows of 16 give -161.
            scrollBy(-(rows * mCellSize.y) - 1);
         }
         return true;
      case KEY_END:
         if (rows > 0)
         {
            mSelectedCell.y = rows - 1;
            scrollBy(rows * mCellSize.y + 1);
         }
         return true;
      case KEY_LEFT:
      case KEY_UP:
         // Also false for -1, so Up does nothing without a selection.
         if (mSelectedCell.y > 0)
         {
            mSelectedCell.y--;
            scrollBy(-mCellSize.y);
         }
         return true;
      case KEY_RIGHT:
      case KEY_DOWN:
         // Without a selection the index goes from -1 to 0, so Down picks the first row; in an
         // empty list -1 < -1 is false and nothing moves.
         if (mSelectedCell.y < rows - 1)
         {
            mSelectedCell.y++;
            scrollBy(mCellSize.y);
         }
         return true;
      case KEY_DELETE:
         // The list removes nothing itself; the script gets the id and decides.
         if (const S32 row = getSelectedRow(); row != -1 && isMethod("onDeleteKey"))
         {
            char id[16];
            std::snprintf(id, sizeof(id), "%d", mList[size_t(row)].id);
            Con::executefOnObject(this, 2, "onDeleteKey", id);
         }
         return true;
      default:
         return Parent::onKeyDown(event);
   }
}

// ---- Drawing -------------------------------------------------------------------------------------

void GuiTextListCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   GuiControlProfile* profile = mProfile;
   if (!profile || cell.y < 0 || cell.y >= getRowCount())
      return;
   const Entry& row = mList[size_t(cell.y)];
   ColorI color;
   // Tested first, so an inactive row gets neither the highlight colour nor the filled border,
   // even when selected.
   if (!row.active)
      color = profile->fontColorNA();
   else if (selected || (mouseOver && profile->mMouseOverSelected))
   {
      guiRenderFilledBorder(RectI(offset.x, offset.y - 1, mCellSize.x, mCellSize.y + 2), profile->mBorderColorHL,
                            profile->mFillColorHL);
      color = profile->fontColorHL();
   }
   else
      color = mouseOver ? profile->fontColorHL() : profile->fontColor();
   dglSetBitmapModulation(color.toColorF());

   const char* text = row.text.c_str();
   for (U32 i = 0; i < mColumnOffsets.size(); i++)
   {
      const char* tab = std::strchr(text, '\t');
      const U32 n = tab ? U32(tab - text) : U32(std::strlen(text));
      if (mColumnOffsets[i] >= 0)
      {
         const Point2I at(offset.x + mColumnOffsets[i] + 4, offset.y);
         // The last column has no following offset to clip against, so it is drawn unclipped.
         const bool clip = mClipColumnText && i + 1 < mColumnOffsets.size();
         if (clip)
         {
            const RectI saved = dglGetClipRect();
            // Ends where the next column begins: offsets 0 and 100 give a start of 4 and a width
            // of 96.
            RectI area(at.x, at.y, mColumnOffsets[i + 1] - mColumnOffsets[i] - 4, mCellSize.y);
            // Cutting the area down to the current clip rectangle keeps the text from drawing
            // outside it; when nothing overlaps, the text is skipped.
            if (area.intersect(saved))
            {
               dglSetClipRect(area);
               dglDrawTextNUTF8(mFont, at, text, n, profile->mFontColors);
            }
            // Restored even when nothing was drawn, as the next columns and rows depend on it.
            dglSetClipRect(saved);
         }
         else
            dglDrawTextNUTF8(mFont, at, text, n, profile->mFontColors);
      }
      if (!tab)
         break;
      // Reached for hidden columns too, so later pieces still line up with their own offsets.
      // Pieces beyond the last offset are not drawn.
      text = tab + 1;
   }
}
