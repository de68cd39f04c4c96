// guiTabPageCtrl.cpp -- the tab page control and the contained tab order.
#include "gui/controls/guiTabPageCtrl.h"

#include "core/stringTable.h"

// Gives a text control the behaviour of a plain container and supplies the tab search. nextTabStop
// and prevTabStop differ only in the direction flag they pass to guiContainedTabStop. That
// function asks the children and records the answer in the container.
IMPLEMENT_CONOBJECT(GuiTabPageCtrl);

GuiControl* guiContainedTabStop(GuiControl* container, GuiControl* current, bool firstCall, bool forward)
{
   if (!current || !(current == container || container->isDescendant(current)))
      return nullptr;
   GuiControl* found = nullptr;
   // Children are asked in list order for both directions; objects that are not controls are
   // skipped.
   for (U32 i = 0; i < container->size() && !found; i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(container->objectAt(S32(i))))
      {
         const bool first = firstCall && i == 0;
         found = forward ? child->nextTabStop(current, first) : child->prevTabStop(current, first);
      }
   if (!found)
      found = forward ? container->firstTabStop() : container->lastTabStop();
   container->mFirstResponder = found;
   return found;
}

GuiTabPageCtrl::GuiTabPageCtrl()
{
   mBounds.extent.set(100, 200);
   mActive = true;
   mIsContainer = true;
   mInitialText = StringTable::insert("TabPage");
}

void GuiTabPageCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControl::onRender(offset, updateRect);
}

void GuiTabPageCtrl::onSleep()
{
   // Skips GuiTextCtrl::onSleep, so the font reference must be dropped here.
   GuiControl::onSleep();
   mFont = Resource<GFont>();
}

GuiControl* GuiTabPageCtrl::findHitControl(const Point2I& point, S32 initialLayer)
{
   return GuiControl::findHitControl(point, initialLayer);
}

void GuiTabPageCtrl::onMouseDown(const GuiEvent& event)
{
   setUpdate();
   GuiControl* hit = findHitControl(globalToLocal(event.mousePoint));
   // The hit can be the page itself; forwarding to it would call this method again without end.
   if (hit && hit != this)
      hit->onMouseDown(event);
}

GuiControl* GuiTabPageCtrl::nextTabStop(GuiControl* curResponder, bool firstCall)
{
   return guiContainedTabStop(this, curResponder, firstCall, true);
}

GuiControl* GuiTabPageCtrl::prevTabStop(GuiControl* curResponder, bool firstCall)
{
   return guiContainedTabStop(this, curResponder, firstCall, false);
}

void GuiTabPageCtrl::setText(const char* text)
{
   Parent::setText(text);
   // The caption is drawn by the book, so the book needs the redraw.
   if (GuiControl* book = getParent())
      book->setUpdate();
}
