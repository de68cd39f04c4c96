// guiCanvas.cpp -- the canvas: content and dialog layers, window-sized children, dirty regions and the per-frame render.
#include "gui/core/guiCanvas.h"

#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/dglRenderState.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"

// Manages the canvas's children as a stack, with the content at the bottom and dialogs sorted
// above it by layer, and draws that stack each frame. Changing the stack moves controls between
// the canvas and the GUI group, then resets the dirty regions, rebuilds the accelerators and
// refreshes the control under the mouse. Controls can run code of their own while they are added,
// pushed or popped, so membership is checked again after such calls. renderFrame sizes the
// children, runs their pre-render pass, and then draws children, tooltip and cursor in that order.
GuiCanvas* Canvas = nullptr;

IMPLEMENT_CONOBJECT(GuiCanvas);

GuiCanvas::GuiCanvas()
{
   mBounds.set(0, 0, 640, 480);
   mAwake = true;
   mDoubleClickWidth = Platform::doubleClickWidth();
   mDoubleClickHeight = Platform::doubleClickHeight();
   mDoubleClickTime = Platform::doubleClickInterval();
   mHoverControlStart = Platform::systemMilliseconds();
   mHoverPosition = getCursorPos();
}

GuiCanvas::~GuiCanvas()
{
   if (Canvas == this)
      Canvas = nullptr;
   mAcceleratorMap.clear();
   mMouseControl = nullptr;
   mMouseCapturedControl = nullptr;
}

// ---- Content and dialog layers --------------------------------------------------------------------

void GuiCanvas::rebuildAccelerators(bool stopAtModal)
{
   // The mode is stored so that refreshAccelerators can repeat it. With content, a modal dialog A
   // and a non-modal dialog B on top, true registers B and then A and stops there, while false
   // registers B alone.
   mAcceleratorsStopAtModal = stopAtModal;
   mAcceleratorMap.clear();
   for (S32 i = S32(size()) - 1; i >= 0; i--)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(i));
      if (!child)
         continue;
      child->registerAccelerators();
      GuiControlProfile* profile = child->getProfile();
      if (!stopAtModal || (profile && profile->mModal))
         break;
   }
}

void GuiCanvas::setContent(GuiControl* control)
{
   if (!control || (size() > 0 && objectAt(0) == control))
      return;
   SimObjectPin pin(control);

   // Every layer-0 child other than the new content goes back to "GuiGroup".
   Vector<GuiControl*> oldContent;
   // The old children are collected first because removing them inside this loop would shift the
   // indexes it walks.
   for (U32 i = 0; i < size(); i++)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i)));
      if (child && child != control && child->mLayer == 0)
         oldContent.pushBack(child);
   }
   for (GuiControl* child : oldContent)
   {
      SimObjectPin childPin(child);
      // Removing an earlier child may already have taken this one off the canvas; it is then left
      // where it went.
      if (child->getGroup() != this)
         continue;
      removeObject(child);
      if (SimGroup* guiGroup = Sim::getGuiGroup())
         guiGroup->addObject(child);
   }

   if (GuiControl* tabStop = control->firstTabStop())
      tabStop->setFirstResponder();

   if (size() == 0 || objectAt(0) != control)
   {
      addObject(control);
      if (control->isDeleted() || control->getGroup() != this)
         return;
      // Moves the new content below any dialogs that stayed on the canvas, since getContent takes
      // child 0 to be the content.
      if (size() >= 2)
         reorderChild(control, objectAt(0));
   }

   resetUpdateRegions();
   rebuildAccelerators(true);
   refreshMouseOver();
   maintainSizing();
}

GuiControl* GuiCanvas::getContent()
{
   return size() > 0 ? dynamic_cast<GuiControl*>(objectAt(0)) : nullptr;
}

void GuiCanvas::pushDialog(GuiControl* control, S32 layer)
{
   if (!control)
      return;
   SimObjectPin pin(control);
   // Must come before addObject and the tab stop below, as both can move the focus that is to be
   // recorded.
   rememberFocus(control);
   control->mLayer = layer;
   addObject(control);
   // Adding to an awake canvas wakes the dialog, which may delete it or move it elsewhere. The
   // same check follows onDialogPush for the same reason.
   if (control->isDeleted() || control->getGroup() != this)
      return;

   // The dialog goes just below the first child of a higher layer, and so above those of its own
   // layer. Pushing layer 5 onto layers 0, 5, 10 gives 0, 5, new 5, 10.
   for (U32 i = 0; i < size(); i++)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i)));
      if (child && child->mLayer > layer)
      {
         reorderChild(control, child);
         break;
      }
   }

   control->onDialogPush();
   if (control->isDeleted() || control->getGroup() != this)
      return;
   if (GuiControl* tabStop = control->firstTabStop())
      tabStop->setFirstResponder();

   resetUpdateRegions();
   rebuildAccelerators(false);
   refreshMouseOver();

   GuiControlProfile* profile = control->getProfile();
   if (profile && profile->mModal)
      Platform::pushCursorShape(0);
}

