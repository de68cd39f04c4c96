// guiCanvasInput.cpp -- the canvas's input routing: keys to the focus, Tab, accelerators, mouse buttons, motion and wheel.
#include "gui/core/guiCanvas.h"

#include "console/consoleVariables.h"
#include "console/objects/simManager.h"
#include "platform/gameInterface.h"
#include "platform/inputCodes.h"
#include "platform/platformTime.h"
#include "platform/platformWindow.h"
#include "input/actionMap.h"

#include <cmath>

namespace
{
   // Turns raw keyboard and mouse input into calls on controls. processInputEvent offers an event
   // to the focused control first, then treats keys as focus, Tab and accelerator work, and mouse
   // buttons and axes by filling mLastEvent and calling a router; processMouseMove does the same
   // for absolute positions. A router picks the control holding the mouse lock, or else the one
   // under the cursor, which updateMouseOver keeps in mMouseControl along with its enter and leave
   // notices. The down flags set by the button routers decide whether later motion is a move or a
   // drag.
   S32 clampCoordinate(S32 value, S32 extent)
   {
      // The upper limit is applied before the lower one, so an extent of 0 yields -1 here and then
      // 0 below. With an extent of 800, 805 becomes 799 and -3 becomes 0.
      if (value > extent - 1)
         value = extent - 1;
      if (value < 0)
         value = 0;
      return value;
   }

   GuiControl* acceleratorControl(const GuiCanvas::AccKeyMap* entry)
   {
      // A null entry, an id that no longer finds an object and an object that is not a control all
      // come out as null, so callers need just one test.
      return entry ? dynamic_cast<GuiControl*>(Sim::findObjectById(entry->ctrl)) : nullptr;
   }
}

// ---- Events in ----------------------------------------------------------------------------------

const GuiCanvas::AccKeyMap* GuiCanvas::findAccelerator(U32 keyCode, U32 modifier) const
{
   // The first match wins: when two controls register the same key and modifier, the one added
   // earlier gets it. The modifier must be equal as a whole, not merely contain the wanted bits.
   for (const AccKeyMap& entry : mAcceleratorMap)
      if (entry.keyCode == keyCode && entry.modifier == modifier)
         return &entry;
   return nullptr;
}

