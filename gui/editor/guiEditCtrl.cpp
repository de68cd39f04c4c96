// guiEditCtrl.cpp -- the GUI editor's interactive editing: mouse, keys, cursors, knobs, snapping, reparenting and drawing.
#include "gui/editor/guiEditCtrl.h"

#include "console/consoleCalls.h"
#include "console/consoleVariables.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "gui/core/guiCanvas.h"
#include "platform/inputCodes.h"
#include "undo/undo.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Lets the user select, move, size and reparent the controls under mRoot. onMouseDown chooses
// mDragMode, onMouseDragged acts on it, and onMouseUp finishes the gesture and resets it.
// mCurrentAddSet is the container being worked in: it limits hit tests by layer and supplies the
// candidates for the rubber band. mSelection holds plain pointers, kept valid by delete
// notifications that appendSelected and removeSelectedAt add and remove. Script callbacks and
// control handlers can change or delete controls midway, so the handlers pin the editor and test
// their pointers again after such calls.
IMPLEMENT_CONOBJECT(GuiEditCtrl);

namespace
{
   // The editor that receives the inspector hooks, or null. The last one to wake takes the place,
   // so the clean-up code clears it only if it still points to itself.
   GuiEditCtrl* gAwakeEditor = nullptr;

   // The hook's only argument is the control, so the editor has to be found through gAwakeEditor.
   void notifyPreApply(GuiControl* control)
   {
      if (gAwakeEditor)
         gAwakeEditor->onControlInspectPreApply(control);
   }

   void notifyPostApply(GuiControl* control)
   {
      if (gAwakeEditor)
         gAwakeEditor->onControlInspectPostApply(control);
   }

   /// Ends an owned object whether or not it was ever registered.
   template <class T>
   void destroyOwned(SimObjectPtr<T>& slot)
   {
      T* object = slot.get();
      // Emptied before the object is destroyed, so nothing that runs during the destruction can
      // reach it through the slot.
      slot = nullptr;
      if (!object)
         return;
      // An editor that was never registered still owns the unregistered objects its constructor
      // made, and those are simply deleted.
      if (object->isProperlyAdded())
         object->deleteObject();
      else
         delete object;
   }

   /// Brings an owned object back when a script deleted it.
   template <class T, class... Args>
   T* ensureOwned(SimObjectPtr<T>& slot, bool registerIt, Args... args)
   {
      if (!slot)
      {
         T* object = new T(args...);
         // When registration fails the slot stays empty and the caller gets null, so callers have
         // to allow for that.
         if (registerIt && !object->registerObject())
         {
            delete object;
            return nullptr;
         }
         slot = object;
      }
      return slot.get();
   }

   bool shiftHeld(const GuiEvent& event) { return (event.modifier & SI_SHIFT) != 0; }
}

GuiEditCtrl::GuiEditCtrl()
{
   mActive = true;
   mMoveStartPoint.set(-1, -1);
   // getUndoManager passes the same 100 when it has to create the manager again; keep the two
   // equal.
   mUndoManager = new UndoManager(100);
   mTrash = new SimGroup;
   mSelectionSet = new SimSet;
}

// After onRemove the slots are already empty and these calls do nothing; they matter for an editor
// that was never registered.
GuiEditCtrl::~GuiEditCtrl()
{
   destroyOwned(mTrash);
   destroyOwned(mSelectionSet);
   destroyOwned(mUndoManager);
   if (gAwakeEditor == this)
   {
      gAwakeEditor = nullptr;
      GuiEditorHooks::install(nullptr, nullptr);
   }
}

void GuiEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
}

GuiEditCtrl* GuiEditCtrl::getAwakeEditor()
{
   return gAwakeEditor;
}

// ---- Lifecycle ---------------------------------------------------------------------------------

bool GuiEditCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mTrash->registerObject();
   mSelectionSet->registerObject();
   mUndoManager->registerObject();
   return true;
}

void GuiEditCtrl::onRemove()
{
   Parent::onRemove();
   // Drops the delete notifications without running onClearSelected, unlike clearWithCallback.
   emptySelection();
   destroyOwned(mTrash);
   destroyOwned(mSelectionSet);
   destroyOwned(mUndoManager);
}

