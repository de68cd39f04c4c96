// guiFrameSetCtrl.h -- a grid of cells separated by movable dividers; children fill the cells row by row.
#pragma once

#include "core/vector.h"
#include "gui/core/guiControl.h"

#include <memory>
#include <vector>

/// Column i's cell spans x from columns[i] to columns[i+1] - borderWidth
/// (to the width for the last column); its divider (i >= 1) is the band
/// [columns[i] - borderWidth, columns[i]).  Rows alike.  Children beyond
/// the grid are moved out of sight.  Without autoBalance every resize
/// divides the extent equally.
class GuiFrameSetCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum FrameState
   {
      FrameStateOn = 0,
      FrameStateOff = 1,
      FrameStateAuto = 2,
   };
   enum Region
   {
      VERTICAL_DIVIDER = 0,
      HORIZONTAL_DIVIDER = 1,
      DIVIDER_INTERSECTION = 2,
      NONE = 3,
   };

   struct FrameDetail
   {
      S32 mBorderWidth = 4;
      ColorI mBorderColor;
      S32 mBorderEnable = FrameStateAuto;
      S32 mBorderMovable = FrameStateAuto;
      Point2I mMinExtent;
   };

   DECLARE_CONOBJECT(GuiFrameSetCtrl);
   GuiFrameSetCtrl();
   static void initPersistFields();

   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   void updateCursorShape(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;

   void computeSizes(bool balance = false);
   /// point in this control's coordinates.
   Region findHitRegion(const Point2I& point) const;
   /// The child control at index and its frame record; false when there is none.
   bool findFrameContents(S32 index, GuiControl** child, FrameDetail** detail);

   Vector<S32> mColumnOffsets;
   Vector<S32> mRowOffsets;
   FrameDetail mFramesetDetails;
   bool mAutoBalance = false;
   S32 mFudgeFactor = 0;

private:
   /// Records the grabbed dividers and the cursor's distance from them.
   Region recordHitRegion(const Point2I& point);
   void endDrag();
   /// True when a cell of the pair (columns or rows) next to divider index is unmovable.
   bool pairLocked(bool columns, S32 index);
   void dragDivider(Vector<S32>& offsets, S32 index, S32 cursor, S32 distance, S32 extent, bool columns);
   S32 cellMinimum(bool columns, S32 cellIndex);

   std::vector<std::unique_ptr<FrameDetail>> mFrameDetails;   ///< null for a child that is no control
   Region mCurHitRegion = NONE;
   Point2I mLocOnDivider;
   S32 mCurVerticalHit = -1;
   S32 mCurHorizontalHit = -1;
};