// Returns true when the event was used up. Order matters for a key press: the focused control sees
// it first, then Tab, then the accelerators, so a text field can keep a key that is also an
// accelerator elsewhere.
bool GuiCanvas::processInputEvent(const InputEvent* event)
{
   // Handlers called below can run scripts that delete the canvas itself; the pin holds that
   // deletion back until this method has finished with its members.
   SimObjectPin pinSelf(this);
   {
      GuiControl* responder = mFirstResponder;
      SimObjectPin pin(responder);
      if (responder && responder->onInputEvent(*event))
         return true;
   }

   if (event->deviceType == KeyboardDeviceType)
   {
      mLastEvent.ascii = event->ascii;
      mLastEvent.modifier = event->modifier;
      // Just the low byte of the key goes into the GUI event, while the accelerator lookup below
      // compares the whole objInst.
      mLastEvent.keyCode = U8(event->objInst & 0xFF);
      const AccKeyMap* accelerator = findAccelerator(event->objInst, ActionMap::normalizeModifiers(event->modifier));
      GuiControl* acceleratorCtrl = acceleratorControl(accelerator);
      // The index and the control are copied out of the map entry before any handler runs, because
      // a handler may add accelerators and the entry pointer could then point into storage that
      // has moved.
      U32 acceleratorIndex = accelerator ? accelerator->index : 0;
      SimObjectPin pinAccelerator(acceleratorCtrl);
      // The focus is read again here, since onInputEvent above may have changed it even though it
      // returned false.
      GuiControl* responder = mFirstResponder;
      SimObjectPin pinResponder(responder);

      switch (event->action)
      {
         case InputActionMake:
            if (responder && responder->onKeyDown(mLastEvent))
               return true;
            // Tab moves the focus just while the cursor is enabled and the canvas has content.
            // Shift held with or without other modifiers goes back; going forward needs no
            // modifier at all. Ctrl+Tab therefore moves nothing and goes on to the accelerators,
            // as does a Tab that finds no other stop.
            if (mCursorEnabled && event->objInst == KEY_TAB && size() > 0)
            {
               bool moved = false;
               if (event->modifier & SI_SHIFT)
                  moved = tabPrev();
               else if (event->modifier == 0)
                  moved = tabNext();
               if (moved)
                  return true;
            }
            if (acceleratorCtrl)
            {
               acceleratorCtrl->acceleratorKeyPress(acceleratorIndex);
               return true;
            }
            return false;
         case InputActionBreak:
            if (responder && responder->onKeyUp(mLastEvent))
               return true;
            if (acceleratorCtrl)
            {
               acceleratorCtrl->acceleratorKeyRelease(acceleratorIndex);
               return true;
            }
            return false;
         case InputActionRepeat:
            // Repeats reverse the order used for a press: a matching accelerator comes before the
            // focused control. The event counts as handled in either case, even when neither
            // exists.
            if (acceleratorCtrl)
               acceleratorCtrl->acceleratorKeyPress(acceleratorIndex);
            else if (responder)
               responder->onKeyRepeat(mLastEvent);
            return true;
         default:
            return false;
      }
   }

   if (event->deviceType == MouseDeviceType && mCursorEnabled)
   {
      mLastEvent.modifier = event->modifier;
      if (event->objType == InputObjectButton)
      {
         mLastEvent.mousePoint = getCursorPos();
         // The cursor position is kept on release as well as on press; processMouseMove measures
         // from it to decide whether the next press can still continue a multiple click.
         mMouseDownPoint = mCursorPt;
         bool* last = nullptr;
         switch (event->objInst)
         {
            case KEY_BUTTON0: last = &mLeftMouseLast; break;
            case KEY_BUTTON0 + 1: last = &mRightMouseLast; break;
            case KEY_BUTTON0 + 2: last = &mMiddleMouseLast; break;
            default: return false;
         }
         if (event->action == InputActionMake)
         {
            // The count must be taken before the time is stored on the next line, because
            // countClick compares the clock with the previous press.
            U8 count = countClick(*last);
            mLastMouseDownTime = Platform::getGameClock();
            mLastEvent.mouseClickCount = count;
            if (event->objInst == KEY_BUTTON0)
               routeMouseDown(mLastEvent);
            else if (event->objInst == KEY_BUTTON0 + 1)
               routeRightMouseDown(mLastEvent);
            else
               routeMiddleMouseDown(mLastEvent);
         }
         else
         {
            // Every action other than a make is taken as the release of the button.
            if (event->objInst == KEY_BUTTON0)
               routeMouseUp(mLastEvent);
            else if (event->objInst == KEY_BUTTON0 + 1)
               routeRightMouseUp(mLastEvent);
            else
               routeMiddleMouseUp(mLastEvent);
         }
         return true;
      }
      if (event->objType == SI_XAXIS || event->objType == SI_YAXIS)
      {
         Point2I before = getCursorPos();
         // Axis events carry a relative step, scaled by mCursorSpeed. The sum is cut to a whole
         // pixel and held inside the canvas: at x 790 with a step of 20, a speed of 1 and a width
         // of 800, the cursor stops at 799.
         if (event->objType == SI_XAXIS)
            mCursorPt.x = F32(clampCoordinate(S32(mCursorPt.x + event->value * mCursorSpeed), mBounds.extent.x));
         else
            mCursorPt.y = F32(clampCoordinate(S32(mCursorPt.y + event->value * mCursorSpeed), mBounds.extent.y));
         // A cursor pressed against an edge does not move, so no motion is routed, yet the event
         // still counts as handled.
         if (getCursorPos() == before)
            return true;
         mLastEvent.mousePoint = getCursorPos();
         // During journal playback the system cursor is moved along with the replayed position.
         if (Game && Game->isJournalPlaying())
            Platform::moveCursorTo(mLastEvent.mousePoint.x, mLastEvent.mousePoint.y);
         routeMotion();
         return true;
      }
      if (event->objType == SI_ZAXIS)
      {
         mLastEvent.mousePoint = getCursorPos();
         // A wheel value of exactly zero is routed as a turn upwards.
         if (event->value < 0.0f)
            routeMouseWheelDown(mLastEvent);
         else
            routeMouseWheelUp(mLastEvent);
         return false;
      }
   }
   return false;
}