bool GuiEditCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   gAwakeEditor = this;
   GuiEditorHooks::install(notifyPreApply, notifyPostApply);
   setEditing(true);
   // Reads with defaults and writes the values back, so both preferences exist afterwards. If
   // neither was set, they become false and 8, and the grid is 0, which the drag code takes as no
   // snapping.
   const bool snap = Con::getBoolVariable("$pref::GuiEditor::snap2grid", false);
   const S32 size = Con::getIntVariable("$pref::GuiEditor::snap2gridsize", 8);
   Con::setBoolVariable("$pref::GuiEditor::snap2grid", snap);
   Con::setIntVariable("$pref::GuiEditor::snap2gridsize", size);
   setSnapToGrid(snap ? size : 0);
   return true;
}

void GuiEditCtrl::onSleep()
{
   if (gAwakeEditor == this)
   {
      gAwakeEditor = nullptr;
      GuiEditorHooks::install(nullptr, nullptr);
   }
   Parent::onSleep();
}

void GuiEditCtrl::onDeleteNotify(SimObject* object)
{
   // A watched control is going away: forget every occurrence (and its move
   // start), so nothing dangles when a script deletes a selected control.
   for (S32 i = S32(mSelection.size()) - 1; i >= 0; --i)
   {
      if (mSelection[U32(i)] != object)
         continue;
      mSelection.erase(U32(i));
      // Start positions are recorded only when a move begins, so this list can be shorter. Erasing
      // at the same index keeps the two lists in step.
      if (U32(i) < mMoveStartPositions.size())
         mMoveStartPositions.erase(U32(i));
   }
   Parent::onDeleteNotify(object);
}

// ---- Selection bookkeeping ---------------------------------------------------------------------

void GuiEditCtrl::appendSelected(GuiControl* control)
{
   mSelection.pushBack(control);
   addDeleteNotify(control);
}

void GuiEditCtrl::removeSelectedAt(U32 index)
{
   // Fetched before the erase, since the notification has to be removed from the control itself.
   GuiControl* control = mSelection[index];
   mSelection.erase(index);
   removeDeleteNotify(control);
}

void GuiEditCtrl::emptySelection()
{
   while (!mSelection.empty())
      removeSelectedAt(mSelection.size() - 1);
}

void GuiEditCtrl::clearWithCallback()
{
   // The callback runs first, so the script can still ask for the selection that is about to go.
   callback("onClearSelected");
   emptySelection();
}

// An object is passed to the script as its id in text form; without one the callback gets no
// argument.
void GuiEditCtrl::callback(const char* name, SimObject* argument)
{
   if (argument)
   {
      char id[16];
      std::snprintf(id, sizeof(id), "%d", argument->getId());
      Con::executefOnObject(this, 2, name, id);
   }
   else
      Con::executefOnObject(this, 1, name);
}

bool GuiEditCtrl::isSelected(GuiControl* control) const
{
   return mSelection.contains(control);
}

void GuiEditCtrl::syncSelectionSet()
{
   // The set is a copy for scripts, rebuilt from mSelection each time, so whatever a script added
   // to it in between is lost.
   SimSet* set = ensureOwned(mSelectionSet, isProperlyAdded());
   if (!set)
      return;
   set->clear();
   for (GuiControl* control : mSelection)
      set->addObject(control);
}

SimSet* GuiEditCtrl::getSelectedSet()
{
   syncSelectionSet();
   return mSelectionSet;
}

SimGroup* GuiEditCtrl::getTrash()
{
   return ensureOwned(mTrash, isProperlyAdded());
}

UndoManager* GuiEditCtrl::getUndoManager()
{
   return ensureOwned(mUndoManager, isProperlyAdded(), 100u);
}

void GuiEditCtrl::callbackWithSet(const char* name)
{
   syncSelectionSet();
   // If the set could not be created, the pointer is null and the callback runs without an
   // argument.
   callback(name, mSelectionSet);
}

// ---- Geometry ----------------------------------------------------------------------------------

