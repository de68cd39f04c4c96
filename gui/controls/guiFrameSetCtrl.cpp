// guiFrameSetCtrl.cpp -- the frame set: the grid, divider drags and drawing.
#include "gui/controls/guiFrameSetCtrl.h"

#include "console/console.h"
#include "gui/controls/guiControlParts.h"
#include "console/objects/consoleTypes.h"
#include "dgl/dgl.h"

#include <algorithm>

// Lays children out in a grid of columns and rows whose dividers can be dragged. Two offset lists
// say where each column and row starts, and computeSizes turns them into child bounds, filling the
// cells row by row in child order. Waking, resizing, dragging and adding to an awake control all
// end in that call. A record list runs parallel to the child list with minimum sizes and lock
// states, so the two must change together. A press stores the divider hit, drags move its offset
// between its neighbours, and the release clears it.
IMPLEMENT_CONOBJECT(GuiFrameSetCtrl);

namespace
{
   const EnumTable::Enums gBorderStateEnums[] = {
      {GuiFrameSetCtrl::FrameStateOn, "alwaysOn"},
      {GuiFrameSetCtrl::FrameStateOff, "alwaysOff"},
      {GuiFrameSetCtrl::FrameStateAuto, "dynamic"},
   };
   const EnumTable gBorderStateTable(3, gBorderStateEnums);

   /// The divider of offsets (index 1 up) whose band [offset - width, offset) holds value; -1 for none.
   S32 dividerAt(const Vector<S32>& offsets, S32 width, S32 value)
   {
      // Index 0 is skipped because the first cell starts at the control's edge with no divider
      // before it. With offsets 0 and 100 and width 4, values 96 to 99 hit divider 1, while 100
      // already lies in the second cell.
      for (U32 i = 1; i < offsets.size(); i++)
         if (value >= offsets[i] - width && value < offsets[i])
            return S32(i);
      return -1;
   }
}

GuiFrameSetCtrl::GuiFrameSetCtrl()
{
   mIsContainer = true;
   // One offset of 0 in each list makes a new frame set a single cell that covers the whole
   // control.
   mColumnOffsets.pushBack(0);
   mRowOffsets.pushBack(0);
   mFramesetDetails.mMinExtent.set(64, 64);
}

void GuiFrameSetCtrl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiFrameSetCtrl F;
   addField("columns", TypeS32Vector, Offset(mColumnOffsets, F));
   addField("rows", TypeS32Vector, Offset(mRowOffsets, F));
   addField("borderWidth", TypeS32, Offset(mFramesetDetails.mBorderWidth, F));
   addField("borderColor", TypeColorI, Offset(mFramesetDetails.mBorderColor, F));
   addField("borderEnable", TypeEnum, Offset(mFramesetDetails.mBorderEnable, F), 1, &gBorderStateTable);
   addField("borderMovable", TypeEnum, Offset(mFramesetDetails.mBorderMovable, F), 1, &gBorderStateTable);
   addField("autoBalance", TypeBool, Offset(mAutoBalance, F));
   addField("fudgeFactor", TypeS32, Offset(mFudgeFactor, F));
}

// ---- Children and their records ----------------------------------------------------------------

void GuiFrameSetCtrl::addObject(SimObject* object)
{
   SimObjectPin pin(this);
   const U32 before = size();
   Parent::addObject(object);
   // An unchanged size means the parent did not take the object, so no record may be added for it.
   if (size() == before)
      return;
   std::unique_ptr<FrameDetail> detail;
   if (GuiControl* child = dynamic_cast<GuiControl*>(object))
   {
      detail = std::make_unique<FrameDetail>();
      detail->mMinExtent = child->getMinExtent();
   }
   // An object that is not a control gets a null record, which keeps the indexes of both lists in
   // step.
   mFrameDetails.push_back(std::move(detail));
   if (mAwake)
      computeSizes();
}

void GuiFrameSetCtrl::removeObject(SimObject* object)
{
   // The record has to go before the child does, while the child's index can still be found.
   for (U32 i = 0; i < size() && i < mFrameDetails.size(); i++)
      if (objectAt(S32(i)) == object)
      {
         mFrameDetails.erase(mFrameDetails.begin() + std::ptrdiff_t(i));
         break;
      }
   Parent::removeObject(object);
}

