// guiEditCtrlCommands.cpp -- the GUI editor's commands: selection changes, alignment, nudging, z-order, trash and clipboard files.
#include "gui/editor/guiEditCtrl.h"

#include "console/consoleCalls.h"
#include "console/objects/simManager.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"

// Changes what is selected and applies edits to the selected controls. Commands that build a new
// selection clear the old one with a callback, then append each control and report it. Script runs
// inside those callbacks and may delete objects, so controls needed afterwards are held in
// `SimObjectPtr` and tested again. Alignment, nudging and trashing instead loop over a copy of
// `mSelection`. New and pasted controls go into `mCurrentAddSet`, which falls back to `mRoot`.
void GuiEditCtrl::setRoot(GuiControl* control)
{
   mRoot = control;
   control->mIsContainer = true;
   mCurrentAddSet = control;
   // Runs last so that an "onClearSelected" handler already sees the new root and add set.
   clearWithCallback();
}

void GuiEditCtrl::addSelection(GuiControl* control)
{
   appendSelected(control);
}

void GuiEditCtrl::removeSelection(GuiControl* control)
{
   const S32 index = mSelection.indexOf(control);
   if (index >= 0)
      removeSelectedAt(U32(index));
}

void GuiEditCtrl::clearSelection()
{
   emptySelection();
}

void GuiEditCtrl::selectOnly(GuiControl* control)
{
   // The clear callback may delete the control; `keep` then turns null and the selection stays
   // empty. Passing null therefore just clears.
   SimObjectPtr<GuiControl> keep = control;
   clearWithCallback();
   if (!keep)
      return;
   // The root is not put into the selection here; choosing it makes it the add set.
   if (keep == mRoot)
   {
      mCurrentAddSet = mRoot;
      return;
   }
   appendSelected(keep);
   callback("onAddSelected", keep);
}

void GuiEditCtrl::selectControl(GuiControl* control)
{
   SimObjectPtr<GuiControl> keep = control;
   if (control == mRoot)
   {
      mCurrentAddSet = mRoot;
      clearWithCallback();
      return;
   }
   clearWithCallback();
   if (!keep)
      return;
   // Read after the callback, so a parent changed by the handler is the one used.
   mCurrentAddSet = keep->getParent();
   appendSelected(keep);
   callback("onAddSelected", keep);
}

void GuiEditCtrl::addNewControl(GuiControl* control)
{
   if (!mCurrentAddSet)
      mCurrentAddSet = mRoot;
   if (!mCurrentAddSet)
      return;
   SimObjectPtr<GuiControl> keep = control;
   mCurrentAddSet->addObject(control);
   clearWithCallback();
   if (!keep)
      return;
   appendSelected(keep);
   callback("onAddSelected", keep);
   // Tested once more because the "onAddSelected" handler may have deleted the new control.
   if (keep)
      callback("onAddNewCtrl", keep);
}

void GuiEditCtrl::selectAll()
{
   if (!mCurrentAddSet)
      return;
   clearWithCallback();
   if (!mCurrentAddSet)
      return;
   // Children are gathered before any of them is reported, so handlers that add, remove or delete
   // children do not disturb the walk. Children that are not controls are stored as null and
   // skipped below.
   Vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* child : *mCurrentAddSet)
      children.pushBack(dynamic_cast<GuiControl*>(child));
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      if (!child)
         continue;
      appendSelected(child);
      callback("onAddSelected", child);
   }
}

void GuiEditCtrl::justify(S32 mode)
{
   const U32 count = mSelection.size();
   if (count < 2 || mode < 0 || mode > 6)
      return;
   const Vector<GuiControl*> controls = mSelection;
   S32 minX = controls[0]->getPosition().x, minY = controls[0]->getPosition().y;
   S32 maxX = minX + controls[0]->getExtent().x, maxY = minY + controls[0]->getExtent().y;
   S32 sumW = 0, sumH = 0;
   for (GuiControl* c : controls)
   {
      const Point2I& p = c->getPosition();
      const Point2I& e = c->getExtent();
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x + e.x);
      maxY = std::max(maxY, p.y + e.y);
      sumW += e.x;
      sumH += e.y;
   }
   // The selection's bounding box is at least as wide and high as each control in it, so the
   // centring offset is not negative: with minX 10, width 100 and a control 30 wide, x becomes 10
   // + 35 = 45.
   const S32 width = maxX - minX, height = maxY - minY;

   if (mode >= 5)
   {
      const bool vertical = mode == 5;
      auto coord = [vertical](GuiControl* c) { return vertical ? c->getPosition().y : c->getPosition().x; };
      Vector<GuiControl*> order;
      for (GuiControl* c : controls)
      {
         U32 at = 0;
         // `<=` puts a control after those with an equal coordinate, so ties keep their selection
         // order.
         while (at < order.size() && coord(order[at]) <= coord(c))
            ++at;
         order.insert(at, c);
      }
      // Controls at x 0, 25 and 90 with widths 20, 30 and 10 span 100 and fill 60, so the gap is
      // 40 / 2 = 20 and they land at 0, 40 and 90. Overlapping controls can make the gap negative.
      // The division drops its remainder, so the last control may end a few pixels off the old
      // edge.
      const S32 gap = ((vertical ? height - sumH : width - sumW)) / S32(count - 1);
      S32 running = vertical ? minY : minX;
      for (GuiControl* c : order)
      {
         const Point2I& p = c->getPosition();
         const Point2I e = c->getExtent();
         c->resize(vertical ? Point2I(p.x, running) : Point2I(running, p.y), e);
         running += (vertical ? e.y : e.x) + gap;
      }
      return;
   }
   for (GuiControl* c : controls)
   {
      Point2I p = c->getPosition();
      const Point2I e = c->getExtent();
      switch (mode)
      {
      case 0: p.x = minX; break;
      case 1: p.x = minX + ((width - e.x) >> 1); break;
      case 2: p.x = maxX - e.x; break;
      case 3: p.y = minY; break;
      default: p.y = maxY - e.y; break;
      }
      c->resize(p, e);
   }
}