RectI GuiEditCtrl::boxOf(GuiControl* control) const
{
   // Goes through global coordinates, so the result is in the editor's own space however deep the
   // control is nested.
   return RectI(globalToLocal(control->localToGlobal(Point2I(0, 0))), control->getExtent());
}

// Returns the edges of the knob under p, or 0. Knob centres lie 4 pixels outside the box: a box at
// (100, 50) sized 40 by 20 has its right knob at (143, 59), so (141, 60) gives EdgeRight. On small
// controls knobs overlap and the first in the table wins. renderSelectionGuides computes the same
// centres and must change along with this.
U32 GuiEditCtrl::edgesAt(const Point2I& p, const RectI& box)
{
   const S32 x = box.point.x, y = box.point.y;
   const S32 r = x + box.extent.x - 1, b = y + box.extent.y - 1;
   const S32 mx = (x + r) >> 1, my = (y + b) >> 1;
   struct Knob
   {
      S32 x, y;
      U32 edges;
   };
   const Knob knobs[] = {
      {x - 4, y - 4, EdgeLeft | EdgeTop},     {mx, y - 4, EdgeTop},       {r + 4, y - 4, EdgeRight | EdgeTop},
      {x - 4, b + 4, EdgeLeft | EdgeBottom},  {mx, b + 4, EdgeBottom},    {r + 4, b + 4, EdgeRight | EdgeBottom},
      {x - 4, my, EdgeLeft},                  {r + 4, my, EdgeRight},
   };
   for (const Knob& k : knobs)
      if (std::abs(p.x - k.x) <= 4 && std::abs(p.y - k.y) <= 4)
         return k.edges;
   return 0;
}