// Works out how many presses in a row this one makes. With a limit of 500 ms, presses of one
// button at 1000, 1300 and 1900 count 1, 2 and 1: the gap of 300 continues the run, the gap of 600
// starts a new one. A gap equal to the limit still continues it.
U8 GuiCanvas::countClick(bool& buttonLast)
{
   if (buttonLast)
   {
      // The subtraction is unsigned, so the gap stays right even when the 32-bit clock wraps
      // between two presses.
      U32 now = Platform::getGameClock();
      if (now - mLastMouseDownTime > mDoubleClickTime)
         mLastMouseClickCount = 1;
      else
         mLastMouseClickCount = U8(mLastMouseClickCount + 1);
   }
   else
   {
      // The flag was clear because this is the button's first press or because processMouseMove
      // saw the cursor travel too far. Either way the run starts at 1, whatever the clock says.
      buttonLast = true;
      mLastMouseClickCount = 1;
   }
   return mLastMouseClickCount;
}

// Handles absolute cursor positions, in contrast to the relative axis steps in processInputEvent.
// While the cursor is disabled the move is dropped and no state changes.
void GuiCanvas::processMouseMove(const MouseMoveEvent* event)
{
   if (!mCursorEnabled)
      return;
   SimObjectPin pinSelf(this);
   mLastEvent.modifier = event->modifier;
   // The cursor covers the fraction mCursorSpeed of the distance to the reported position. A speed
   // of 1 lands on it exactly; 0.5 takes the cursor from 100 to 150 when the event says 200.
   mCursorPt.x += (F32(event->xPos) - mCursorPt.x) * mCursorSpeed;
   mCursorPt.y += (F32(event->yPos) - mCursorPt.y) * mCursorSpeed;
   // The preference is phrased in the negative: clamping happens when it is false, and an unset
   // preference counts as true, so by default the position is left as it is.
   if (!Con::getBoolVariable("$pref::Gui::noClampCorvexCursorToWindow", true))
   {
      mCursorPt.x = F32(clampCoordinate(S32(mCursorPt.x), mBounds.extent.x));
      mCursorPt.y = F32(clampCoordinate(S32(mCursorPt.y), mBounds.extent.y));
   }
   mLastEvent.mousePoint = getCursorPos();
   // The distance is truncated before the comparison: with a width of 4, a travel of 4.9 pixels
   // still counts as staying in place and 5 does not. Clearing the three flags makes the next
   // press of any button count as a single click.
   if (std::abs(S32(mMouseDownPoint.x - mCursorPt.x)) > mDoubleClickWidth ||
       std::abs(S32(mMouseDownPoint.y - mCursorPt.y)) > mDoubleClickHeight)
   {
      mLeftMouseLast = false;
      mMiddleMouseLast = false;
      mRightMouseLast = false;
   }
   routeMotion();
}

void GuiCanvas::routeMotion()
{
   // With several buttons held, one drag goes out, chosen in the order left, right, middle.
   if (mLeftMouseDown)
      routeMouseDragged(mLastEvent);
   else if (mRightMouseDown)
      routeRightMouseDragged(mLastEvent);
   else if (mMiddleMouseDown)
      routeMiddleMouseDragged(mLastEvent);
   else
      routeMouseMove(mLastEvent);
}

// ---- Mouse over and the lock --------------------------------------------------------------------

void GuiCanvas::updateMouseOver(const GuiEvent& event)
{
   // With no content there is nothing to hover over; the old control is forgotten without a leave
   // notice.
   if (size() == 0)
   {
      mMouseControl = nullptr;
      return;
   }
   // The hit is not null, since findHitControl falls back to the control it was called on, here
   // the canvas itself.
   GuiControl* hit = findHitControl(event.mousePoint, -1);
   if (hit == mMouseControl.get())
      return;
   // The leave notice below may run a script that deletes the new control. The pin keeps it
   // readable so that isDeleted can be asked afterwards.
   SimObjectPin pinHit(hit);
   if (GuiControl* old = mMouseControl)
   {
      SimObjectPin pin(old);
      old->onMouseLeave(event);
   }
   if (hit->isDeleted())
   {
      mMouseControl = nullptr;
      return;
   }
   // Set before the enter notice, so that a handler asking for the control under the mouse gets
   // the new one, and so that a change made by the handler is not overwritten afterwards.
   mMouseControl = hit;
   hit->onMouseEnter(event);
}

void GuiCanvas::refreshMouseOver()
{
   // A copy is used so that the stored last event keeps its own position. This lets the hover
   // state be brought up to date without any new input, for instance after controls have changed
   // under a still cursor.
   GuiEvent event = mLastEvent;
   event.mousePoint = getCursorPos();
   updateMouseOver(event);
}

