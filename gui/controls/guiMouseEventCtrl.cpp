// guiMouseEventCtrl.cpp -- the mouse event control.
#include "gui/controls/guiMouseEventCtrl.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"

#include <cstdio>

// Forwards mouse events to script methods as text arguments. Each handler passes its name and
// event to sendMouseEvent, which formats the numbers and calls the method on this object. With
// mLockMouse set, the left and right press and release handlers change the mouse lock before they
// call script.
IMPLEMENT_CONOBJECT(GuiMouseEventCtrl);

void GuiMouseEventCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lockMouse", TypeBool, Offset(mLockMouse, GuiMouseEventCtrl));

   // Each two-sided value is the sum of its left and right bits: 1 + 2 = 3, 4 + 8 = 12, 16 + 32 =
   // 48. Script can therefore test either side or both with a bitwise and.
   Con::setIntVariable("$EventModifier::LSHIFT", 1);
   Con::setIntVariable("$EventModifier::RSHIFT", 2);
   Con::setIntVariable("$EventModifier::SHIFT", 3);
   Con::setIntVariable("$EventModifier::LCTRL", 4);
   Con::setIntVariable("$EventModifier::RCTRL", 8);
   Con::setIntVariable("$EventModifier::CTRL", 12);
   Con::setIntVariable("$EventModifier::LALT", 16);
   Con::setIntVariable("$EventModifier::RALT", 32);
   Con::setIntVariable("$EventModifier::ALT", 48);
}

void GuiMouseEventCtrl::sendMouseEvent(const char* name, const GuiEvent& event)
{
   // The longest point text is two 11-character numbers, a blank and the terminator, 24 bytes, so
   // 32 is enough.
   char modifier[32], point[32], count[32];
   std::snprintf(modifier, sizeof(modifier), "%d", event.modifier);
   std::snprintf(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   std::snprintf(count, sizeof(count), "%d", event.mouseClickCount);
   Con::executefOnObject(this, 4, name, modifier, point, count);
}

void GuiMouseEventCtrl::onMouseDown(const GuiEvent& event)
{
   // Locking comes first, so the script method already runs with the mouse locked.
   if (mLockMouse)
      lockMouse();
   sendMouseEvent("onMouseDown", event);
}

void GuiMouseEventCtrl::onMouseUp(const GuiEvent& event)
{
   // The lock is given up before script runs, so the handler may open or lock something else.
   if (mLockMouse)
      unlockMouse();
   sendMouseEvent("onMouseUp", event);
}

void GuiMouseEventCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (mLockMouse)
      lockMouse();
   sendMouseEvent("onRightMouseDown", event);
}

void GuiMouseEventCtrl::onRightMouseUp(const GuiEvent& event)
{
   if (mLockMouse)
      unlockMouse();
   sendMouseEvent("onRightMouseUp", event);
}

void GuiMouseEventCtrl::onMouseMove(const GuiEvent& event) { sendMouseEvent("onMouseMove", event); }
void GuiMouseEventCtrl::onMouseDragged(const GuiEvent& event) { sendMouseEvent("onMouseDragged", event); }
void GuiMouseEventCtrl::onMouseEnter(const GuiEvent& event) { sendMouseEvent("onMouseEnter", event); }
void GuiMouseEventCtrl::onMouseLeave(const GuiEvent& event) { sendMouseEvent("onMouseLeave", event); }
void GuiMouseEventCtrl::onRightMouseDragged(const GuiEvent& event) { sendMouseEvent("onRightMouseDragged", event); }