// Works for a drag in any direction and includes both end pixels: from (30, 10) to (10, 40) the
// band starts at (10, 10) and is 21 by 31.
RectI GuiEditCtrl::rubberBandRect() const
{
   const S32 x0 = std::min(mRubberBandAnchor.x, mLastMousePoint.x), x1 = std::max(mRubberBandAnchor.x, mLastMousePoint.x);
   const S32 y0 = std::min(mRubberBandAnchor.y, mLastMousePoint.y), y1 = std::max(mRubberBandAnchor.y, mLastMousePoint.y);
   return RectI(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

GuiControl* GuiEditCtrl::hitControl(const Point2I& point, S32 layerLimit)
{
   // Needs mRoot; the mouse handlers return early without one.
   return mRoot->findHitControl(point, layerLimit);
}

bool GuiEditCtrl::findCursors()
{
   // The order must match the Cursor constants, which index both this table and mCursors.
   static const char* const names[CursorCount] = {"DefaultCursor", "LeftRightCursor", "UpDownCursor",
                                                  "NWSECursor",    "NESWCursor",      "MoveCursor"};
   bool all = true;
   // The lookup by name runs only while a slot is empty. One missing cursor makes the result
   // false, and updateCursorShape then leaves the cursor as it is.
   for (const SimObjectPtr<GuiCursor>& c : mCursors)
      all = all && c;
   if (all)
      return true;
   all = true;
   for (U32 i = 0; i < CursorCount; ++i)
   {
      GuiCursor* cursor = nullptr;
      Sim::findObject(names[i], cursor);
      mCursors[i] = cursor;
      all = all && cursor;
   }
   return all;
}

// ---- Editing state -----------------------------------------------------------------------------

void GuiEditCtrl::setEditing(bool on)
{
   mActive = on;
   clearWithCallback();
   // With no add set, the next mouse press starts again from mRoot.
   if (on && isAwake())
      mCurrentAddSet = nullptr;
}

void GuiEditCtrl::changeAddSet(GuiControl* control, bool clearSelection)
{
   // Returning here also skips the clearing, so naming the current set again keeps the selection.
   if (control == mCurrentAddSet)
      return;
   if (clearSelection)
      clearWithCallback();
   mCurrentAddSet = control;
}

void GuiEditCtrl::offsetSelection(const Point2I& delta)
{
   // Walks a copy because resize can lead to changes in mSelection. isSelected compares pointers
   // without using them, so a control deleted meanwhile, which onDeleteNotify has already taken
   // out, is skipped.
   const Vector<GuiControl*> controls = mSelection;
   for (GuiControl* c : controls)
      if (isSelected(c) && !c->isLocked())
         c->resize(c->getPosition() + delta, c->getExtent());
   if (mSelection.size() == 1)
      callback("onSelectionMoved", mSelection[0]);
}

void GuiEditCtrl::moveSelectionInto(GuiControl* newParent)
{
   const Vector<GuiControl*> controls = mSelection;
   for (GuiControl* c : controls)
   {
      if (!isSelected(c) || c->getParent() == newParent || c->isLocked())
         continue;
      // Keeps the control in place on screen. Take one at (10, 10) in a parent at (100, 100), so
      // at (110, 110) globally. In a new parent at (50, 50) its unchanged position puts it at (60,
      // 60), the old point is (50, 50) in its local space, and adding that gives (60, 60), which
      // is (110, 110) again.
      const Point2I global = c->localToGlobal(Point2I(0, 0));
      newParent->addObject(c);
      const Point2I d = c->globalToLocal(global);
      c->mBounds.point += d;
   }
   callback("onSelectionParentChange");
}

// ---- Cursor ------------------------------------------------------------------------------------

void GuiEditCtrl::updateCursorShape(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent)
{
   showCursor = true;
   if (mSelection.size() != 1 || !findCursors())
      return;
   // During sizing the edges grabbed at the press decide, as the pointer can leave the knob when
   // snapping or the minimum size holds the control back.
   const U32 edges = mDragMode == DragSize ? mSizingEdges
                                             : edgesAt(globalToLocal(lastEvent.mousePoint), boxOf(mSelection[0]));
   switch (edges)
   {
   case EdgeLeft:
   case EdgeRight:
      cursor = mCursors[CursorLeftRight];
      break;
   case EdgeTop:
   case EdgeBottom:
      cursor = mCursors[CursorUpDown];
      break;
   case EdgeLeft | EdgeTop:
   case EdgeRight | EdgeBottom:
      cursor = mCursors[CursorNWSE];
      break;
   case EdgeRight | EdgeTop:
   case EdgeLeft | EdgeBottom:
      cursor = mCursors[CursorNESW];
      break;
   default:
      cursor = nullptr;
      break;
   }
   // A knob's cursor takes precedence over the move cursor.
   if (mDragMode == DragMove && !cursor)
      cursor = mCursors[CursorMove];
}

// ---- Mouse -------------------------------------------------------------------------------------

void GuiEditCtrl::onMouseDown(const GuiEvent& event)
{
   if (!isEditing() || !mRoot)
      return;
   SimObjectPin pin(this);
   setFirstResponder();
   lockMouse();
   mLastMousePoint = globalToLocal(event.mousePoint);

   // Knobs are tested before the hit test because they lie outside the control's box, where the
   // hit test would find something else. They exist for the mouse only with a single control
   // selected.
   if (mSelection.size() == 1)
   {
      const U32 edges = edgesAt(mLastMousePoint, boxOf(mSelection[0]));
      if (edges)
      {
         mSizingEdges = edges;
         mDragMode = DragSize;
         // Sent before anything changes, so a script can record the old state; onMouseUp sends the
         // matching onPostEdit.
         callbackWithSet("onPreEdit");
         return;
      }
   }

   if (!mCurrentAddSet)
      mCurrentAddSet = mRoot;
   SimObjectPtr<GuiControl> hit = hitControl(mLastMousePoint, mCurrentAddSet->mLayer);
   // The control under the mouse may take the press for itself. Its handler may also delete it,
   // which is why hit is tested after the call.
   if (hit->onMouseDownEditor(event, localToGlobal(Point2I(0, 0))) || !hit)
      return;

   if (isSelected(hit))
   {
      if (shiftHeld(event))
      {
         callback("onRemoveSelected", hit);
         // The callback may have deleted the control, so it is tested again.
         if (hit)
            removeSelection(hit);
         mDragMode = DragNone;
      }
      else
      {
         mMoveStartPoint = event.mousePoint;
         // Stored in the order of mSelection, since the Shift handling in onMouseDragged pairs the
         // two lists by index.
         mMoveStartPositions.clear();
         for (GuiControl* c : mSelection)
            mMoveStartPositions.pushBack(c->getPosition());
         mDragMode = DragMove;
         callbackWithSet("onPreEdit");
      }
      return;
   }
   // A press on the add set's own area starts a rubber band, and Shift keeps what is already
   // selected.
   if (hit == mCurrentAddSet)
   {
      if (!shiftHeld(event))
         clearWithCallback();
      mRubberBandAnchor = mLastMousePoint;
      mDragMode = DragRubberBand;
      return;
   }

   GuiControl* parent = hit->getParent();
   // Shift extends the selection only with direct children of the current add set. Other presses
   // move the add set to the parent of the control that was hit and start a new selection there.
   if (shiftHeld(event) && parent == mCurrentAddSet)
   {
      appendSelected(hit);
      callback("onAddSelected", hit);
   }
   else if (hit != mRoot)
   {
      mCurrentAddSet = parent;
      clearWithCallback();
      if (hit)
      {
         appendSelected(hit);
         callback("onAddSelected", hit);
      }
   }
   // A press that newly selects a control does not start a move; the next press on it does.
   mDragMode = DragNone;
}

void GuiEditCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!isEditing() || !mRoot || !mCurrentAddSet)
      return;
   SimObjectPin pin(this);
   const Point2I p = globalToLocal(event.mousePoint);
   if (hitControl(p, mCurrentAddSet->mLayer)->onMouseDraggedEditor(event, localToGlobal(Point2I(0, 0))))
      return;

   if (mDragMode == DragSize)
   {
      if (mSelection.size() != 1 || mSelection[0]->isLocked())
         return;
      GuiControl* c = mSelection[0];
      Point2I m = mCurrentAddSet->globalToLocal(event.mousePoint);
      if (mSnapGrid.x)
         m.x = snapDown(m.x, mSnapGrid.x);
      if (mSnapGrid.y)
         m.y = snapDown(m.y, mSnapGrid.y);
      const S32 x = c->getPosition().x, y = c->getPosition().y;
      const S32 w = c->getExtent().x, h = c->getExtent().y;
      const S32 minW = c->getMinExtent().x, minH = c->getMinExtent().y;
      S32 nx = x, ny = y, nw = w, nh = h;
      // The right edge stays fixed while the left one is dragged. With x = 40, w = 60 and a
      // minimum of 8, m.x = 30 gives x 30 and width 70, while m.x = 97 would leave 3, so the width
      // becomes 8 and x becomes 92. The top edge works the same way.
      if (mSizingEdges & EdgeLeft)
      {
         nx = m.x;
         nw = x + w - m.x;
         if (nw < minW)
         {
            nw = minW;
            nx = x + w - minW;
         }
      }
      else if (mSizingEdges & EdgeRight)
      {
         nw = m.x - x;
         if (mSnapGrid.x)
            nw = snapDown(nw, mSnapGrid.x);
         nw = std::max(nw, minW);
      }
      if (mSizingEdges & EdgeTop)
      {
         ny = m.y;
         nh = y + h - m.y;
         if (nh < minH)
         {
            nh = minH;
            ny = y + h - minH;
         }
      }
      else if (mSizingEdges & EdgeBottom)
         nh = std::max(m.y - y, minH);
      // Applies to position and size alike, so dragging one edge also puts the values that were
      // not dragged through snapDown.
      if (mSnapGrid.x)
      {
         nx = snapDown(nx, mSnapGrid.x);
         nw = snapDown(nw, mSnapGrid.x);
      }
      if (mSnapGrid.y)
      {
         ny = snapDown(ny, mSnapGrid.y);
         nh = snapDown(nh, mSnapGrid.y);
      }
      // resize and childResized may lead to the control's deletion, so it is held by a pointer
      // that can be tested.
      SimObjectPtr<GuiControl> sized = c;
      c->resize(Point2I(nx, ny), Point2I(nw, nh));
      if (mCurrentAddSet && sized)
         mCurrentAddSet->childResized(sized);
      if (sized)
         callback("onSelect", sized);
      return;
   }

   if (mDragMode != DragMove || mSelection.empty())
   {
      // The rubber band runs from its anchor to this point, so updating it is all that a band drag
      // needs.
      mLastMousePoint = p;
      return;
   }

   // The top left corner of the unlocked selection is what snaps. All the controls then move by
   // one delta and keep their distances.
   Point2I minPoint(INT_MAX, INT_MAX);
   for (GuiControl* c : mSelection)
   {
      if (c->isLocked())
         continue;
      minPoint.x = std::min(minPoint.x, c->getPosition().x);
      minPoint.y = std::min(minPoint.y, c->getPosition().y);
   }
   // With every selected control locked nothing moves; the corner is then
   // taken as 0 so the arithmetic stays in range.
   if (minPoint.x == INT_MAX)
      minPoint.set(0, 0);
   Point2I delta;
   for (S32 axis = 0; axis < 2; ++axis)
   {
      const S32 step = axis ? mSnapGrid.y : mSnapGrid.x;
      const S32 lo = axis ? minPoint.y : minPoint.x;
      // The target for the corner, not the distance. A corner at 13 and a mouse movement of 6 give
      // 19; if snapDown turns that into 16, the delta is 3. With a step of 0 the delta is the full
      // 6.
      S32 t = (axis ? p.y - mLastMousePoint.y : p.x - mLastMousePoint.x) + lo;
      if (step)
         t = snapDown(t, step);
      (axis ? delta.y : delta.x) = t - lo;
   }

   // Shift holds the move to one axis. While the pointer is within 9 pixels of the press on an
   // axis, the controls return to their start on that axis and its delta is dropped; close to the
   // press both can apply.
   if (shiftHeld(event))
   {
      const Point2I d = event.mousePoint - mMoveStartPoint;
      // Copies of both lists keep the indices paired even if a resize changes the selection.
      const Vector<GuiControl*> controls = mSelection;
      const Vector<Point2I> starts = mMoveStartPositions;
      if (std::abs(d.y) <= 9)
      {
         for (U32 i = 0; i < controls.size() && i < starts.size(); ++i)
         {
            GuiControl* c = controls[i];
            if (isSelected(c) && !c->isLocked() && c->getPosition().y != starts[i].y)
               c->resize(Point2I(c->getPosition().x, starts[i].y), c->getExtent());
         }
         delta.y = 0;
      }
      if (std::abs(d.x) <= 9)
      {
         for (U32 i = 0; i < controls.size() && i < starts.size(); ++i)
         {
            GuiControl* c = controls[i];
            if (isSelected(c) && !c->isLocked() && c->getPosition().x != starts[i].x)
               c->resize(Point2I(starts[i].x, c->getPosition().y), c->getExtent());
         }
         delta.x = 0;
      }
   }

   offsetSelection(delta);
   // The move ran callbacks, so the root, the add set and the selection may all have changed.
   if (!mRoot || !mCurrentAddSet || mSelection.empty())
      return;

   // The container under the pointer, looking through the moving controls.
   for (GuiControl* c : mSelection)
      c->setVisible(false);
   GuiControl* container = hitControl(p, mCurrentAddSet->mLayer);
   for (GuiControl* c : mSelection)
      c->setVisible(true);
   // Climbs from whatever was hit to the nearest control that can hold children.
   while (container && !container->mIsContainer)
      container = container->getParent();
   if (container && container != mSelection[0]->getParent())
   {
      SimObjectPtr<GuiControl> target = container;
      moveSelectionInto(container);
      // Passing false keeps the moved controls selected.
      if (target)
         changeAddSet(target, false);
   }
   // Advances by the movement applied, not to p, so the part lost to snapping counts in the next
   // event. If the mouse moved 6 and the controls 3, the other 3 remain.
   mLastMousePoint += delta;
}