namespace
{
   /// One axis of a nudge: onto the grid, and one line further when moving forward from off the grid.
   S32 snapNudge(S32 value, S32 step, S32 nudge)
   {
      // An axis that is not nudged keeps its value, so a sideways nudge does not pull y onto the
      // grid. The test also keeps a zero step out of the modulo.
      if (!step || !nudge)
         return value;
      // With step 8, a nudge of +1 from 12 gives 13, rest 5, down to 8 and then up to 16; a nudge
      // of -1 gives 11, which drops to 8.
      const S32 rest = value % step;
      value -= rest;
      if (nudge > 0 && rest != 0)
         value += step;
      return value;
   }
}

void GuiEditCtrl::moveSelection(S32 dx, S32 dy)
{
   callbackWithSet("onPreSelectionNudged");
   // Copied after the callback, so selection changes made by its handler count.
   const Vector<GuiControl*> controls = mSelection;
   for (GuiControl* c : controls)
   {
      // A control deleted during the loop has left `mSelection`, so this check comes before the
      // copied pointer is used.
      if (!isSelected(c))
         continue;
      Point2I p = c->getPosition() + Point2I(dx, dy);
      p.x = snapNudge(p.x, mSnapGrid.x, dx);
      p.y = snapNudge(p.y, mSnapGrid.y, dy);
      c->resize(p, c->getExtent());
   }
   callbackWithSet("onPostSelectionNudged");
   if (mSelection.size() == 1)
      callback("onSelectionMoved", mSelection[0]);
}

void GuiEditCtrl::bringToFront()
{
   if (mSelection.size() == 1 && mCurrentAddSet)
      mCurrentAddSet->reorderChild(mSelection[0], nullptr);
}

void GuiEditCtrl::pushToBack()
{
   // `first()` needs a child to return, hence the test for an empty add set.
   if (mSelection.size() == 1 && mCurrentAddSet && !mCurrentAddSet->empty())
      mCurrentAddSet->reorderChild(mSelection[0], mCurrentAddSet->first());
}

void GuiEditCtrl::deleteSelection()
{
   callbackWithSet("onTrashSelection");
   // Fetched after the callback, since a handler may have deleted the previous trash group.
   SimGroup* trash = getTrash();
   const Vector<GuiControl*> controls = mSelection;
   // Emptied without "onClearSelected". If no trash is available, the controls stay in their
   // parents, merely deselected.
   emptySelection();
   if (!trash)
      return;
   for (GuiControl* c : controls)
      trash->addObject(c);
}

void GuiEditCtrl::saveSelection(const char* fileName)
{
   if (mSelection.empty())
      return;
   FileStream stream;
   if (!ResourceManager::openSave(stream, fileName, FileStream::Write))
      return;
   // A set refers to its members without taking them from their parents, so deleting it afterwards
   // leaves the controls in place.
   SimSet* clipboard = new SimSet;
   if (!clipboard->registerObject())
   {
      delete clipboard;
      return;
   }
   Sim::getRootGroup()->addObject(clipboard);
   // The name must be set before writing, because `loadSelection` finds the pasted set by it.
   clipboard->assignName("guiClipboard");
   for (GuiControl* c : mSelection)
      clipboard->addObject(c);
   clipboard->write(stream, 0);
   clipboard->deleteObject();
}

void GuiEditCtrl::loadSelection(const char* fileName)
{
   if (!mCurrentAddSet)
      mCurrentAddSet = mRoot;
   // Running the file is expected to create the set; if none is found, the selection is left
   // untouched.
   Con::executef(2, "exec", fileName);
   SimSet* clipboard = nullptr;
   if (!Sim::findObject("guiClipboard", clipboard))
      return;
   // Lets the deletion at the end be skipped when a handler has already deleted the set.
   SimObjectPtr<SimSet> keep = clipboard;
   if (!clipboard->empty() && mCurrentAddSet)
   {
      clearWithCallback();
      // Listed first, because adding a member to the add set and running its callback can change
      // what the clipboard holds.
      Vector<SimObjectPtr<GuiControl>> members;
      for (SimObject* member : *clipboard)
         if (GuiControl* c = dynamic_cast<GuiControl*>(member))
            members.pushBack(c);
      for (const SimObjectPtr<GuiControl>& c : members)
      {
         if (!c || !mCurrentAddSet)
            continue;
         mCurrentAddSet->addObject(c);
         appendSelected(c);
         callback("onAddSelected", c);
      }
      callbackWithSet("onAddNewCtrlSet");
   }
   if (keep)
      keep->deleteObject();
}

void GuiEditCtrl::onControlInspectPreApply(GuiControl* control)
{
   callback("onControlInspectPreApply", control);
}

void GuiEditCtrl::onControlInspectPostApply(GuiControl* control)
{
   callback("onControlInspectPostApply", control);
}
