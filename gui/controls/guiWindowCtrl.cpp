// guiWindowCtrl.cpp -- the window control: dragging, resizing, the three buttons, focus and the frame.
#include "gui/controls/guiWindowCtrl.h"

#include "console/console.h"
#include "gui/controls/guiControlParts.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "bindings/math/mathTypes.h"
#include "dgl/dgl.h"
#include "gui/controls/guiTabPageCtrl.h"
#include "gui/core/guiCanvas.h"
#include "platform/inputCodes.h"

#include <algorithm>

// Runs a framed window as a small state machine driven by the mouse. A press records which button,
// move or edge resize has begun, drags work from the bounds saved at that press, and the release
// clears the state and carries out a button's action. Maximising and minimising share one saved
// set of normal bounds, which either one restores. Waking must come before layout and drawing,
// because the title height, the edge strips and the button places are derived from the profile's
// bitmap pieces.
IMPLEMENT_CONOBJECT(GuiWindowCtrl);

namespace
{
   /// Position along one axis that keeps an extent inside the parent, at least 0.
   S32 clampInside(S32 pos, S32 extent, S32 parentExtent) { return std::max(0, std::min(pos, parentExtent - extent)); }

   /// The sibling windows under parent, in child order.
   template <class F> void forSiblingWindows(GuiControl* parent, F f)
   {
      // The window that asks is visited too. The loop goes by index, so f must not reorder or
      // remove children; onKeyDown therefore selects its window only after the loop.
      for (U32 i = 0; i < parent->size(); i++)
         if (GuiWindowCtrl* window = dynamic_cast<GuiWindowCtrl*>(parent->objectAt(S32(i))))
            f(window);
   }
}

GuiWindowCtrl::GuiWindowCtrl()
{
   mBounds.extent.set(100, 200);
   mActive = true;
   mIsContainer = true;
   mMinSize.set(50, 50);
   mCloseCommand = StringTable::insert("");
   // These places hold until positionButtons first runs on an awake window. They follow the same
   // spacing: 16 pixels of button and a gap of 2, so 80, 62, 44.
   mCloseButton.set(80, 2, 16, 16);
   mMaximizeButton.set(62, 2, 16, 16);
   mMinimizeButton.set(44, 2, 16, 16);
}

GuiWindowCtrl::~GuiWindowCtrl()
{
   mTextureHandle.release();
}

void GuiWindowCtrl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiWindowCtrl W;
   addField("resizeWidth", TypeBool, Offset(mResizeWidth, W));
   addField("resizeHeight", TypeBool, Offset(mResizeHeight, W));
   addField("canMove", TypeBool, Offset(mCanMove, W));
   addField("canClose", TypeBool, Offset(mCanClose, W));
   addField("canMinimize", TypeBool, Offset(mCanMinimize, W));
   addField("canMaximize", TypeBool, Offset(mCanMaximize, W));
   addField("minSize", TypePoint2I, Offset(mMinSize, W));
   addField("closeCommand", TypeString, Offset(mCloseCommand, W));
}

// ---- Wake, sleep, layout -----------------------------------------------------------------------

bool GuiWindowCtrl::piece(S32 index, RectI& rect) const
{
   return guiBitmapPiece(mProfile, index, rect);
}

