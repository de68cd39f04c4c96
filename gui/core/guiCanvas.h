// guiCanvas.h -- the root control bound to the window: dialog layers, input routing, focus and the per-frame render.
#pragma once

#include "gui/core/guiControl.h"

/// The one canvas, made by the script function `createCanvas` and named
/// "Canvas".  Its children are the content (child 0, layer 0) and the
/// dialogs pushed above it, in ascending layer order; every child is kept
/// window-sized.  The frame hands it every input event first and asks it to
/// render once a frame.  Main thread only.
///
/// The canvas is awake from construction, so everything added to it wakes
/// at once.  The controls it tracks (under the mouse, holding the lock,
/// whose tooltip is timed, holding the focus) are safe pointers: a control
/// deleted by a script is forgotten, never used.
class GuiCanvas : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiCanvas);
   GuiCanvas();
   ~GuiCanvas() override;

   /// One accelerator key; modifier has both bits of each pressed modifier.
   /// The control is kept by id: a script may delete it before the table is
   /// rebuilt, and then the key simply matches nothing.
   struct AccKeyMap
   {
      SimObjectId ctrl;
      U32 index;
      U32 keyCode;
      U32 modifier;
   };

   // ---- Mouse over, frame and dirty regions ----------------------------------------------
   virtual void updateMouseOver(const GuiEvent& event);
   virtual void refreshMouseOver();
   /// The frame's render: sizing, pre-render pass, then (unless
   /// preRenderOnly) layers, tooltip, cursor, swap.
   virtual void renderFrame(bool preRenderOnly, bool bufferSwap = true);
   virtual void paint();
   virtual void addUpdateRegion(Point2I pos, Point2I ext);
   virtual void resetUpdateRegions();
   virtual void buildUpdateUnion(RectI* updateUnion);
   virtual void swapBuffers();

   // ---- Content and dialog layers -------------------------------------------------------
   virtual void setContent(GuiControl* control);
   /// Child 0, null when empty.
   virtual GuiControl* getContent();
   virtual void pushDialog(GuiControl* control, S32 layer = 0);
   /// Null pops the top child.
   virtual void popDialog(GuiControl* control = nullptr);
   virtual void popLayer(S32 layer = 0);

   // ---- Cursor ------------------------------------------------------------------------
   virtual void setRenderFront(bool front) { mRenderFront = front; }
   virtual void setCursor(GuiCursor* cursor) { mDefaultCursor = cursor; }
   virtual bool isCursorOn() { return mCursorEnabled; }
   virtual void setCursorOn(bool on);
   virtual void setCursorPos(const Point2I& pt);
   /// cursorPt truncated toward zero.
   virtual Point2I getCursorPos();
   virtual void showCursor(bool state);
   virtual bool isCursorShown() { return mShowCursor; }

   // ---- Input ---------------------------------------------------------------------------
   /// True when the GUI used the event (no action map sees it then).
   virtual bool processInputEvent(const InputEvent* event);
   virtual void processMouseMove(const MouseMoveEvent* event);
   virtual void lockMouse(GuiControl* lockingControl);
   virtual void unlockMouse(GuiControl* lockingControl);
   virtual GuiControl* getMouseControl() { return mMouseControl; }
   virtual GuiControl* getMouseLockedControl() { return mMouseCapturedControl; }
   virtual bool isLeftMouseDown() { return mLeftMouseDown; }
   virtual bool isRightMouseDown() { return mRightMouseDown; }
   virtual void checkLockedMouseOver(const GuiEvent& event);
   virtual void routeMouseUp(const GuiEvent& event);
   virtual void routeMouseDown(const GuiEvent& event);
   virtual void routeMouseMove(const GuiEvent& event);
   virtual void routeMouseDragged(const GuiEvent& event);
   virtual void routeRightMouseDown(const GuiEvent& event);
   virtual void routeRightMouseUp(const GuiEvent& event);
   virtual void routeRightMouseDragged(const GuiEvent& event);
   virtual void routeMiddleMouseDown(const GuiEvent& event);
   virtual void routeMiddleMouseUp(const GuiEvent& event);
   virtual void routeMiddleMouseDragged(const GuiEvent& event);
   virtual void routeMouseWheelUp(const GuiEvent& event);
   virtual void routeMouseWheelDown(const GuiEvent& event);
   virtual bool tabNext();
   virtual bool tabPrev();
   /// Nothing for key code 0 or a null control.
   virtual void addAcceleratorKey(GuiControl* ctrl, U32 index, U32 keyCode, U32 modifier);
   /// The accelerator table built again by the rule of its last build (the
   /// layers down to a modal one after `setContent`, the top child after a
   /// push or pop): for a control that gained keys while awake.
   void refreshAccelerators() { rebuildAccelerators(mAcceleratorsStopAtModal); }

   /// Tells the previous first responder that it lost the focus; a null
   /// control clears the focus.
   void setFirstResponderTo(GuiControl* firstResponder) override;

   /// Children to the window's size; nothing for a zero-sized window.
   void maintainSizing();

   const GuiEvent& getLastEvent() const { return mLastEvent; }
   U32 getAcceleratorCount() const { return mAcceleratorMap.size(); }

   // ---- Data -------------------------------------------------------------------------------
   RectI mOldUpdateRects[2];
   RectI mCurUpdateRect;
   F32 mCursorSpeed = 1.0f;
   bool mCursorEnabled = true;
   bool mShowCursor = true;
   bool mRenderFront = false;
   Point2F mCursorPt;
   Point2I mLastCursorPt;
   SimObjectPtr<GuiCursor> mDefaultCursor;
   SimObjectPtr<GuiCursor> mLastCursor;
   bool mLastCursorEnabled = false;
   SimObjectPtr<GuiControl> mMouseCapturedControl;
   SimObjectPtr<GuiControl> mMouseControl;
   bool mLeftMouseDown = false;
   bool mRightMouseDown = false;
   bool mMiddleMouseDown = false;
   GuiEvent mLastEvent;
   U8 mLastMouseClickCount = 0;
   U32 mLastMouseDownTime = 0;
   bool mLeftMouseLast = false;
   bool mMiddleMouseLast = false;
   bool mRightMouseLast = false;
   Point2F mMouseDownPoint;
   S32 mDoubleClickWidth;
   S32 mDoubleClickHeight;
   U32 mDoubleClickTime;
   Vector<AccKeyMap> mAcceleratorMap;
   U32 mHoverControlStart;
   SimObjectPtr<GuiControl> mHoverControl;
   Point2I mHoverPosition;
   bool mTooltipShown = false;
   U32 mHoverLeftControlTime = 0;

