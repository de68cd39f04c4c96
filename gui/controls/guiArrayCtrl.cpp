// guiArrayCtrl.cpp -- the cell grid: selection, mouse, keys and cell-by-cell drawing.
#include "gui/controls/guiArrayCtrl.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/inputCodes.h"

#include <algorithm>
#include <cstdio>

// Draws a grid of equal cells and keeps one selected cell and one cell under the mouse. Mouse
// points become cells through cellAt, and clicks and keys end in setSelectedCell, which stores the
// cell, scrolls to it and calls onCellSelected, where script and the console command run. Because
// that script may delete the control, the callers hold a pin and test isDeleted before going on.
// Mouse movement only repaints the cells it touches, and onRender draws the header strips first,
// then the cells that meet the update rectangle.
IMPLEMENT_CONOBJECT(GuiArrayCtrl);

namespace
{
   /// Moves a rectangle's top-left corner, keeping its bottom-right one.
   void moveTopLeft(RectI& rect, Point2I topLeft)
   {
      // The extent must change first, while rect.point still holds the old corner. Moving the
      // corner of a rectangle at (10, 10) sized 100 x 50 to (10, 30) gives 100 x 30, so the bottom
      // stays at 60.
      rect.extent += rect.point - topLeft;
      rect.point = topLeft;
   }
}

GuiArrayCtrl::GuiArrayCtrl()
   : mHeaderDim(0, 0), mSize(5, 30), mCellSize(80, 30), mSelectedCell(-1, -1), mMouseOverCell(-1, -1)
{
   mActive = true;
   mIsContainer = true;
}

GuiArrayCtrl::~GuiArrayCtrl()
{
   mFont.clear();
}

bool GuiArrayCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The font is held only while awake; onSleep lets it go again.
   mFont = mProfile->mFont;
   return true;
}

void GuiArrayCtrl::onSleep()
{
   Parent::onSleep();
   mFont.clear();
}

// ---- Cells and selection -----------------------------------------------------------------------

bool GuiArrayCtrl::isInGrid(Point2I cell) const
{
   // The upper bounds are exclusive: 5 columns accept 0 to 4. A grid with no rows or columns
   // contains no cell.
   return cell.x >= 0 && cell.x < mSize.x && cell.y >= 0 && cell.y < mSize.y;
}

Point2I GuiArrayCtrl::cellAt(const Point2I& canvasPoint) const
{
   const Point2I p = globalToLocal(canvasPoint) - mHeaderDim;
   // The sign is tested before dividing because integer division rounds toward zero: -5 / 80 would
   // give column 0 for a point in the header strip. With 80 x 30 cells, (170, 65) past the headers
   // is cell (2, 2). The size test also prevents a division by zero.
   const S32 column = p.x < 0 || mCellSize.x <= 0 ? -1 : p.x / mCellSize.x;
   const S32 row = p.y < 0 || mCellSize.y <= 0 ? -1 : p.y / mCellSize.y;
   return Point2I(column, row);
}

void GuiArrayCtrl::markCellDirty(Point2I cell)
{
   setUpdateRegion(Point2I(mHeaderDim.x + cell.x * mCellSize.x, mHeaderDim.y + cell.y * mCellSize.y), mCellSize);
}

void GuiArrayCtrl::setSize(Point2I newSize)
{
   mSize = newSize;
   // With the default 5 x 30 cells of 80 x 30 and no headers, the control becomes 400 x 900. The
   // size is computed only here, so a later setCellSize or setHeaderDim needs another setSize to
   // take effect on the bounds.
   resize(mBounds.point, Point2I(mSize.x * mCellSize.x + mHeaderDim.x, mSize.y * mCellSize.y + mHeaderDim.y));
}

bool GuiArrayCtrl::setSelectedCell(Point2I cell)
{
   if (!isInGrid(cell))
   {
      // Clearing returns before the scroll and the callback, so onCellSelected is called from here
      // only with cells inside the grid.
      mSelectedCell.set(-1, -1);
      return false;
   }
   // onCellSelected can run script that deletes this control, and setUpdate still uses it
   // afterwards.
   SimObjectPin pin(this);
   // Stored before the next two calls: scrollSelectionVisible reads mSelectedCell, and a handler
   // asking for the selection must see the new cell.
   mSelectedCell = cell;
   scrollSelectionVisible();
   onCellSelected(cell);
   setUpdate();
   return true;
}

void GuiArrayCtrl::scrollCellVisible(Point2I cell)
{
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (!scroll || cell.x < 0 || cell.y < 0)
      return;
   // A parent of another class leaves the view alone. With 80 x 30 cells, cell (2, 5) asks for the
   // rectangle at (160, 150).
   scroll->scrollRectIntoView(cell.x * mCellSize.x, cell.y * mCellSize.y, mCellSize.x, mCellSize.y);
}