// While the mouse is locked, enter and leave notices go just to the locking control, as the cursor
// crosses its edge. Moving between two other controls changes mMouseControl silently.
void GuiCanvas::checkLockedMouseOver(const GuiEvent& event)
{
   GuiControl* hit = findHitControl(event.mousePoint, -1);
   if (hit == mMouseControl.get())
      return;
   GuiControl* locked = mMouseCapturedControl;
   SimObjectPin pin(locked);
   if (locked && mMouseControl.get() == locked)
      locked->onMouseLeave(event);
   else if (locked && hit == locked)
      locked->onMouseEnter(event);
   mMouseControl = hit;
}

void GuiCanvas::lockMouse(GuiControl* lockingControl)
{
   // The first lock stands: a second control asking for it gets nothing until the holder calls
   // unlockMouse.
   if (mMouseCapturedControl)
      return;
   mMouseCapturedControl = lockingControl;
   GuiControl* over = mMouseControl;
   // The control under the cursor gets its leave notice now, because checkLockedMouseOver sends
   // none to controls other than the holder. A control that locks while hovered gets no notice.
   if (over && over != lockingControl)
   {
      GuiEvent event = mLastEvent;
      event.mousePoint = getCursorPos();
      SimObjectPin pin(over);
      over->onMouseLeave(event);
   }
}

void GuiCanvas::unlockMouse(GuiControl* lockingControl)
{
   // Only the holder can release the lock, so sleeping controls may call this freely without
   // disturbing another control's drag.
   if (!lockingControl || mMouseCapturedControl.get() != lockingControl)
      return;
   GuiEvent event = mLastEvent;
   event.mousePoint = getCursorPos();
   GuiControl* hit = findHitControl(event.mousePoint, -1);
   mMouseCapturedControl = nullptr;
   // If the cursor ended up over another control, that control has had no enter notice during the
   // lock and receives it here. Released over the holder itself, nothing more is sent.
   if (hit != lockingControl)
   {
      mMouseControl = hit;
      SimObjectPin pin(hit);
      hit->onMouseEnter(event);
   }
}

// ---- Routers --------------------------------------------------------------------------------------
//
// With a control holding the lock, that control gets the event; otherwise the
// control under the mouse does (after the enter and leave notices).  The
// control called is pinned, so a script that deletes it from inside its own
// handler never leaves the canvas holding a destroyed control.

#define GUI_ROUTE(router, handler, preLocked)                                                      \
   void GuiCanvas::router(const GuiEvent& event)                                                   \
   {                                                                                               \
      SimObjectPin pinSelf(this);                                                                  \
      if (GuiControl* locked = mMouseCapturedControl)                                              \
      {                                                                                            \
         SimObjectPin pin(locked);                                                                 \
         if (preLocked)                                                                            \
            checkLockedMouseOver(event);                                                           \
         locked->handler(event);                                                                   \
         return;                                                                                   \
      }                                                                                            \
      updateMouseOver(event);                                                                      \
      if (GuiControl* over = mMouseControl)                                                        \
      {                                                                                            \
         SimObjectPin pin(over);                                                                   \
         over->handler(event);                                                                     \
      }                                                                                            \
   }

// Motion can carry the cursor over the locked control's edge, so the move and drag routers pass
// true and run checkLockedMouseOver before the handler. The wheel leaves the cursor where it is,
// so its two routers pass false.
GUI_ROUTE(routeMouseMove, onMouseMove, true)
GUI_ROUTE(routeMouseDragged, onMouseDragged, true)
GUI_ROUTE(routeRightMouseDragged, onRightMouseDragged, true)
GUI_ROUTE(routeMiddleMouseDragged, onMiddleMouseDragged, true)
GUI_ROUTE(routeMouseWheelUp, onMouseWheelUp, false)
GUI_ROUTE(routeMouseWheelDown, onMouseWheelDown, false)

#undef GUI_ROUTE

#define GUI_ROUTE_BUTTON(router, handler, flag, value)                                             \
   void GuiCanvas::router(const GuiEvent& event)                                                   \
   {                                                                                               \
      SimObjectPin pinSelf(this);                                                                  \
      flag = value;                                                                                \
      if (GuiControl* locked = mMouseCapturedControl)                                              \
      {                                                                                            \
         SimObjectPin pin(locked);                                                                 \
         locked->handler(event);                                                                   \
         return;                                                                                   \
      }                                                                                            \
      updateMouseOver(event);                                                                      \
      if (GuiControl* over = mMouseControl)                                                        \
      {                                                                                            \
         SimObjectPin pin(over);                                                                   \
         over->handler(event);                                                                     \
      }                                                                                            \
   }