// Checks the profile's pieces before anything is measured from them, then derives the layout and
// the window's place in the Ctrl+Tab order.
bool GuiWindowCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = mProfile;
   mTextureHandle = profile->mTextureHandle;
   const S32 pieces = profile->buildBitmapArray();
   if (pieces < FramePieces)
   {
      Con::errorf("GuiWindowCtrl::onWake() - profile '%s' has %d of the %d bitmap pieces a window needs.",
                  profile->getName() ? profile->getName() : profile->getIdString(), pieces, S32(FramePieces));
      // The failed wake deletes the control, and the deletion puts it to sleep.
      return false;
   }
   RectI close;
   piece(0, close);
   // A close button 16 pixels high gives a title bar of 20 and resize strips of 10 along the right
   // and bottom edges.
   mTitleHeight = close.extent.y + 4;
   mResizeRightWidth = mTitleHeight / 2;
   mResizeBottomHeight = mTitleHeight / 2;
   positionButtons();

   // The index counts the earlier siblings that have a first responder, and stays -1 for a window
   // without one. If the first sibling has one and the second has none, the third window gets 1.
   // It is not recounted when selectWindow changes the child order, so the Ctrl+Tab order holds
   // while windows are raised.
   mTabIndex = -1;
   GuiControl* parent = getParent();
   if (parent && mFirstResponder)
   {
      mTabIndex = 0;
      for (U32 i = 0; i < parent->size() && parent->objectAt(S32(i)) != this; i++)
      {
         GuiWindowCtrl* sibling = dynamic_cast<GuiWindowCtrl*>(parent->objectAt(S32(i)));
         if (sibling && sibling->mFirstResponder)
            mTabIndex++;
      }
   }
   return true;
}

void GuiWindowCtrl::onSleep()
{
   mTextureHandle.release();
   Parent::onSleep();
}

void GuiWindowCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   positionButtons();
}

// Runs on wake and after each resize, as right-hand buttons depend on the width. Left-justified
// titles put the buttons on the right, other alignments put them on the left. With a width of 200,
// a text offset of 5 and 16-pixel buttons, the right-hand places are close 179, maximise 161,
// minimise 143; the left-hand ones are close 5, minimise 23, maximise 41.
void GuiWindowCtrl::positionButtons()
{
   RectI close;
   GuiControlProfile* profile = mProfile;
   if (!mAwake || !profile || !piece(0, close))
      return;
   const S32 w = close.extent.x;
   const S32 h = close.extent.y;
   const S32 y = profile->mTextOffset.y;
   S32 x, step;
   if (profile->mAlignment == GuiControlProfile::LeftJustify)
   {
      x = mBounds.extent.x - profile->mTextOffset.x - w;
      step = -(w + 2);
   }
   else
   {
      x = profile->mTextOffset.x;
      step = w + 2;
   }
   mCloseButton.set(x, y, w, h);
   // Right-aligned buttons read close, maximise, minimise from the right;
   // left-aligned ones close, minimise, maximise from the left.
   const S32 maxStep = step < 0 ? step : 2 * step;
   const S32 minStep = step < 0 ? 2 * step : step;
   mMaximizeButton.set(x + maxStep, y, w, h);
   mMinimizeButton.set(x + minStep, y, w, h);
}

// The slot is written whatever the result, so callers must test the result first. A hidden window
// answers false, which frees its slot for others.
bool GuiWindowCtrl::isMinimized(S32& slot) const
{
   slot = mMinimizeIndex;
   return mMinimized && mVisible;
}

GuiControl* GuiWindowCtrl::findHitControl(const Point2I& point, S32 initialLayer)
{
   // The children still exist but are not drawn while minimised, so the mouse must not reach them
   // either.
   if (mMinimized)
      return this;
   return Parent::findHitControl(point, initialLayer);
}

void GuiWindowCtrl::selectWindow()
{
   // The first responder is read after pushObject, so the window has to outlast that call.
   SimObjectPin pin(this);
   if (GuiControl* parent = getParent())
      parent->pushObject(this);
   setFirstResponderTo(mFirstResponder);
}

// ---- Mouse -------------------------------------------------------------------------------------

