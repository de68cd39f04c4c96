// guiControl.h -- the base of every GUI control: bounds and sizing rules, profile, the control tree, focus, rendering.
#pragma once

#include "console/objects/simGroup.h"
#include "gui/core/guiTypes.h"
#include "gui/utility/langTable.h"
#include "platform/event.h"

class GuiCanvas;

/// A control is a SimGroup whose members are its child controls.  Child 0 is
/// drawn first (bottom), the last child on top.  A screen is a tree of
/// controls under the one canvas.
///
/// Invariants:
///  - a control is awake exactly while it is in the canvas's tree, and then
///    holds one reference on its profile;
///  - position is relative to the parent; events carry canvas coordinates;
///  - extent is never below minExtent after onAdd or resize;
///  - controls that belong to no other control live in "GuiGroup".
///
/// Engine code that calls out to scripts about a control and then goes on
/// using it holds a pin on it (`SimObjectPin`), so a script that deletes the
/// control from inside its own callback only marks it; the deletion finishes
/// when the caller lets go.
class GuiControl : public SimGroup
{
   typedef SimGroup Parent;

public:
   DECLARE_CONOBJECT(GuiControl);
   GuiControl();
   ~GuiControl() override;
   static void initPersistFields();

   enum HorizSizing
   {
      horizResizeRight = 0,
      horizResizeWidth = 1,
      horizResizeLeft = 2,
      horizResizeCenter = 3,
      horizResizeRelative = 4,
   };
   enum VertSizing
   {
      vertResizeBottom = 0,
      vertResizeHeight = 1,
      vertResizeTop = 2,
      vertResizeCenter = 3,
      vertResizeRelative = 4,
   };

   // ---- SimObject / SimGroup --------------------------------------------------------------
   bool onAdd() override;
   void onRemove() override;
   void inspectPreApply() override;
   void inspectPostApply() override;
   /// Written like a SimSet, only when `isSaveable`.
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   /// Only controls are taken, and only once; a control that is this one or
   /// one of its ancestors is refused (it would make the tree a cycle).  Wakes
   /// the child when this control is awake, then `onChildAdded`.
   void addObject(SimObject* object) override;
   /// Puts the child to sleep first when this control is awake.
   void removeObject(SimObject* object) override;

   // ---- Virtual operations ------------------------------------------------------------
   virtual void setVisible(bool value);
   virtual void getScrollStepSizes(S32& rowHeight, S32& columnWidth);
   virtual void updateCursorShape(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent);