GUI_ROUTE_BUTTON(routeMouseUp, onMouseUp, mLeftMouseDown, false)
GUI_ROUTE_BUTTON(routeRightMouseDown, onRightMouseDown, mRightMouseDown, true)
GUI_ROUTE_BUTTON(routeRightMouseUp, onRightMouseUp, mRightMouseDown, false)
GUI_ROUTE_BUTTON(routeMiddleMouseDown, onMiddleMouseDown, mMiddleMouseDown, true)
GUI_ROUTE_BUTTON(routeMiddleMouseUp, onMiddleMouseUp, mMiddleMouseDown, false)

#undef GUI_ROUTE_BUTTON

void GuiCanvas::routeMouseDown(const GuiEvent& event)
{
   SimObjectPin pinSelf(this);
   // The flag is set before any handler runs and regardless of whether a control takes the press,
   // so following motion is routed as a left drag until routeMouseUp clears it.
   mLeftMouseDown = true;
   if (GuiControl* locked = mMouseCapturedControl)
   {
      SimObjectPin pin(locked);
      locked->onMouseDown(event);
      return;
   }
   // Top dialog first; a click on an inactive, non-modal control falls through.
   for (S32 i = S32(size()) - 1; i >= 0; i--)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(i));
      if (!child)
         continue;
      GuiControl* hit = child->findHitControl(event.mousePoint, -1);
      GuiControlProfile* profile = hit->getProfile();
      // An inactive control with a modal profile still receives the press and ends the search,
      // which keeps clicks from reaching the dialogs beneath it.
      if (hit->isActive() || (profile && profile->mModal))
      {
         SimObjectPin pin(hit);
         hit->onMouseDown(event);
         break;
      }
   }
}

// ---- Focus, tab order and accelerators --------------------------------------------------------------

void GuiCanvas::setFirstResponderTo(GuiControl* firstResponder)
{
   // The old focus is remembered and compared after the change, because the base method refuses a
   // control whose profile cannot take key focus. In that case the focus stays and the old control
   // must not be told it lost it.
   GuiControl* old = mFirstResponder;
   if (firstResponder)
      Parent::setFirstResponderTo(firstResponder);
   else
      mFirstResponder = nullptr;
   if (old && old != mFirstResponder.get())
   {
      SimObjectPin pin(old);
      old->onLoseFirstResponder();
   }
}

// Moves the focus within the topmost dialog, the last child, so Tab cannot reach controls beneath
// it. Returns true when the focus was handed to a different stop.
bool GuiCanvas::tabNext()
{
   GuiControl* top = dynamic_cast<GuiControl*>(last());
   if (!top)
      return false;
   GuiControl* current = mFirstResponder;
   GuiControl* next = top->nextTabStop(current, true);
   // A null result means that the current control is the last stop, or that the focus is outside
   // this dialog; in both cases the walk starts over at the first stop.
   if (!next)
      next = top->firstTabStop();
   // With a single tab stop the wrap comes back to the current control. Returning false lets the
   // Tab key go on to the accelerators.
   if (!next || next == current)
      return false;
   next->setFirstResponder();
   return true;
}

bool GuiCanvas::tabPrev()
{
   GuiControl* top = dynamic_cast<GuiControl*>(last());
   if (!top)
      return false;
   GuiControl* current = mFirstResponder;
   GuiControl* prev = top->prevTabStop(current, true);
   // Going back from the first stop, or with no focus in this dialog, wraps to the last one.
   if (!prev)
      prev = top->lastTabStop(true);
   if (!prev || prev == current)
      return false;
   SimObjectPin pin(current);
   prev->setFirstResponder();
   if (current && !current->isDeleted())
      current->onLoseFirstResponder();
   return true;
}

void GuiCanvas::addAcceleratorKey(GuiControl* ctrl, U32 index, U32 keyCode, U32 modifier)
{
   // Key code 0 stands for no key and is ignored.
   if (!keyCode || !ctrl)
      return;
   AccKeyMap entry;
   // The entry holds the control's id rather than a pointer, so a control deleted later leaves an
   // entry that acceleratorControl resolves to null.
   entry.ctrl = ctrl->getId();
   entry.index = index;
   entry.keyCode = keyCode;
   entry.modifier = modifier;
   mAcceleratorMap.pushBack(entry);
}