void GuiCanvas::popDialog(GuiControl* control)
{
   if (size() == 0)
      return;
   if (control)
   {
      GuiControlProfile* profile = control->getProfile();
      if (profile && profile->mModal)
         Platform::popCursorShape();
      if (!isMember(control))
         return;
   }
   else
   {
      control = dynamic_cast<GuiControl*>(last());
      if (!control)
         return;
   }

   SimObjectPin pin(control);
   // Read before onDialogPop and the removal, since either can change which child is last.
   const bool wasTop = last() == control;
   SimObjectPtr<GuiControl> focus;
   // takeRememberedFocus has to stand on the left of the &&: the record must be erased even when
   // the dialog was not on top and its focus will not be used.
   const bool remembered = takeRememberedFocus(control, focus) && wasTop;
   control->onDialogPop();
   // onDialogPop may already have moved the dialog to another group, in which case it is not moved
   // again.
   if (control->getGroup() == this)
   {
      removeObject(control);
      if (SimGroup* guiGroup = Sim::getGuiGroup())
         guiGroup->addObject(control);
   }
   restoreFocusAfterPop(remembered, focus);

   resetUpdateRegions();
   rebuildAccelerators(false);
   refreshMouseOver();
}

void GuiCanvas::rememberFocus(GuiControl* dialog)
{
   // Walking backwards lets records of deleted dialogs be erased without skipping an entry.
   for (S32 i = S32(mDialogFocus.size()) - 1; i >= 0; i--)
   {
      const DialogFocus& entry = mDialogFocus[U32(i)];
      if (!entry.dialog)
         mDialogFocus.erase(U32(i));
      else if (entry.dialog.get() == dialog)
         return;   // pushed again while on the canvas: the first record stands
   }
   DialogFocus entry;
   entry.dialog = dialog;
   // May be null, which restoreFocusAfterPop reads as nobody having had the keyboard.
   entry.focus = mFirstResponder.get();
   mDialogFocus.pushBack(entry);
}

bool GuiCanvas::takeRememberedFocus(GuiControl* dialog, SimObjectPtr<GuiControl>& focus)
{
   for (U32 i = 0; i < mDialogFocus.size(); i++)
      if (mDialogFocus[i].dialog.get() == dialog)
      {
         focus = mDialogFocus[i].focus;
         mDialogFocus.erase(i);
         return true;
      }
   return false;
}

void GuiCanvas::restoreFocusAfterPop(bool remembered, GuiControl* focus)
{
   GuiControl* top = size() > 0 ? dynamic_cast<GuiControl*>(last()) : nullptr;
   // A remembered control that has since been deleted also reads as null here, so the focus is
   // cleared in that case too.
   if (size() == 0 || (remembered && !focus))
   {
      // Nobody had the keyboard before the dialog came: nobody has it now
      // (a tab stop the content woke with is no choice of the user's).
      setFirstResponderTo(nullptr);
      return;
   }
   if (remembered && focus->isAwake())
   {
      // Climbs to the direct child of the canvas that holds the control, or to null when it is no
      // longer under the canvas. Focus returns only into the top child, so a control covered by
      // another dialog does not get the keyboard.
      GuiControl* layer = focus;
      while (layer && layer->getParent() != this)
         layer = layer->getParent();
      if (layer && layer == top)
      {
         focus->setFirstResponder();
         return;
      }
   }
   if (top && top->mFirstResponder)
      top->mFirstResponder->setFirstResponder();
}

void GuiCanvas::popLayer(S32 layer)
{
   if (size() == 0)
      return;
   GuiControl* found = nullptr;
   // The search runs from the top, so of several dialogs in the same layer the topmost is popped.
   for (S32 i = S32(size()) - 1; i >= 0; i--)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(i));
      if (!child)
         continue;
      found = child;
      if (child->mLayer == layer)
         break;
   }
   if (found)
      popDialog(found);
}

// ---- Sizing and dirty regions ------------------------------------------------------------------