bool GuiFrameSetCtrl::findFrameContents(S32 index, GuiControl** child, FrameDetail** detail)
{
   // The output pointers are set only when the result is true, so callers must not read them after
   // false.
   if (index < 0 || index >= S32(size()) || index >= S32(mFrameDetails.size()))
      return false;
   GuiControl* control = dynamic_cast<GuiControl*>(objectAt(index));
   if (!control || !mFrameDetails[size_t(index)])
      return false;
   *child = control;
   *detail = mFrameDetails[size_t(index)].get();
   return true;
}

bool GuiFrameSetCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   computeSizes();
   return true;
}

// ---- Layout ------------------------------------------------------------------------------------

void GuiFrameSetCtrl::computeSizes(bool balance)
{
   const S32 columns = S32(mColumnOffsets.size());
   const S32 rows = S32(mRowOffsets.size());
   const S32 b = mFramesetDetails.mBorderWidth;
   const S32 W = mBounds.extent.x;
   const S32 H = mBounds.extent.y;

   // The minimum sizes are enforced only when there is exactly one record per cell; a partly
   // filled or overfull grid keeps its offsets as they are.
   if (!balance && columns > 0 && rows > 0 && mFrameDetails.size() == size_t(columns * rows))
   {
      auto minOf = [&](size_t record, bool width) {
         const FrameDetail* d = mFrameDetails[record].get();
         return d ? (width ? d->mMinExtent.x : d->mMinExtent.y) : 0;
      };
      S32 i = columns - 1;
      // Works from the far edge inwards, moving an offset back by what its cell lacks. With W 300,
      // offsets 0, 100, 250 and minimums of 64, the last cell lacks 14 and moves to 236; the
      // middle one then has room to spare, so the loop stops.
      S32 over = minOf(size_t(i), true) + mColumnOffsets[U32(i)] - W;
      while (over > 0 && i >= 0)
      {
         mColumnOffsets[U32(i)] -= over;
         if (--i < 0)
            break;
         over = minOf(size_t(i), true) + mColumnOffsets[U32(i)] - mColumnOffsets[U32(i + 1)];
      }
      S32 j = rows - 1;
      // Rows are measured by the child in their first column, just as columns are by the first
      // row.
      over = minOf(size_t(j * columns), false) + mRowOffsets[U32(j)] - H;
      while (over > 0 && j >= 0)
      {
         mRowOffsets[U32(j)] -= over;
         if (--j < 0)
            break;
         over = minOf(size_t(j * columns), false) + mRowOffsets[U32(j)] - mRowOffsets[U32(j + 1)];
      }
   }
   else if (balance && columns > 0 && rows > 0)
   {
      // The dividers' width is taken off before sharing: 304 wide with three columns and b 4 gives
      // 98.67 each, so the offsets become 0, 102 and 205.
      const F32 columnWidth = F32(W - b * (columns - 1)) / F32(columns);
      const F32 rowHeight = F32(H - b * (rows - 1)) / F32(rows);
      for (S32 i = 0; i < columns; i++)
         mColumnOffsets[U32(i)] = S32((F32(b) + columnWidth) * F32(i));
      for (S32 j = 0; j < rows; j++)
         mRowOffsets[U32(j)] = S32((F32(b) + rowHeight) * F32(j));
   }

   SimObjectPin pin(this);
   S32 column = 0, row = 0;
   for (U32 k = 0; k < size(); k++)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(k)));
      // An object that is not a control is passed over and uses up no cell.
      if (!child)
         continue;
      if (columns == 0 || row >= rows)
      {
         // No cell for it (or no grid at all): out of sight.
         child->resize(Point2I(W, H), Point2I(64, 64));
         continue;
      }
      const S32 x = mColumnOffsets[U32(column)];
      const S32 y = mRowOffsets[U32(row)];
      // A cell ends b before the next offset, which leaves the divider's band free; the last one
      // runs to the edge. Offsets 0 and 100 with b 4 and W 200 give widths of 96 and 100.
      const S32 right = column + 1 < columns ? mColumnOffsets[U32(column + 1)] - b : W;
      const S32 bottom = row + 1 < rows ? mRowOffsets[U32(row + 1)] - b : H;
      child->resize(Point2I(x, y), Point2I(right - x, bottom - y));
      if (++column >= columns)
      {
         column = 0;
         row++;
      }
   }
}

void GuiFrameSetCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   if (mAutoBalance)
   {
      // The scale needs the old extent, so this must come before the parent's resize replaces it.
      // Growing from 200 to 300 moves a divider from 100 to 150; an old extent of 0 leaves the
      // offsets alone.
      const Point2I old = mBounds.extent;
      const F32 sx = old.x > 0 ? F32(newExtent.x) / F32(old.x) : 1.0f;
      const F32 sy = old.y > 0 ? F32(newExtent.y) / F32(old.y) : 1.0f;
      for (U32 i = 1; i < mColumnOffsets.size(); i++)
         mColumnOffsets[i] = S32(F32(mColumnOffsets[i]) * sx);
      for (U32 j = 1; j < mRowOffsets.size(); j++)
         mRowOffsets[j] = S32(F32(mRowOffsets[j]) * sy);
   }
   Parent::resize(newPosition, newExtent);
   // With mAutoBalance set, the scaled offsets are kept apart from minimum sizes. With it clear,
   // all columns and rows get equal shares, which replaces dragged positions.
   computeSizes(!mAutoBalance);
}

// ---- Hits and drags ----------------------------------------------------------------------------

GuiFrameSetCtrl::Region GuiFrameSetCtrl::findHitRegion(const Point2I& point) const
{
   // Changes no drag state, so the cursor update can call it at any moment, even during a drag.
   const S32 b = mFramesetDetails.mBorderWidth;
   const bool vertical = dividerAt(mColumnOffsets, b, point.x) >= 0;
   const bool horizontal = dividerAt(mRowOffsets, b, point.y) >= 0;
   if (vertical && horizontal)
      return DIVIDER_INTERSECTION;
   return vertical ? VERTICAL_DIVIDER : horizontal ? HORIZONTAL_DIVIDER : NONE;
}

GuiFrameSetCtrl::Region GuiFrameSetCtrl::recordHitRegion(const Point2I& point)
{
   const S32 b = mFramesetDetails.mBorderWidth;
   mCurVerticalHit = dividerAt(mColumnOffsets, b, point.x);
   mCurHorizontalHit = dividerAt(mRowOffsets, b, point.y);
   // The band lies before the offset, so this distance is negative: a press at 97 on a divider at
   // 100 stores -3. Moving the cursor to 120 then puts the divider at 123, with no jump at the
   // start.
   if (mCurVerticalHit >= 0)
      mLocOnDivider.x = point.x - mColumnOffsets[U32(mCurVerticalHit)];
   if (mCurHorizontalHit >= 0)
      mLocOnDivider.y = point.y - mRowOffsets[U32(mCurHorizontalHit)];
   mCurHitRegion = findHitRegion(point);
   return mCurHitRegion;
}

void GuiFrameSetCtrl::endDrag()
{
   // With both indexes at -1, further drag events return at once even if the button is still held.
   mCurVerticalHit = -1;
   mCurHorizontalHit = -1;
   mCurHitRegion = NONE;
   unlockMouse();
   setUpdate();
}

void GuiFrameSetCtrl::onMouseDown(const GuiEvent& event)
{
   if (mFramesetDetails.mBorderEnable == FrameStateOff || mFramesetDetails.mBorderMovable == FrameStateOff)
      return;
   if (recordHitRegion(globalToLocal(event.mousePoint)) == NONE)
      return;
   lockMouse();
   setFirstResponder();
   setUpdate();
}

void GuiFrameSetCtrl::onMouseUp(const GuiEvent& event)
{
   // The lock was taken only for a press on a divider, so other releases must leave it alone.
   if (mCurHitRegion != NONE)
      endDrag();
}

bool GuiFrameSetCtrl::pairLocked(bool columns, S32 index)
{
   const S32 ncols = S32(mColumnOffsets.size());
   const S32 nrows = S32(mRowOffsets.size());
   for (S32 k = 0; k < S32(size()); k++)
   {
      GuiControl* child;
      FrameDetail* detail;
      // The column count is tested first because the cell number below divides by it.
      if (ncols == 0 || !findFrameContents(k, &child, &detail) || detail->mBorderMovable != FrameStateOff)
         continue;
      // With three columns, child 5 sits in column 2 and row 1.
      const S32 cell = columns ? k % ncols : k / ncols;
      if (!columns && cell >= nrows)
         continue;
      // Divider 1 lies between cells 0 and 1, so a lock on either side holds it.
      if (cell == index - 1 || cell == index)
         return true;
   }
   return false;
}

S32 GuiFrameSetCtrl::cellMinimum(bool columns, S32 cellIndex)
{
   // The first row (columns) or first column (rows) holds the cell's record.
   const S32 ncols = S32(mColumnOffsets.size());
   // With three columns, row 2 is measured by record 6.
   const S32 record = columns ? cellIndex : cellIndex * ncols;
   GuiControl* child;
   FrameDetail* detail;
   // A cell without a control sets no minimum.
   if (!findFrameContents(record, &child, &detail))
      return 0;
   return columns ? detail->mMinExtent.x : detail->mMinExtent.y;
}