void GuiArrayCtrl::onCellSelected(Point2I cell)
{
   SimObjectPin pin(this);
   if (isMethod("onSelect"))
   {
      // Sixteen characters are enough for any 32-bit number: at most 11 with the sign, plus the
      // terminator.
      char column[16], row[16];
      std::snprintf(column, sizeof(column), "%d", cell.x);
      std::snprintf(row, sizeof(row), "%d", cell.y);
      Con::executefOnObject(this, 3, "onSelect", column, row);
   }
   // The "onSelect" handler may have deleted the control, in which case its command must not run.
   if (!isDeleted())
      execCommand();
}

void GuiArrayCtrl::moveSelection(S32 dx, S32 dy)
{
   // Besides having nothing to select, an empty grid would give std::clamp an upper bound of -1
   // below its lower bound 0, which is undefined.
   if (mSize.x <= 0 || mSize.y <= 0)
      return;
   if (mSelectedCell.x < 0 || mSelectedCell.y < 0)
   {
      setSelectedCell(Point2I(0, 0));
      return;
   }
   // At an edge the move is cut short but the cell is still selected again: right from column 4 of
   // 5 stays at 4, and onCellSelected runs once more.
   setSelectedCell(Point2I(std::clamp(mSelectedCell.x + dx, 0, mSize.x - 1),
                           std::clamp(mSelectedCell.y + dy, 0, mSize.y - 1)));
}

// ---- Mouse and keys ----------------------------------------------------------------------------

void GuiArrayCtrl::onMouseDown(const GuiEvent& event)
{
   if (!isLive())
      return;
   const Point2I cell = cellAt(event.mousePoint);
   if (!isInGrid(cell))
      return;
   SimObjectPin pin(this);
   // Kept so that a double click counts only if its cell was already selected. Two quick clicks on
   // different cells select the second one without running the alternate command.
   const Point2I previous = mSelectedCell;
   setSelectedCell(cell);
   // The selection callback may have deleted the control, so its fields are not consulted after
   // that.
   if (isDeleted())
      return;
   if (event.mouseClickCount > 1 && mSelectedCell == previous && mAltConsoleCommand && mAltConsoleCommand[0])
      Con::evaluate(mAltConsoleCommand, false, nullptr);
}

void GuiArrayCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (!isLive())
      return;
   const Point2I cell = cellAt(event.mousePoint);
   if (!isInGrid(cell) || !isMethod("onRightMouseDown"))
      return;
   SimObjectPin pin(this);
   // The point buffer holds two numbers of up to 11 characters, a space and the terminator, 24 in
   // all.
   char column[16], row[16], point[32];
   std::snprintf(column, sizeof(column), "%d", cell.x);
   std::snprintf(row, sizeof(row), "%d", cell.y);
   std::snprintf(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   Con::executefOnObject(this, 4, "onRightMouseDown", column, row, point);
}

void GuiArrayCtrl::onMouseMove(const GuiEvent& event)
{
   const Point2I cell = cellAt(event.mousePoint);
   // Repaints happen only when the cell changes: the old one loses its highlight and the new one
   // gains it. Every position outside the grid is stored as (-1, -1).
   if (cell != mMouseOverCell)
   {
      if (mMouseOverCell.x != -1)
         markCellDirty(mMouseOverCell);
      if (isInGrid(cell))
      {
         markCellDirty(cell);
         mMouseOverCell = cell;
      }
      else
         mMouseOverCell.set(-1, -1);
   }
   // Runs on every move, even within the same cell, so an override must tolerate repeated calls.
   onCellHighlighted(mMouseOverCell);
}

void GuiArrayCtrl::onMouseEnter(const GuiEvent& event)
{
   const Point2I cell = cellAt(event.mousePoint);
   if (!isInGrid(cell))
      return;
   mMouseOverCell = cell;
   markCellDirty(cell);
   onCellHighlighted(cell);
}

void GuiArrayCtrl::onMouseLeave(const GuiEvent& event)
{
   markCellDirty(mMouseOverCell);
   mMouseOverCell.set(-1, -1);
   onCellHighlighted(mMouseOverCell);
}

bool GuiArrayCtrl::onKeyDown(const GuiEvent& event)
{
   // A control that is inactive, asleep or hidden swallows the key; the parent class does not see
   // it.
   if (!isLive())
      return true;
   // A page is one row less than fits in the parent, and at least one row. A parent 300 high with
   // rows of 30 gives 300 / 30 - 1 = 9; one only 45 high gives 0, so the page stays 1.
   S32 page = 1;
   GuiControl* parent = getParent();
   if (parent && mCellSize.y >= 1 && parent->getExtent().y / mCellSize.y - 1 >= 1)
      page = parent->getExtent().y / mCellSize.y - 1;
   switch (event.keyCode)
   {
      case KEY_PAGE_DOWN: moveSelection(0, page); return true;
      case KEY_PAGE_UP: moveSelection(0, -page); return true;
      // Goes to the first column of the last row, whatever column was selected. With no rows this
      // is cell (0, -1), which clears the selection.
      case KEY_END: setSelectedCell(Point2I(0, mSize.y - 1)); return true;
      case KEY_HOME: setSelectedCell(Point2I(0, 0)); return true;
      case KEY_LEFT: moveSelection(-1, 0); return true;
      case KEY_UP: moveSelection(0, -1); return true;
      case KEY_RIGHT: moveSelection(1, 0); return true;
      case KEY_DOWN: moveSelection(0, 1); return true;
      default: return Parent::onKeyDown(event);
   }
}

