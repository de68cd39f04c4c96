// guiControlArrayCtrl.cpp -- the fixed-column and the dynamic control arrays.
#include "gui/controls/guiControlArrayCtrl.h"

#include "console/objects/consoleTypes.h"

#include <algorithm>
#include <vector>

// Two containers that place their children in a grid by resizing them. The fixed one works out an
// offset and width for each column, then places child after child during its own resize. The
// dynamic one derives the column count from its width and sets its own height from the rows used;
// adding a child, resizing a child or resizing the container all lead to updateChildControls,
// which a flag protects against re-entry.
IMPLEMENT_CONOBJECT(GuiControlArrayControl);
IMPLEMENT_CONOBJECT(GuiDynamicCtrlArrayControl);

// ---- Fixed columns -----------------------------------------------------------------------------

GuiControlArrayControl::GuiControlArrayControl()
{
   mIsContainer = true;
}

void GuiControlArrayControl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiControlArrayControl A;
   addField("colCount", TypeS32, Offset(mCols, A));
   addField("colSizes", TypeS32Vector, Offset(mColumnSizes, A));
   addField("rowSize", TypeS32, Offset(mRowSize, A));
   addField("rowSpacing", TypeS32, Offset(mRowSpacing, A));
   addField("colSpacing", TypeS32, Offset(mColSpacing, A));
}

void GuiControlArrayControl::inspectPostApply()
{
   // Resizing to the present bounds reruns the layout with the edited fields.
   resize(getPosition(), getExtent());
   Parent::inspectPostApply();
}

void GuiControlArrayControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   SimObjectPin pin(this);
   Parent::resize(newPosition, newExtent);
   if (mCols <= 0 || size() == 0)
      return;

   // With an extent of 200, three columns, sizes 50, -1, 30 and a spacing of 5, the offsets become
   // 0, 55, 200 and the widths 50, 145, 0.
   std::vector<S32> offsets(size_t(mCols), 0), widths(size_t(mCols), 0);
   S32 offset = 0;
   for (S32 i = 0; i < mCols; i++)
   {
      offsets[size_t(i)] = offset;
      if (i >= S32(mColumnSizes.size()))
         continue;   // no width given: 0 wide here
      if (mColumnSizes[U32(i)] == -1)
      {
         widths[size_t(i)] = mBounds.extent.x - offset;
         // The rest of the columns sit at the right edge, 0 wide.
         for (S32 k = i + 1; k < mCols; k++)
            offsets[size_t(k)] = mBounds.extent.x;
         break;
      }
      widths[size_t(i)] = mColumnSizes[U32(i)];
      offset += widths[size_t(i)] + mColSpacing;
   }

   // k counts hidden children and members that are not controls as well, so those leave an empty
   // cell.
   for (U32 k = 0; k < size(); k++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(k))))
      {
         // With 3 columns child 7 lands in column 1, row 2, and at the default row size and
         // spacing its y is 2 * (30 + 2) = 64.
         const S32 column = S32(k) % mCols;
         const S32 row = S32(k) / mCols;
         child->resize(Point2I(offsets[size_t(column)], row * (mRowSize + mRowSpacing)),
                       Point2I(widths[size_t(column)], mRowSize));
      }
}

// ---- Dynamic cells -----------------------------------------------------------------------------

GuiDynamicCtrlArrayControl::GuiDynamicCtrlArrayControl()
{
   mIsContainer = true;
}

void GuiDynamicCtrlArrayControl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiDynamicCtrlArrayControl A;
   addField("colCount", TypeS32, Offset(mCols, A));
   addField("colSize", TypeS32, Offset(mColSize, A));
   addField("rowSize", TypeS32, Offset(mRowSize, A));
   addField("rowSpacing", TypeS32, Offset(mRowSpacing, A));
   addField("colSpacing", TypeS32, Offset(mColSpacing, A));
}

void GuiDynamicCtrlArrayControl::inspectPostApply()
{
   resize(getPosition(), getExtent());
   Parent::inspectPostApply();
}

void GuiDynamicCtrlArrayControl::addObject(SimObject* object)
{
   SimObjectPin pin(this);
   Parent::addObject(object);
   updateChildControls();
}

void GuiDynamicCtrlArrayControl::childResized(GuiControl* child)
{
   // A child that changes its own size is put back to the cell size.
   updateChildControls();
}

void GuiDynamicCtrlArrayControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   if (size() == 0)
   {
      Parent::resize(newPosition, newExtent);
      return;
   }
   // Asked for before and after the bounds change, so that both the old and the new area are
   // redrawn.
   setUpdate();
   mBounds.point = newPosition;
   // The height set here is provisional, as updateChildControls replaces it with that of the rows.
   mBounds.extent.set(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
   updateChildControls();
}

void GuiDynamicCtrlArrayControl::updateChildControls()
{
   // Resizing a child below can report back through childResized; without this test the layout
   // would call itself again.
   if (mResizing)
      return;
   mResizing = true;
   SimObjectPin pin(this);
   // A colSize of 0 or less fits one cell a row (it once divided by zero).
   mCols = mColSize > 0 ? std::max(1, mBounds.extent.x / mColSize) : 1;
   // Counts visible controls, not members, so a hidden child takes no cell and those after it move
   // up.
   S32 n = 0;
   S32 lastRow = 0;
   for (U32 k = 0; k < size(); k++)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(k)));
      if (!child || !child->isVisible())
         continue;
      lastRow = n / mCols;
      child->resize(Point2I((n % mCols) * (mColSize + mColSpacing), lastRow * (mRowSize + mRowSpacing)),
                    Point2I(mColSize, mRowSize));
      n++;
   }
   // With a width of 200 and the default 64 x 64 cells there are 3 columns; 7 visible children end
   // in row 2, giving a height of 192. With none visible the height is still one row.
   mBounds.extent.y = (mRowSpacing + mRowSize) * (lastRow + 1);
   mResizing = false;
}