void GuiWindowCtrl::onMouseDown(const GuiEvent& event)
{
   SimObjectPin pin(this);
   setUpdate();
   // Drags measure from these two values and not from the previous event, so a drag stopped at a
   // limit follows the pointer again once it comes back.
   mOrigBounds = mBounds;
   mMouseDownPosition = event.mousePoint;
   const Point2I local = globalToLocal(event.mousePoint);
   selectWindow();

   if (local.y < mTitleHeight)
   {
      if (mCanClose && mCloseButton.containsPoint(local))
         mCloseButtonPressed = true;
      else if (mCanMaximize && mMaximizeButton.containsPoint(local))
         mMaximizeButtonPressed = true;
      else if (mCanMinimize && mMinimizeButton.containsPoint(local))
         mMinimizeButtonPressed = true;
      else
      {
         // With canMove off no flag is set here, and the press goes on to the hit test below.
         mMouseMovingWin = mCanMove;
         mMouseResizeWidth = false;
         mMouseResizeHeight = false;
      }
   }
   else
   {
      mMouseMovingWin = false;
      // Both flags may be set at once, for a corner drag. At a width of 200 with a strip of 10,
      // the strip starts at x = 191.
      mMouseResizeWidth = mResizeWidth && local.x > mBounds.extent.x - mResizeRightWidth;
      mMouseResizeHeight = mResizeHeight && local.y > mBounds.extent.y - mResizeBottomHeight;
   }

   if (mCloseButtonPressed || mMaximizeButtonPressed || mMinimizeButtonPressed || mMouseMovingWin ||
       mMouseResizeWidth || mMouseResizeHeight)
   {
      // With the mouse locked, the drag and release events come here even when the pointer leaves
      // the window.
      lockMouse();
      return;
   }
   GuiControl* hit = findHitControl(local);
   // The test against this keeps the window from calling its own handler without end.
   if (hit && hit != this)
      hit->onMouseDown(event);
}

void GuiWindowCtrl::onMouseDragged(const GuiEvent& event)
{
   GuiCanvas* canvas = findCanvas();
   if (!canvas)
      return;
   GuiControl* parent = getParent();
   const Point2I delta = event.mousePoint - mMouseDownPosition;
   Point2I newPosition = mBounds.point;
   Point2I newExtent = mBounds.extent;
   bool changed = false;
   if (mMouseMovingWin && parent)
   {
      const Point2I& room = parent->getExtent();
      // In a parent 640 wide, a window 200 wide stops at x = 440. One wider than the parent is
      // held at 0.
      newPosition.x = clampInside(mOrigBounds.point.x + delta.x, mBounds.extent.x, room.x);
      newPosition.y = clampInside(mOrigBounds.point.y + delta.y, mBounds.extent.y, room.y);
      changed = true;
   }
   else if (mCloseButtonPressed || mMaximizeButtonPressed || mMinimizeButtonPressed)
   {
      // renderButton shows the pressed piece only while the pointer is over the button, so each
      // move needs a redraw.
      setUpdate();
      return;
   }
   else if ((mMouseResizeWidth || mMouseResizeHeight) && parent)
   {
      const Point2I& room = parent->getExtent();
      if (mMouseResizeWidth)
         newExtent.x = std::max(0, std::max(mMinExtent.x, std::min(mOrigBounds.extent.x + delta.x, room.x)));
      if (mMouseResizeHeight)
         newExtent.y = std::max(0, std::max(mMinExtent.y, std::min(mOrigBounds.extent.y + delta.y, room.y)));
      changed = true;
   }
   if (changed)
   {
      // This must come before resize, while mBounds still describes the area the window is about
      // to leave.
      canvas->addUpdateRegion(localToGlobal(Point2I(0, 0)), mBounds.extent);
      resize(newPosition, newExtent);
   }
}

void GuiWindowCtrl::onMouseUp(const GuiEvent& event)
{
   const bool closing = mCloseButtonPressed;
   const bool maximizing = mMaximizeButtonPressed;
   const bool minimizing = mMinimizeButtonPressed;
   // The flags are copied and cleared first, so no press is left over whichever way the function
   // ends, nor while the close command runs.
   mCloseButtonPressed = mMaximizeButtonPressed = mMinimizeButtonPressed = false;
   unlockMouse();
   mMouseMovingWin = mMouseResizeWidth = mMouseResizeHeight = false;
   if (!getParent())
      return;

   const Point2I local = globalToLocal(event.mousePoint);
   // The release must also fall on the button; sliding off it before letting go cancels the
   // action.
   if (closing && mCloseButton.containsPoint(local))
   {
      if (mCloseCommand && mCloseCommand[0])
         Con::evaluate(mCloseCommand, false);
      // The command is script and may delete this window, so no member is used after it.
      return;
   }
   if (maximizing && mMaximizeButton.containsPoint(local))
      maximize();
   else if (minimizing && mMinimizeButton.containsPoint(local))
      minimize();
}