void GuiCanvas::maintainSizing()
{
   S32 width = 0, height = 0;
   Platform::windowExtent(width, height);
   // A window without size leaves the bounds and the children's sizes as they were, so nothing is
   // laid out at zero size.
   if (width <= 0 || height <= 0)
      return;
   mBounds.set(0, 0, width, height);
   bool resized = false;
   for (U32 i = 0; i < size(); i++)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i)));
      if (!child)
         continue;
      if (child->getPosition() != Point2I(0, 0) || child->getExtent() != Point2I(width, height))
      {
         child->resize(Point2I(0, 0), Point2I(width, height));
         resized = true;
      }
   }
   if (resized)
      resetUpdateRegions();
}

void GuiCanvas::addUpdateRegion(Point2I pos, Point2I ext)
{
   // Zero width marks an empty rectangle. The first region replaces it, since a union would
   // stretch the area to the origin. Later ones are merged: (10,10) sized 20x20 with (25,5) sized
   // 10x10 gives (10,5) sized 25x25.
   if (mCurUpdateRect.extent.x == 0)
   {
      mCurUpdateRect.set(pos, ext);
      return;
   }
   // Far edges in 64 bits: regions near the integer limits must not wrap.
   const S32 left = mCurUpdateRect.point.x < pos.x ? mCurUpdateRect.point.x : pos.x;
   const S32 top = mCurUpdateRect.point.y < pos.y ? mCurUpdateRect.point.y : pos.y;
   S64 right = S64(mCurUpdateRect.point.x) + mCurUpdateRect.extent.x;
   S64 bottom = S64(mCurUpdateRect.point.y) + mCurUpdateRect.extent.y;
   if (S64(pos.x) + ext.x > right)
      right = S64(pos.x) + ext.x;
   if (S64(pos.y) + ext.y > bottom)
      bottom = S64(pos.y) + ext.y;
   mCurUpdateRect.set(left, top, Platform::saturateS32(right - left), Platform::saturateS32(bottom - top));
}

void GuiCanvas::resetUpdateRegions()
{
   mOldUpdateRects[0] = mBounds;
   mOldUpdateRects[1] = mBounds;
   mCurUpdateRect = mBounds;
}

// Joins the current rectangle with those of the two builds before it, then shifts the history by
// one and empties the current one for new regions.
void GuiCanvas::buildUpdateUnion(RectI* updateUnion)
{
   S32 left = mOldUpdateRects[0].point.x, top = mOldUpdateRects[0].point.y;
   S32 right = left + mOldUpdateRects[0].extent.x, bottom = top + mOldUpdateRects[0].extent.y;
   const RectI* others[2] = {&mOldUpdateRects[1], &mCurUpdateRect};
   for (const RectI* r : others)
   {
      if (r->point.x < left)
         left = r->point.x;
      if (r->point.y < top)
         top = r->point.y;
      if (r->point.x + r->extent.x > right)
         right = r->point.x + r->extent.x;
      if (r->point.y + r->extent.y > bottom)
         bottom = r->point.y + r->extent.y;
   }
   updateUnion->set(left, top, right - left, bottom - top);
   mOldUpdateRects[0] = mOldUpdateRects[1];
   mOldUpdateRects[1] = mCurUpdateRect;
   mCurUpdateRect.set(0, 0, 0, 0);
}

void GuiCanvas::swapBuffers()
{
   // Drawing to the front buffer is already visible, so there is nothing to swap.
   if (!mRenderFront)
      Video::swapBuffers();
}

void GuiCanvas::paint()
{
   resetUpdateRegions();
   // A minimised window has no size, and renderFrame draws nothing then.
   renderFrame(false, true);
}

// ---- Cursor ---------------------------------------------------------------------------------------

void GuiCanvas::setCursorOn(bool on)
{
   mCursorEnabled = on;
   // With no control under the mouse, renderFrame neither draws a tooltip nor asks that control
   // for a cursor shape.
   if (!on)
      mMouseControl = nullptr;
}

void GuiCanvas::setCursorPos(const Point2I& pt)
{
   mCursorPt.set(F32(pt.x), F32(pt.y));
   Platform::moveCursorTo(pt.x, pt.y);
}

Point2I GuiCanvas::getCursorPos()
{
   return Point2I(S32(mCursorPt.x), S32(mCursorPt.y));
}

void GuiCanvas::showCursor(bool state)
{
   mShowCursor = state;
   Platform::setCursorVisible(state);
}

