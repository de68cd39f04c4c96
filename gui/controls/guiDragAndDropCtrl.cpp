// guiDragAndDropCtrl.cpp -- the drag-and-drop carrier.
#include "gui/controls/guiDragAndDropCtrl.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "gui/core/guiCanvas.h"

#include <cstdio>

// Moves a control with the mouse and tells the controls beneath it, through script calls, that its
// first child is dragged over or dropped on them. A drag begins in startDragging, which takes the
// mouse lock and records the grab offset. Each move then shifts the carrier, finds the target
// under the cursor and sends the calls, with mLastTarget carrying the target from one move to the
// next.
IMPLEMENT_CONOBJECT(GuiDragAndDropControl);

void GuiDragAndDropControl::initPersistFields()
{
   Parent::initPersistFields();
   addField("deleteOnMouseUp", TypeBool, Offset(mDeleteOnMouseUp, GuiDragAndDropControl));
}

void GuiDragAndDropControl::startDragging(Point2I offset)
{
   GuiCanvas* canvas = findCanvas();
   if (!canvas)
      return;
   SimObjectPin pin(this);
   if (GuiControl* locked = canvas->getMouseLockedControl())
   {
      // The former holder is told of the leave before it loses the lock, and is pinned because it
      // is used after that call.
      SimObjectPin lockedPin(locked);
      locked->onMouseLeave(GuiEvent());
      locked->unlockMouse();
   }
   lockMouse();
   setFirstResponderTo(this);
   mLastTarget = nullptr;
   mOffset = offset;
}

GuiControl* GuiDragAndDropControl::findDragTarget(Point2I point, const char* method)
{
   GuiControl* parent = getParent();
   if (size() == 0 || !parent)
      return nullptr;
   // The carrier is hidden during the search, or the hit would be the carrier itself or its
   // payload.
   mVisible = false;
   GuiControl* hit = parent->findHitControl(point);
   mVisible = true;
   for (GuiControl* c = hit; c; c = c->getParent())
      if (c->isMethod(method))
         return c;
   return nullptr;
}

void GuiDragAndDropControl::sendDragEvent(GuiControl* target, const char* method)
{
   if (!target || !target->isMethod(method) || size() == 0)
      return;
   char payload[16], centre[32];
   std::snprintf(payload, sizeof(payload), "%u", U32(objectAt(0)->getId()));
   std::snprintf(centre, sizeof(centre), "%d %d", mBounds.point.x + mBounds.extent.x / 2,
                 mBounds.point.y + mBounds.extent.y / 2);
   SimObjectPin pin(target);
   Con::executefOnObject(target, 3, method, payload, centre);
}

void GuiDragAndDropControl::onMouseDown(const GuiEvent& event)
{
   startDragging(event.mousePoint - mBounds.point);
}

void GuiDragAndDropControl::onMouseDragged(const GuiEvent& event)
{
   SimObjectPin pin(this);
   mBounds.point = event.mousePoint - mOffset;
   GuiControl* enter = findDragTarget(event.mousePoint, "onControlDragEnter");
   // Exit goes out before enter, and only when the target changes. Either script may delete the
   // new target, so it is remembered only if it is still there.
   if (enter != mLastTarget.get())
   {
      SimObjectPin enterPin(enter);
      sendDragEvent(mLastTarget, "onControlDragExit");
      sendDragEvent(enter, "onControlDragEnter");
      mLastTarget = enter && !enter->isDeleted() ? enter : nullptr;
   }
   if (isDeleted())
      return;
   sendDragEvent(findDragTarget(event.mousePoint, "onControlDragged"), "onControlDragged");
}

void GuiDragAndDropControl::onMouseUp(const GuiEvent& event)
{
   SimObjectPin pin(this);
   unlockMouse();
   sendDragEvent(findDragTarget(event.mousePoint, "onControlDropped"), "onControlDropped");
   if (mDeleteOnMouseUp && !isDeleted())
      deleteObject();
}