// Needs a parent, which onMouseUp has checked. The saved size returns unchanged, but the position
// is fitted to the parent's present size: x = 500 with a width of 200 becomes 440 in a parent 640
// wide.
void GuiWindowCtrl::restore()
{
   const Point2I& room = getParent()->getExtent();
   Point2I at(clampInside(mStandardBounds.point.x, mStandardBounds.extent.x, room.x),
              clampInside(mStandardBounds.point.y, mStandardBounds.extent.y, room.y));
   resize(at, mStandardBounds.extent);
}

// Works as a toggle. Coming from the minimised state it also gives up the slot, and the next call
// returns to the normal bounds, not to the minimised strip.
void GuiWindowCtrl::maximize()
{
   if (mMaximized)
   {
      restore();
      mMaximized = false;
      return;
   }
   // A minimised window keeps the bounds it saved when it left normal.
   if (!mMinimized)
      mStandardBounds = mBounds;
   mMinimized = false;
   mMinimizeIndex = -1;
   resize(Point2I(0, 0), getParent()->getExtent());
   mMaximized = true;
}

void GuiWindowCtrl::minimize()
{
   if (mMinimized)
   {
      restore();
      mMinimized = false;
      mMinimizeIndex = -1;
      return;
   }
   GuiControl* parent = getParent();
   const Point2I& room = parent->getExtent();
   // A parent narrower than one slot, or too low for the title bar, leaves the window as it is.
   if (room.x < 100 || room.y < mTitleHeight + 3)
      return;
   // A maximised window keeps the bounds it saved when it left normal.
   if (!mMaximized)
      mStandardBounds = mBounds;
   mMaximized = false;

   bool taken[MinimizedSlots] = {};
   for (U32 i = 0; i < parent->size() && i < MinimizedSlots; i++)
   {
      GuiWindowCtrl* sibling = dynamic_cast<GuiWindowCtrl*>(parent->objectAt(S32(i)));
      S32 slot;
      // This window does not count itself, as its own mMinimized is still false here.
      if (sibling && sibling->isMinimized(slot) && slot >= 0 && slot < MinimizedSlots)
         taken[slot] = true;
   }
   S32 slot = 0;
   while (slot < MinimizedSlots && taken[slot])
      slot++;
   // Every slot of a row lies inside the parent: 100 pixels a slot.
   const S32 perRow = std::max(1, room.x / 100);
   // Slots fill from the bottom left, row upon row. In a parent of 640 x 480 with a title height
   // of 20, a row holds 6: slot 0 goes to (2, 456) and slot 7 to (102, 434). The width of 98
   // leaves a gap of 2 between neighbours.
   resize(Point2I((slot % perRow) * 100 + 2, room.y - (mTitleHeight + 2) * (slot / perRow + 1) - 2),
          Point2I(98, mTitleHeight));
   mMinimizeIndex = slot;
   mMinimized = true;
}

