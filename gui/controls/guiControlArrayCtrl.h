// guiControlArrayCtrl.h -- containers that arrange their children in a grid of equal rows.
#pragma once

#include "core/vector.h"
#include "gui/core/guiControl.h"

/// Fixed columns with given widths (-1: the rest of the width); child k
/// goes to column k mod colCount, row k / colCount.  colCount <= 0 turns
/// the layout off.  Columns past the end of colSizes, or after a -1
/// column, are 0 wide at the right edge of the last laid-out column.
class GuiControlArrayControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiControlArrayControl);
   GuiControlArrayControl();
   static void initPersistFields();

   void inspectPostApply() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;

   S32 mCols = 0;
   Vector<S32> mColumnSizes;
   S32 mRowSize = 30;
   S32 mRowSpacing = 2;
   S32 mColSpacing = 0;
};

/// As many colSize-wide cells across as the width allows (at least one);
/// visible children fill them in order and the control's height follows
/// the rows used.  Invisible children keep their places.
class GuiDynamicCtrlArrayControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiDynamicCtrlArrayControl);
   GuiDynamicCtrlArrayControl();
   static void initPersistFields();

   void inspectPostApply() override;
   void addObject(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;

   void updateChildControls();

   S32 mCols = 0;
   S32 mColSize = 64;
   S32 mRowSize = 64;
   S32 mRowSpacing = 0;
   S32 mColSpacing = 0;

private:
   bool mResizing = false;
};
