// guiEditCtrl.h -- the in-program GUI editor: selection, moving, sizing knobs, grid snapping, reparenting, trash and clipboard files.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "gui/core/guiControl.h"

class UndoManager;

/// Placed over a GUI tree being edited (its root).  While editing (the
/// active flag) it takes the mouse and keys: left button selects (Shift adds
/// or removes, a drag on the add set draws a rubber band), drags move the
/// selection (Shift locks an axis), the knobs of a single selected control
/// resize it, the right button opens a container as the add set, Backspace
/// or Delete move the selection into the trash.  Editor scripts hear about
/// every edit through callbacks and drive it through script methods.
///
/// Invariants:
///  - `selection` holds only live controls: the editor watches every entry
///    and drops a control when it is deleted (also one a script deletes from
///    inside a callback); `root` and `currentAddSet` clear themselves;
///  - the trash, the selection set and the undo manager belong to the
///    editor; a script that deletes one gets a fresh one on the next use.
class GuiEditCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiEditCtrl);
   GuiEditCtrl();
   ~GuiEditCtrl() override;
   static void initPersistFields();

   enum DragMode
   {
      DragNone = 0,
      DragMove = 1,
      DragSize = 2,
      DragRubberBand = 3,
   };
   enum SizingEdge
   {
      EdgeLeft = 1,
      EdgeRight = 2,
      EdgeTop = 4,
      EdgeBottom = 8,
   };

   // ---- GuiControl --------------------------------------------------------------------------
   bool onAdd() override;
   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   void updateCursorShape(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void beforeRender() override { setUpdate(); }
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   /// The editor that is awake now, null when none.
   static GuiEditCtrl* getAwakeEditor();

   // ---- Commands (the script methods' bodies) -----------------------------------------------
   /// `root` and `currentAddSet` := control (made a container), selection emptied.
   void setRoot(GuiControl* control);
   GuiControl* getRoot() const { return mRoot; }
   GuiControl* getCurrentAddSet() const { return mCurrentAddSet; }
   bool isEditing() const { return isActive(); }
   /// Stores the flag, "onClearSelected", selection emptied; on and awake: no add set.
   void setEditing(bool on);
   /// Nothing when control is the add set already.
   void changeAddSet(GuiControl* control, bool clearSelection);
   void selectOnly(GuiControl* control);
   void selectControl(GuiControl* control);
   void addNewControl(GuiControl* control);
   void selectAll();
   /// Appends without callback, even a control selected already.
   void addSelection(GuiControl* control);
   /// The first occurrence, without callback.
   void removeSelection(GuiControl* control);
   void clearSelection();
   bool isSelected(GuiControl* control) const;
   const Vector<GuiControl*>& getSelection() const { return mSelection; }
   /// 0 left, 1 centre, 2 right, 3 top, 4 bottom, 5 even vertical, 6 even
   /// horizontal spacing; nothing with fewer than two selected controls.
   void justify(S32 mode);
   /// Nudge; with a grid the controls land on the next grid line that way.
   void moveSelection(S32 dx, S32 dy);
   void bringToFront();
   void pushToBack();
   /// Every selected control into the trash ("onTrashSelection" first).
   void deleteSelection();
   /// Writes the selection as the set "guiClipboard"; nothing when the
   /// selection is empty or the file cannot be opened.
   void saveSelection(const char* fileName);
   /// Runs the file and moves the members of "guiClipboard" into the add set.
   void loadSelection(const char* fileName);
   /// (n, n); 0 turns snapping off.
   void setSnapToGrid(S32 step) { mSnapGrid.set(step, step); }
   const Point2I& getSnapGrid() const { return mSnapGrid; }
   DragMode getDragMode() const { return mDragMode; }

   /// The selection set refreshed from the selection.
   SimSet* getSelectedSet();
   SimGroup* getTrash();
   UndoManager* getUndoManager();

   void onControlInspectPreApply(GuiControl* control);
   void onControlInspectPostApply(GuiControl* control);

   // ---- Geometry ----------------------------------------------------------------------------
   /// The sizing edges whose knob (9 x 9 around it) holds the point; 0 for none.
   static U32 edgesAt(const Point2I& point, const RectI& box);
   /// v snapped toward zero to a multiple of step (step not 0).
   static S32 snapDown(S32 value, S32 step) { return value - value % step; }
   /// A control's box in this editor's coordinates.
   RectI boxOf(GuiControl* control) const;

private:
   void appendSelected(GuiControl* control);
   void removeSelectedAt(U32 index);
   void emptySelection();
   /// "onClearSelected", then the selection emptied.
   void clearWithCallback();
   /// A script callback on the editor; the argument goes as its id.
   void callback(const char* name, SimObject* argument = nullptr);
   /// syncSelectionSet, then the callback with the selection set's id.
   void callbackWithSet(const char* name);
   void syncSelectionSet();
   void offsetSelection(const Point2I& delta);
   void moveSelectionInto(GuiControl* newParent);
   bool findCursors();
   RectI rubberBandRect() const;
   GuiControl* hitControl(const Point2I& point, S32 layerLimit);
   void renderSelectionGuides(bool firstResponder);
   void renderGrid();

   Vector<GuiControl*> mSelection;
   SimObjectPtr<GuiControl> mCurrentAddSet;
   SimObjectPtr<GuiControl> mRoot;
   Point2I mLastMousePoint;
   Point2I mRubberBandAnchor;
   Point2I mSnapGrid;
   Point2I mMoveStartPoint;
   Vector<Point2I> mMoveStartPositions;
   SimObjectPtr<UndoManager> mUndoManager;
   SimObjectPtr<SimGroup> mTrash;
   SimObjectPtr<SimSet> mSelectionSet;
   enum CursorIndex
   {
      CursorDefault,
      CursorLeftRight,
      CursorUpDown,
      CursorNWSE,
      CursorNESW,
      CursorMove,
      CursorCount,
   };
   SimObjectPtr<GuiCursor> mCursors[CursorCount];
   DragMode mDragMode = DragNone;
   U32 mSizingEdges = 0;
};