// ---- The frame ----------------------------------------------------------------------------------

void GuiCanvas::renderFrame(bool preRenderOnly, bool bufferSwap)
{
   SimObjectPin pin(this);
   dglSetDrawBuffer(mRenderFront);

   S32 width = 0, height = 0;
   Platform::windowExtent(width, height);
   if (width <= 0 || height <= 0)
      return;

   // Sizes are settled before the pre-render pass, so controls prepare themselves with the extents
   // they will be drawn at.
   maintainSizing();
   preRenderAll();
   if (preRenderOnly)
      return;

   // Marks the whole canvas dirty, so each frame that gets this far redraws all of it; the cursor
   // regions added below can only widen the union.
   resetUpdateRegions();

   // The cursor: the control holding the mouse (or under it) may change it.
   GuiCursor* cursor = nullptr;
   bool show = true;
   // A control that has captured the mouse decides the cursor even while the pointer is over
   // another one.
   GuiControl* cursorControl = mMouseCapturedControl ? mMouseCapturedControl.get() : mMouseControl.get();
   if (cursorControl)
      cursorControl->updateCursorShape(cursor, show, mLastEvent);
   Point2I cursorPoint = getCursorPos();
   if (!cursor)
      cursor = mDefaultCursor;

   // Both the old and the new cursor area are marked, so a moving cursor leaves no trail. The
   // margin is 2 pixels per side: a 32x32 cursor with hot spot (0,0) at (100,100) marks (98,98)
   // sized 36x36.
   if (mLastCursorEnabled && mLastCursor)
      addUpdateRegion(mLastCursorPt - mLastCursor->mHotSpot - Point2I(2, 2), mLastCursor->mExtent + Point2I(4, 4));
   if (show && cursor)
      addUpdateRegion(cursorPoint - cursor->mHotSpot - Point2I(2, 2), cursor->mExtent + Point2I(4, 4));
   mLastCursorEnabled = show;
   mLastCursorPt = cursorPoint;
   mLastCursor = cursor;

   RectI updateUnion;
   buildUpdateUnion(&updateUnion);
   // The controls' drawing queues up and reaches GL in few draws.
   dglBeginBatch();
   if (updateUnion.intersect(RectI(0, 0, width, height)))
   {
      for (U32 i = 0; i < size(); i++)
      {
         GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i)));
         if (!child)
            continue;
         // Set again for every child, because the one drawn before it may have changed the clip
         // rectangle or culling.
         dglSetClipRect(updateUnion);
         dglDisable(DglCapability::CullFace);
         child->onRender(child->getPosition(), updateUnion);
      }

      if (mMouseControl)
      {
         U32 now = Platform::systemMilliseconds();
         if (mMouseControl.get() == mHoverControl.get())
         {
            U32 hoverTime = U32(mHoverControl->mTipHoverTime);
            // The tip appears after the full hover time, or without that wait when another tip was
            // left no longer ago than that. With a hover time of 1000, leaving a tip at 5000 lets
            // the next control show its own at 5200. The unsigned differences stay correct when
            // the millisecond counter wraps.
            if (mTooltipShown || now - mHoverControlStart >= hoverTime || now - mHoverLeftControlTime <= hoverTime)
            {
               // The position is frozen once the tip shows, so it does not follow the cursor.
               if (!mTooltipShown)
                  mHoverPosition = cursorPoint;
               mTooltipShown = mHoverControl->renderTooltip(mHoverPosition, nullptr);
            }
         }
         else
         {
            // Only leaving a visible tip starts the period in which the next one shows early;
            // crossing controls whose tips never appeared does not.
            if (mTooltipShown)
            {
               mHoverLeftControlTime = now;
               mTooltipShown = false;
            }
            mHoverControl = mMouseControl.get();
            mHoverControlStart = now;
         }
      }

      dglSetClipRect(updateUnion);
      if (mCursorEnabled && mShowCursor && show)
      {
         // With neither a control's cursor nor a default one, a red 2x2 square marks the pointer.
         if (!cursor)
            dglDrawRectFill(RectI(cursorPoint, Point2I(2, 2)), ColorI(255, 0, 0, 255));
         else
            cursor->render(cursorPoint - cursor->mHotSpot);
      }
   }

   // Stands outside the intersection test so that it pairs with dglBeginBatch even when nothing
   // was drawn, and before the swap so that queued drawing is part of the frame shown.
   dglEndBatch();

   if (bufferSwap)
      swapBuffers();
   dglFinish();
}