   /// Extent raised to minExtent; the same extent only moves the control
   /// (no dirty mark, no notices); otherwise children get `parentResized`
   /// and the parent `childResized`.
   virtual void resize(const Point2I& newPosition, const Point2I& newExtent);
   virtual void setPosition(const Point2I& newPosition);
   virtual void setExtent(const Point2I& newExtent);
   virtual void setBounds(const RectI& newBounds);
   virtual void setLeft(S32 newLeft);
   virtual void setTop(S32 newTop);
   virtual void setWidth(S32 newWidth);
   virtual void setHeight(S32 newHeight);
   virtual void childResized(GuiControl* child) {}
   /// The sizing rules: see the table in the source.  32-bit signed
   /// arithmetic, "/" toward zero, centring with an arithmetic ">> 1".
   virtual void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent);

   /// offset: this control's top-left in canvas coordinates.
   virtual void onRender(Point2I offset, const RectI& updateRect);
   virtual bool renderTooltip(Point2I cursorPos, const char* tipText = nullptr);
   virtual void setUpdate();

   /// False when already awake (or when no profile can be found at all).
   virtual bool onWake();
   virtual void onSleep();
   virtual void beforeRender() {}
   virtual void onChildRemoved(GuiControl* child) {}
   virtual void onChildAdded(GuiControl* child) {}
   virtual const char* getValue() { return nullptr; }
   virtual void setValue(const char* value) {}

   /// parentPoint in the parent's coordinates.
   virtual bool pointInControl(const Point2I& parentPoint);
   /// point in this control's coordinates; never null (this control when no
   /// modal child is hit).
   virtual GuiControl* findHitControl(const Point2I& point, S32 initialLayer = -1);

   virtual bool onInputEvent(const InputEvent& event) { return false; }
   virtual void onMouseUp(const GuiEvent& event) {}
   virtual void onMouseDown(const GuiEvent& event) {}
   virtual void onMouseMove(const GuiEvent& event);
   virtual void onMouseDragged(const GuiEvent& event) {}
   virtual void onMouseEnter(const GuiEvent& event) {}
   virtual void onMouseLeave(const GuiEvent& event) {}
   virtual bool onMouseWheelUp(const GuiEvent& event);
   virtual bool onMouseWheelDown(const GuiEvent& event);
   virtual void onRightMouseDown(const GuiEvent& event) {}
   virtual void onRightMouseUp(const GuiEvent& event) {}
   virtual void onRightMouseDragged(const GuiEvent& event) {}
   virtual void onMiddleMouseDown(const GuiEvent& event) {}
   virtual void onMiddleMouseUp(const GuiEvent& event) {}
   virtual void onMiddleMouseDragged(const GuiEvent& event) {}

   /// The GUI editor's hooks (offset: the editor control's top-left); false.
   virtual bool onMouseDownEditor(const GuiEvent& event, Point2I offset) { return false; }
   virtual bool onMouseUpEditor(const GuiEvent& event, Point2I offset) { return false; }
   virtual bool onRightMouseDownEditor(const GuiEvent& event, Point2I offset) { return false; }
   virtual bool onMouseDraggedEditor(const GuiEvent& event, Point2I offset) { return false; }

   virtual GuiControl* firstTabStop();
   virtual GuiControl* lastTabStop(bool firstCall = true);
   virtual GuiControl* prevTabStop(GuiControl* curResponder, bool firstCall = true);
   virtual GuiControl* nextTabStop(GuiControl* curResponder, bool firstCall = true);
   virtual bool isDescendant(GuiControl* control);

   virtual void setFirstResponder();
   virtual void setFirstResponderTo(GuiControl* firstResponder);
   virtual void makeFirstResponder(bool value);
   virtual void onLoseFirstResponder();

   virtual void registerAccelerators();
   virtual void acceleratorKeyPress(U32 index);
   virtual void acceleratorKeyRelease(U32 index) {}

   virtual bool onKeyDown(const GuiEvent& event);
   virtual bool onKeyUp(const GuiEvent& event);
   virtual bool onKeyRepeat(const GuiEvent& event);

   virtual void onAction();
   virtual void onMessage(GuiControl* sender, S32 message) {}
   virtual void onDialogPush();
   virtual void onDialogPop();

   // ---- Tree, coordinates and state ---------------------------------------------------
   /// The parent group as a control; null when it is none (e.g. "GuiGroup").
   GuiControl* getParent() const;
   /// The canvas at the top of the tree; null when not under one.
   GuiCanvas* findCanvas() const;
   Point2I localToGlobal(const Point2I& src) const;
   Point2I globalToLocal(const Point2I& src) const;
   void setUpdateRegion(Point2I pos, Point2I ext);

   GuiControlProfile* getProfile() const { return mProfile.get(); }
   void setProfile(GuiControlProfile* profile);

   bool canSave() const { return mCanSave; }
   void setCanSave(bool value) { mCanSave = value; }
   /// This control and every ancestor control can be saved.
   bool isSaveable() const;
   void setSizing(S32 horz, S32 vert);

   void setVariable(const char* value);
   void setIntVariable(S32 value);
   void setFloatVariable(F32 value);
   /// Null when no variable is bound.
   const char* getVariable() const;

   bool cursorInControl();
   bool isMouseLocked();
   void lockMouse();
   void lockMouseTo(GuiControl* control);
   void unlockMouse();
   bool isFirstResponder();
   void clearFirstResponder();
   /// A click on this control moves the keyboard here: it becomes the first
   /// responder when its profile can take key focus; otherwise whoever held
   /// the focus loses it (told through `onLoseFirstResponder`), and keys go
   /// on to the accelerators and the action maps.
   void takeFocusOnClick();

   /// "" when the command is empty; otherwise `$ThisControl` := this
   /// control's id and the command runs (no echo, no file name).
   const char* execCommand();
   const char* execAltCommand();
   void messageSiblings(S32 message);
   void registerAccelerator();
   /// Draws text justified in the rectangle by the profile; the caller sets
   /// the text colour first.  Nothing without a profile font.
   void renderJustifiedText(Point2I offset, Point2I extent, const char* text);
   void renderChildren(Point2I offset, const RectI& updateRect);

   /// Wakes the children not awake yet (children first), then this control.
   /// A control whose onWake fails is reported and deleted; while the
   /// walk is running the deletion waits (the control is pinned), so parents
   /// and callers never touch a destroyed control.
   void awaken();
   void sleep();
   void preRenderAll();

   LangTable* getLangTable();
   const char* getLocalizedString(U32 id);
   const char* getScriptFile() const { return mScriptFile; }

   void setActive(bool value);
   bool isActive() const { return mActive; }
   bool isVisible() const { return mVisible; }
   bool isAwake() const { return mAwake; }

   // ---- Data -------------------------------------------------------------------------------
   StringTableEntry mScriptFile;
   GuiProfilePtr mProfile;
   GuiProfilePtr mTooltipProfile;
   S32 mTipHoverTime = 1000;
   bool mVisible = true;
   bool mActive = false;
   bool mAwake = false;
   bool mCanSave = true;
   bool mIsContainer = false;
   S32 mLayer = 0;
   RectI mBounds;              ///< position and extent
   Point2I mMinExtent;
   StringTableEntry mLangTableName;
   SimObjectPtr<LangTable> mLangTable;           ///< cache of the table langTableMod names
   SimObjectPtr<GuiControl> mFirstResponder;     ///< the control of this subtree holding the focus
   S32 mHorizSizing = horizResizeRight;
   S32 mVertSizing = vertResizeBottom;
   StringTableEntry mConsoleVariable;
   StringTableEntry mConsoleCommand;
   StringTableEntry mAltConsoleCommand;
   StringTableEntry mAcceleratorKey;
   StringTableEntry mTooltip;

   const Point2I& getPosition() const { return mBounds.point; }
   const Point2I& getExtent() const { return mBounds.extent; }
   const Point2I& getMinExtent() const { return mMinExtent; }
   const RectI& getBounds() const { return mBounds; }

private:
   /// Set between inspectPreApply and inspectPostApply when the control was awake.
   bool mPreApplyAwake = false;
   const char* runCommand(StringTableEntry command);
   GuiControlProfile* findProfileForClass();
};

/// The platform cursor shape a control has pushed (window and frame-set
/// resize cursors), -1 for none; `updateCursorShape` pops it again.
extern S32 gPushedCursorShape;

/// The GUI editor's notices around an inspector change; no editor is
/// installed until the editors exist, and then these are no-ops.
namespace GuiEditorHooks
{
   typedef void (*InspectNotify)(GuiControl* control);
   /// Both null remove the hooks.  Called only while an editor is active.
   void install(InspectNotify preApply, InspectNotify postApply);
   void notifyPreApply(GuiControl* control);
   void notifyPostApply(GuiControl* control);
}