private:
   void rebuildAccelerators(bool stopAtModal);
   /// The first responder a pushed dialog found; popping that dialog from
   /// the top hands the focus back to it, or to nobody when nobody had it.
   struct DialogFocus
   {
      SimObjectPtr<GuiControl> dialog;
      SimObjectPtr<GuiControl> focus;
   };
   void rememberFocus(GuiControl* dialog);
   /// Forgets the dialog's record; true with the control it found when there was one.
   bool takeRememberedFocus(GuiControl* dialog, SimObjectPtr<GuiControl>& focus);
   /// After a pop: the focus the popped top dialog found when it lies in the
   /// new top child; otherwise the top child's own first responder.
   void restoreFocusAfterPop(bool remembered, GuiControl* focus);

   Vector<DialogFocus> mDialogFocus;
   bool mAcceleratorsStopAtModal = true;
   /// Advances the shared click count for a press of the button whose
   /// "last" flag is given.
   U8 countClick(bool& buttonLast);
   /// The motion of an axis or absolute move, routed by the held button.
   void routeMotion();
   /// The first accelerator of the key and widened modifiers, null when none.
   const AccKeyMap* findAccelerator(U32 keyCode, U32 modifier) const;
};

/// The one canvas; null until `createCanvas` made it.
extern GuiCanvas* Canvas;