void GuiEditCtrl::onMouseUp(const GuiEvent& event)
{
   if (!isEditing() || !mRoot || !mCurrentAddSet)
      return;
   SimObjectPin pin(this);
   if (hitControl(mLastMousePoint, mCurrentAddSet->mLayer)->onMouseUpEditor(event, localToGlobal(Point2I(0, 0))))
      return;

   unlockMouse();
   mMoveStartPoint.set(-1, -1);
   mMoveStartPositions.clear();
   mLastMousePoint = globalToLocal(event.mousePoint);

   if (mDragMode == DragRubberBand && mCurrentAddSet)
   {
      const RectI band = rubberBandRect();
      // The children are copied into checked pointers because onAddSelected may delete some or
      // alter the set. Objects that are not controls become null and are skipped.
      Vector<SimObjectPtr<GuiControl>> children;
      for (SimObject* child : *mCurrentAddSet)
         children.pushBack(dynamic_cast<GuiControl*>(child));
      for (const SimObjectPtr<GuiControl>& child : children)
      {
         if (!child || isSelected(child))
            continue;
         const RectI box = boxOf(child);
         // The last pixel inside the box: at 10 with an extent of 20 that is 29. Both corners must
         // lie in the band, so a control only partly covered is not selected.
         const Point2I bottomRight(box.point.x + box.extent.x - 1, box.point.y + box.extent.y - 1);
         if (band.containsPoint(box.point) && band.containsPoint(bottomRight))
         {
            appendSelected(child);
            callback("onAddSelected", child);
         }
      }
   }
   if (mSelection.size() == 1)
      callback("onSelect", mSelection[0]);
   if (mDragMode == DragMove || mDragMode == DragSize)
      callbackWithSet("onPostEdit");
   setFirstResponder();
   // Reset last because the tests above still need to know which gesture is ending.
   mDragMode = DragNone;
}

void GuiEditCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (!isEditing() || !mRoot)
      return;
   SimObjectPin pin(this);
   setFirstResponder();
   SimObjectPtr<GuiControl> hit = hitControl(globalToLocal(event.mousePoint), mLayer - 1);
   // A right press on another control makes that control the add set. On the current add set it
   // goes one level up and selects the control, except at the root, which has nowhere to go.
   if (hit != mCurrentAddSet)
   {
      clearWithCallback();
      mCurrentAddSet = hit;
   }
   else if (hit != mRoot)
   {
      mCurrentAddSet = hit->getParent();
      selectOnly(hit);
   }
   if (!hit)
      return;
   GuiEvent copy = event;
   copy.mousePoint = mLastMousePoint;
   hit->onRightMouseDownEditor(copy, localToGlobal(Point2I(0, 0)));
}

// ---- Keys --------------------------------------------------------------------------------------

bool GuiEditCtrl::onKeyDown(const GuiEvent& event)
{
   if (!isEditing())
      return Parent::onKeyDown(event);
   // Ctrl combinations are reported as not handled, even with Delete or Backspace.
   if (event.modifier & SI_CTRL)
      return false;
   if (event.keyCode == KEY_BACKSPACE || event.keyCode == KEY_DELETE)
   {
      SimObjectPin pin(this);
      deleteSelection();
      callback("onDelete");
      return true;
   }
   return false;
}