void GuiWindowCtrl::updateCursorShape(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   // mBounds is in the parent's coordinates, so the pointer is converted to those and not to the
   // window's own.
   const Point2I point = parent->globalToLocal(lastEvent.mousePoint);
   const RectI right(mBounds.point.x + mBounds.extent.x - mResizeRightWidth, mBounds.point.y, mResizeRightWidth,
                     mBounds.extent.y);
   const RectI bottom(mBounds.point.x, mBounds.point.y + mBounds.extent.y - mResizeBottomHeight, mBounds.extent.x,
                      mResizeBottomHeight);
   const bool inRight = right.containsPoint(point);
   const bool inBottom = bottom.containsPoint(point);
   S32 shape = -1;
   if (inRight && inBottom && mResizeWidth && mResizeHeight)
      shape = CursorResizeDiagonal;
   else if (inBottom && mResizeHeight)
      shape = CursorResizeVert;
   else if (inRight && mResizeWidth)
      shape = CursorResizeHoriz;

   // Called with -1 as well, so that the helper is also told when the pointer is on no resizable
   // edge.
   guiSetPushedCursorShape(shape);
}

// ---- Keys and tab order ------------------------------------------------------------------------

bool GuiWindowCtrl::onKeyDown(const GuiEvent& event)
{
   // Returning true counts the key as handled, so it does not reach the parent class.
   if (!mVisible || !mActive || !mAwake)
      return true;
   GuiControl* parent = getParent();
   if (parent && event.keyCode == KEY_TAB && (event.modifier & SI_CTRL))
   {
      GuiWindowCtrl* next = nullptr;
      GuiWindowCtrl* first = nullptr;
      forSiblingWindows(parent, [&](GuiWindowCtrl* w) {
         // The search goes by index, since child order changes whenever a window is raised. With
         // indices 0, 1 and 2, window 2 finds no 3 and wraps to 0; a window at -1 goes to 0
         // directly.
         if (w->mTabIndex == mTabIndex + 1 && !next)
            next = w;
         if (w->mTabIndex == 0 && !first)
            first = w;
      });
      if (!next && first != this)
         next = first;
      if (next)
      {
         next->selectWindow();
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

GuiControl* GuiWindowCtrl::nextTabStop(GuiControl* curResponder, bool firstCall)
{
   // The last argument is the direction: true for forward here, false in prevTabStop.
   return guiContainedTabStop(this, curResponder, firstCall, true);
}

GuiControl* GuiWindowCtrl::prevTabStop(GuiControl* curResponder, bool firstCall)
{
   return guiContainedTabStop(this, curResponder, firstCall, false);
}

// ---- Drawing -----------------------------------------------------------------------------------

void GuiWindowCtrl::drawPiece(S32 index, Point2I at)
{
   RectI source;
   if (piece(index, source) && !mTextureHandle.isNull())
      dglDrawBitmapRegion(mTextureHandle.getTextureObject(), at, source);
}

void GuiWindowCtrl::drawStretched(S32 index, const RectI& destination, bool trimSides, bool trimEnds)
{
   RectI source;
   // A window smaller than its corner pieces yields a negative destination size, and that piece is
   // then skipped.
   if (!destination.isValidRect() || !piece(index, source) || mTextureHandle.isNull())
      return;
   // Sampled one pixel in, so the stretch does not bleed the neighbouring piece.
   if (trimSides)
   {
      // A source 10 wide at x = 40 is read as 8 wide from x = 41.
      source.point.x += 1;
      source.extent.x -= 2;
   }
   if (trimEnds)
   {
      source.point.y += 1;
      source.extent.y -= 2;
   }
   dglDrawBitmapRegionStretched(mTextureHandle.getTextureObject(), destination, source);
}

void GuiWindowCtrl::renderButton(bool enabled, const RectI& button, S32 pieceIndex, bool pressed, Point2I offset,
                                 Point2I cursor)
{
   if (!enabled)
      return;
   // The pressed picture directly follows the normal one, so piece 3 becomes 4. The cursor must be
   // in window coordinates, like the button rectangles.
   if (pressed && button.containsPoint(cursor))
      pieceIndex++;
   drawPiece(pieceIndex, offset + button.point);
}

void GuiWindowCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile || !profile->getFont() || S32(profile->mBitmapArrayRects.size()) < FramePieces)
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   GuiCanvas* canvas = findCanvas();
   GuiControl* responder = canvas ? canvas->mFirstResponder.get() : nullptr;
   // The active frame shows when the focus is on this window or inside it, or when nothing holds
   // it.
   const bool active = !responder || responder == this || isDescendant(responder);
   // Pieces 12 to 14 are the active left corner, right corner and title strip; 15 to 17 are the
   // same for an inactive window. The edges and the bottom, 18 to 22, serve both.
   const S32 cornerLeft = active ? 12 : 15;
   const S32 cornerRight = cornerLeft + 1;
   const S32 title = cornerLeft + 2;

   RectI pl, pr, pt, edgeL, edgeR, bl, be, br;
   piece(cornerLeft, pl);
   piece(cornerRight, pr);
   piece(title, pt);
   piece(18, edgeL);
   piece(19, edgeR);
   piece(20, bl);
   piece(21, be);
   piece(22, br);
   const Point2I ext = mBounds.extent;

   const RectI inner(offset.x + edgeL.extent.x, offset.y + pt.extent.y, ext.x - edgeL.extent.x - edgeR.extent.x,
                     ext.y - be.extent.y - pt.extent.y);
   if (inner.isValidRect())
      dglDrawRectFill(inner, profile->mFillColor);

   // Clears any colour left by earlier drawing, which would otherwise tint the frame.
   dglClearBitmapModulation();
   drawPiece(cornerLeft, offset);
   drawPiece(cornerRight, Point2I(offset.x + ext.x - pr.extent.x, offset.y));
   drawStretched(title, RectI(offset.x + pl.extent.x, offset.y, ext.x - pl.extent.x - pr.extent.x, pt.extent.y), true,
                 false);
   drawStretched(18, RectI(offset.x, offset.y + pl.extent.y, edgeL.extent.x, ext.y - pl.extent.y - bl.extent.y), false,
                 true);
   drawStretched(19,
                 RectI(offset.x + ext.x - edgeR.extent.x, offset.y + pr.extent.y, edgeR.extent.x,
                       ext.y - pr.extent.y - br.extent.y),
                 false, true);
   drawPiece(20, Point2I(offset.x, offset.y + ext.y - bl.extent.y));
   drawPiece(22, Point2I(offset.x + ext.x - br.extent.x, offset.y + ext.y - br.extent.y));
   drawStretched(21,
                 RectI(offset.x + bl.extent.x, offset.y + ext.y - be.extent.y, ext.x - bl.extent.x - br.extent.x,
                       be.extent.y),
                 true, false);

   GFont* font = mFont ? mFont.getPointer() : profile->getFont();
   const S32 textWidth = S32(font->measureText(mText));
   S32 textX = 0;
   // A title wider than the inner area keeps textX at 0, so its beginning stays in view whatever
   // the alignment.
   if (textWidth <= inner.extent.x)
   {
      if (profile->mAlignment == GuiControlProfile::RightJustify)
         textX = inner.extent.x - textWidth;
      else if (profile->mAlignment == GuiControlProfile::CenterJustify)
         textX = (inner.extent.x - textWidth) / 2;
   }
   dglSetBitmapModulation(profile->fontColor().toColorF());
   dglDrawText(font, offset + Point2I(textX + profile->mTextOffset.x, profile->mTextOffset.y), mText);
   dglClearBitmapModulation();

   // Without a canvas the pointer is put at (-1, -1), outside the places positionButtons normally
   // gives.
   const Point2I cursor = canvas ? globalToLocal(canvas->getCursorPos()) : Point2I(-1, -1);
   renderButton(mCanClose, mCloseButton, 0, mCloseButtonPressed, offset, cursor);
   // Piece 6 stands in for either button while its state is on, when pressing it restores the
   // window.
   renderButton(mCanMaximize, mMaximizeButton, mMaximized ? 6 : 3, mMaximizeButtonPressed, offset, cursor);
   renderButton(mCanMinimize, mMinimizeButton, mMinimized ? 6 : 9, mMinimizeButtonPressed, offset, cursor);

   if (!mMinimized)
      renderChildren(offset, updateRect);
}