void GuiFrameSetCtrl::dragDivider(Vector<S32>& offsets, S32 index, S32 cursor, S32 distance, S32 extent, bool columns)
{
   const S32 b = mFramesetDetails.mBorderWidth;
   const S32 count = S32(offsets.size());
   if (index < 1 || index >= count)
      return;
   // The limits leave both neighbouring cells their minimum. With offsets 0, 100, 200, b 4 and
   // minimums of 64, divider 1 may move from 68 to 132: at 68 the first cell is 64 wide, at 132
   // the second is.
   S32 low = index == 1 ? b : offsets[U32(index - 1)] + b;
   S32 high = index == count - 1 ? extent : offsets[U32(index + 1)] - b;
   low += cellMinimum(columns, index - 1);
   high -= cellMinimum(columns, index);
   S32 value = cursor - distance;
   value = std::max(value, low);
   // Applied after the lower limit, so the upper one wins when there is not enough room for both
   // minimums.
   value = std::min(value, high);
   offsets[U32(index)] = value;
}

void GuiFrameSetCtrl::onMouseDragged(const GuiEvent& event)
{
   if (mCurVerticalHit < 0 && mCurHorizontalHit < 0)
      return;
   const bool columnLocked = mCurVerticalHit >= 0 && pairLocked(true, mCurVerticalHit);
   const bool rowLocked = mCurHorizontalHit >= 0 && pairLocked(false, mCurHorizontalHit);
   if (mCurVerticalHit >= 0 && mCurHorizontalHit >= 0)
   {
      // At a crossing, one locked direction is dropped for the rest of the drag while the other
      // still moves; the drag ends only when both are locked.
      if (columnLocked && rowLocked)
      {
         endDrag();
         return;
      }
      if (columnLocked)
         mCurVerticalHit = -1;
      if (rowLocked)
         mCurHorizontalHit = -1;
   }
   else if (columnLocked || rowLocked)
   {
      endDrag();
      return;
   }
   const Point2I local = globalToLocal(event.mousePoint);
   if (mCurVerticalHit >= 0)
      dragDivider(mColumnOffsets, mCurVerticalHit, local.x, mLocOnDivider.x, mBounds.extent.x, true);
   if (mCurHorizontalHit >= 0)
      dragDivider(mRowOffsets, mCurHorizontalHit, local.y, mLocOnDivider.y, mBounds.extent.y, false);
   // Both directions are moved first, so a diagonal drag needs just one layout pass.
   computeSizes();
}

void GuiFrameSetCtrl::updateCursorShape(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent)
{
   // Away from the dividers this stays -1, which takes the pushed shape off again.
   S32 shape = -1;
   switch (findHitRegion(globalToLocal(lastEvent.mousePoint)))
   {
      case VERTICAL_DIVIDER: shape = CursorResizeHoriz; break;
      case HORIZONTAL_DIVIDER: shape = CursorResizeVert; break;
      case DIVIDER_INTERSECTION: shape = CursorMove; break;
      default: break;
   }
   guiSetPushedCursorShape(shape);
}

// ---- Drawing -----------------------------------------------------------------------------------

void GuiFrameSetCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   const RectI r(offset, mBounds.extent);
   if (profile && profile->mOpaque)
      dglDrawRectFill(r, profile->mFillColor);
   if (mFramesetDetails.mBorderEnable != FrameStateOff)
   {
      const S32 b = mFramesetDetails.mBorderWidth;
      const ColorI& colour = mFramesetDetails.mBorderColor;
      // Each bar fills the b pixels before its offset, the same band the hit test uses.
      // mFudgeFactor shortens it at both ends: height 200 and factor 5 give a bar 190 long.
      for (U32 i = 1; i < mColumnOffsets.size(); i++)
         dglDrawRectFill(RectI(offset.x + mColumnOffsets[i] - b, offset.y + mFudgeFactor, b,
                               mBounds.extent.y - 2 * mFudgeFactor),
                         colour);
      for (U32 j = 1; j < mRowOffsets.size(); j++)
         dglDrawRectFill(RectI(offset.x + mFudgeFactor, offset.y + mRowOffsets[j] - b,
                               mBounds.extent.x - 2 * mFudgeFactor, b),
                         colour);
   }
   if (profile && profile->mBorder)
      dglDrawRect(r, profile->mBorderColor);
   renderChildren(offset, updateRect);
}
