// guiArrayCtrl.h -- the cell grid: equal cells with optional header strips, one selected cell, the cell under the mouse and key navigation.
#pragma once

#include "gui/core/guiControl.h"

/// A grid of columns x rows cells of cellSize, after a row-header strip of
/// headerDim.x at the left and a column-header strip of headerDim.y at the
/// top.  Cell (c, r) lies at (headerDim.x + c * cellSize.x, headerDim.y +
/// r * cellSize.y) in the control.  At most one cell is selected; (-1, -1)
/// means none.  Usually the child of a GuiScrollCtrl, which keeps the
/// selection in view and the header strips at its top and left.
///
/// Base of the text list, the tree view and the console's log view, which
/// override the drawing slots and what a selection means.
class GuiArrayCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiArrayCtrl);
   GuiArrayCtrl();
   ~GuiArrayCtrl() override;

   /// Default: script "onSelect" (column, row), then the command.
   virtual void onCellSelected(Point2I cell);
   virtual void onCellHighlighted(Point2I cell) {}
   /// Sizes the control to its cells and header strips.
   virtual void setSize(Point2I newSize);
   virtual void onRenderColumnHeaders(Point2I offset, Point2I parentOffset, Point2I headerDim);
   virtual void onRenderRowHeader(Point2I offset, Point2I parentOffset, Point2I headerDim, Point2I cell);
   virtual void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver);

   Point2I getSelectedCell() const { return mSelectedCell; }
   Point2I getMouseOverCell() const { return mMouseOverCell; }
   Point2I getSize() const { return mSize; }
   Point2I getCellSize() const { return mCellSize; }
   void setCellSize(Point2I cellSize) { mCellSize = cellSize; }
   void setHeaderDim(Point2I headerDim) { mHeaderDim = headerDim; }
   /// A cell outside the grid clears the selection and answers false;
   /// otherwise selects it, scrolls it into view and calls `onCellSelected`.
   bool setSelectedCell(Point2I cell);
   void selectCell(Point2I cell) { setSelectedCell(cell); }
   /// Asks a GuiScrollCtrl parent to show the cell (header strips not
   /// included); nothing for negative coordinates.
   void scrollCellVisible(Point2I cell);
   void scrollSelectionVisible() { scrollCellVisible(mSelectedCell); }
   /// The cell under a point in canvas coordinates; -1 for a coordinate in
   /// the header strips (the result may lie outside the grid).
   Point2I cellAt(const Point2I& canvasPoint) const;
   bool isInGrid(Point2I cell) const;

   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override { onMouseMove(event); }
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   /// Page up and down, end, home and the arrows move the selection.
   bool onKeyDown(const GuiEvent& event) override;

protected:
   /// Selection moved by (dx, dy), limited to the grid; (0, 0) when none.
   void moveSelection(S32 dx, S32 dy);
   void markCellDirty(Point2I cell);
   bool isLive() const { return mActive && mAwake && mVisible; }

   Point2I mHeaderDim;
   Point2I mSize;
   Point2I mCellSize;
   Point2I mSelectedCell;
   Point2I mMouseOverCell;
   Resource<GFont> mFont;
};