// ---- Drawing -----------------------------------------------------------------------------------

void GuiEditCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const bool firstResponder = isFirstResponder();
   if (isEditing() && mCurrentAddSet)
   {
      const Point2I at = mCurrentAddSet->localToGlobal(Point2I(0, 0));
      const Point2I ext = mCurrentAddSet->getExtent();
      // Five nested frames, from 5 pixels outside the add set to 1, growing more opaque inward.
      // For a set at x = 100 and 50 wide, the first starts at 95 and is 60 wide, the last starts
      // at 99 and is 52 wide.
      for (S32 i = 0; i < 5; ++i)
         dglDrawRect(RectI(at.x - 5 + i, at.y - 5 + i, ext.x + 10 - 2 * i, ext.y + 10 - 2 * i),
                     ColorI(50, 101, 152, U8(160 + 10 * i)));
   }
   if (isEditing())
      renderSelectionGuides(firstResponder);
   if (isEditing() && mDragMode == DragRubberBand)
   {
      RectI band = rubberBandRect();
      band.point += offset;
      dglDrawRect(band, ColorI(255, 255, 255, 255));
   }
   // The frames, guides and band are already drawn, so the children cover them; the grid comes
   // afterwards and lies on top.
   renderChildren(offset, updateRect);
   // Both grid steps must be nonzero, since renderGrid's loops would never advance on a step of 0.
   if (isEditing() && mCurrentAddSet && mSnapGrid.x && mSnapGrid.y && (mDragMode == DragMove || mDragMode == DragSize))
   {
      // The children leave the clip at the last one drawn; the grid covers the whole add set.
      dglSetClipRect(updateRect);
      renderGrid();
   }
}