// ---- Drawing -----------------------------------------------------------------------------------

void GuiArrayCtrl::onRenderColumnHeaders(Point2I offset, Point2I parentOffset, Point2I headerDim)
{
   GuiControlProfile* profile = mProfile;
   if (profile && profile->mBorder)
      dglDrawRectFill(RectI(offset.x + headerDim.x, parentOffset.y, mBounds.extent.x - headerDim.x, headerDim.y),
                      profile->mBorderColor);
}

void GuiArrayCtrl::onRenderRowHeader(Point2I offset, Point2I parentOffset, Point2I headerDim, Point2I cell)
{
   const ColorI color = (cell.x % 2) ? ColorI(255, 0, 0, 255) : ColorI(0, 255, 0, 255);
   dglDrawRectFill(RectI(parentOffset.x, offset.y, headerDim.x, mCellSize.y), color);
}

void GuiArrayCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   ColorI color;
   // Selection wins over the mouse highlight when both fall on one cell.
   if (selected)
      color.set(255, 0, 0, 255);
   else if (mouseOver)
      color.set(0, 0, 255, 255);
   else
      color.set((cell.x % 2) ? 255 : 0, (cell.y % 2) ? 255 : 0, ((cell.x + cell.y) % 2) ? 255 : 0, 255);
   dglDrawRectFill(RectI(offset, mCellSize), color);
}

void GuiArrayCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   // The header strips are placed from the parent's corner, not from the scrolled offset, so they
   // stay put while the cells move beneath them.
   const Point2I parentOffset = parent->localToGlobal(Point2I(0, 0));
   // The cells are clipped below the column-header strip and right of the
   // row-header strip; the row headers only below the column headers.  Both
   // clips keep the update rectangle's right and bottom edges.
   RectI clip = updateRect;

   if (mHeaderDim.y > 0)
   {
      RectI strip(parentOffset.x + mHeaderDim.x, parentOffset.y, updateRect.extent.x, mHeaderDim.y);
      if (strip.intersect(updateRect))
      {
         dglSetClipRect(strip);
         onRenderColumnHeaders(offset, parentOffset, mHeaderDim);
         // The cells' clip now starts on the strip's last pixel row: a visible strip from y 100,
         // 20 high, gives 119.
         moveTopLeft(clip, Point2I(clip.point.x, strip.point.y + strip.extent.y - 1));
      }
      // Applied even when the strip lies outside the update rectangle, since the cells sit below
      // it regardless.
      offset.y += mHeaderDim.y;
   }
   // Copied before the left edge is cut, because the row headers need the area that the cells must
   // give up.
   RectI headerClip = clip;
   if (mHeaderDim.x > 0)
   {
      // The larger value is taken so that an update rectangle starting right of the strip is not
      // widened to the left.
      moveTopLeft(clip, Point2I(std::max(clip.point.x, parentOffset.x + mHeaderDim.x), clip.point.y));
      offset.x += mHeaderDim.x;
   }

   const S32 updateBottom = updateRect.point.y + updateRect.extent.y;
   const S32 updateRight = updateRect.point.x + updateRect.extent.x;
   for (S32 row = 0; row < mSize.y; row++)
   {
      const S32 y = offset.y + row * mCellSize.y;
      // Rows above the update area are skipped; since y grows with the row, the first row at or
      // past the bottom ends the loop. Columns are handled the same way.
      if (y + mCellSize.y < updateRect.point.y)
         continue;
      if (y >= updateBottom)
         break;
      if (mHeaderDim.x > 0)
      {
         RectI header(parentOffset.x, y, mHeaderDim.x, mCellSize.y);
         if (header.intersect(headerClip))
         {
            dglSetClipRect(header);
            onRenderRowHeader(Point2I(0, y), Point2I(parentOffset.x, y), mHeaderDim, Point2I(0, row));
         }
      }
      for (S32 column = 0; column < mSize.x; column++)
      {
         const S32 x = offset.x + column * mCellSize.x;
         if (x + mCellSize.x < updateRect.point.x)
            continue;
         if (x >= updateRight)
            break;
         RectI cellRect(x, y, mCellSize.x, mCellSize.y);
         // The intersection narrows only the clip rectangle. onRenderCell still gets the cell's
         // full origin, so a partly visible cell is cut off rather than shifted.
         if (!cellRect.intersect(clip))
            continue;
         dglSetClipRect(cellRect);
         const Point2I cell(column, row);
         onRenderCell(Point2I(x, y), cell, cell == mSelectedCell, cell == mMouseOverCell);
      }
   }
}