void GuiEditCtrl::renderSelectionGuides(bool firstResponder)
{
   const ColorI nearGuide(0, 255, 0, U8(0.6f * 255 + 0.5f));
   const ColorI farGuide(0, 255, 0, U8(0.3f * 255 + 0.5f));
   const ColorI black(0, 0, 0, 255), white(255, 255, 255, 255), grey(128, 128, 128, 255);
   // A single selected control gets black knobs outlined in white, several get the reverse, and
   // without keyboard focus the fill is grey.
   ColorI fill = mSelection.size() == 1 ? black : white;
   const ColorI outline = mSelection.size() == 1 ? white : black;
   if (!firstResponder)
      fill = grey;
   // The editor's bottom right corner in global coordinates, where the fainter guides end.
   const Point2I e = localToGlobal(getExtent());
   for (GuiControl* c : mSelection)
   {
      const Point2I at = c->localToGlobal(Point2I(0, 0));
      const S32 x = at.x, y = at.y;
      const S32 r = x + c->getExtent().x - 1, b = y + c->getExtent().y - 1;
      if (x > 0)
      {
         dglDrawLine(0, y, x, y, nearGuide);
         if (y > 0)
            dglDrawLine(x, 0, x, y, nearGuide);
         if (b > 0)
            dglDrawLine(0, b, x, b, nearGuide);
      }
      if (r > 0 && y > 0)
         dglDrawLine(r, 0, r, y, nearGuide);
      if (x < e.x && b < e.y)
         dglDrawLine(x, b, x, e.y, farGuide);
      if (r < e.x)
      {
         if (b < e.y)
         {
            dglDrawLine(r, b, r, e.y, farGuide);
            dglDrawLine(r, b, e.x, b, farGuide);
         }
         if (y < e.y)
            dglDrawLine(r, y, e.x, y, farGuide);
      }
      // The same centres as in edgesAt, so the mouse finds the knobs where they are drawn.
      const S32 mx = (x + r) >> 1, my = (y + b) >> 1;
      const Point2I knobs[] = {{x - 4, y - 4}, {x - 4, my}, {x - 4, b + 4}, {r + 4, y - 4},
                               {r + 4, my},    {r + 4, b + 4}, {mx, y - 4}, {mx, b + 4}};
      for (const Point2I& k : knobs)
      {
         dglDrawRectFill(RectI(k.x - 3, k.y - 3, 6, 6), fill);
         dglDrawRect(RectI(k.x - 4, k.y - 4, 8, 8), outline);
      }
   }
}

void GuiEditCtrl::renderGrid()
{
   S32 sx = mSnapGrid.x, sy = mSnapGrid.y;
   // Thins out a fine grid by doubling it at most twice: a step of 2 becomes 4 and then 8. Only
   // the x step is tested, and y grows by the same factor.
   for (S32 i = 0; i < 2 && sx < 6; ++i)
   {
      sx *= 2;
      sy *= 2;
   }
   const Point2I origin = mCurrentAddSet->localToGlobal(Point2I(0, 0));
   const Point2I ext = mCurrentAddSet->getExtent();
   // Pixel centres, in one list.
   std::vector<Point2F> points;
   // Starts one step in, so no dots fall on the set's left or top edge; a set no larger than one
   // step gets none.
   for (S32 j = sy; j < ext.y; j += sy)
      for (S32 i = sx; i < ext.x; i += sx)
         points.push_back(Point2F(F32(origin.x + i) + 0.5f, F32(origin.y + j) + 0.5f));
   if (points.empty())
      return;
   dglEnableAlphaBlend();
   dglDisable(DglCapability::Texture2D);
   dglSetColor(ColorI(50, 50, 254, 200));
   dglDrawPrimitive(DglPrimitive::Points, points.data(), points.size());
   dglDisable(DglCapability::Blend);
}
