// guiScriptNotifyCtrl.cpp -- the script notification control.
#include "gui/controls/guiScriptNotifyCtrl.h"

#include "console/console.h"

#include <cstdio>

// Lets GuiControl handle each tree, size or focus event first and then offers it to script through
// notify, which drops it unless its flag is set and the method exists. The flags are persistent
// fields that start false, so a fresh control sends nothing.
IMPLEMENT_CONOBJECT(GuiScriptNotifyCtrl);

void GuiScriptNotifyCtrl::initPersistFields()
{
   typedef GuiScriptNotifyCtrl N;
   addGroup("Callbacks");
   addField("onChildAdded", TypeBool, Offset(mOnChildAdded, N));
   addField("onChildRemoved", TypeBool, Offset(mOnChildRemoved, N));
   addField("onChildResized", TypeBool, Offset(mOnChildResized, N));
   addField("onParentResized", TypeBool, Offset(mOnParentResized, N));
   addField("onResize", TypeBool, Offset(mOnResize, N));
   addField("onLoseFirstResponder", TypeBool, Offset(mOnLoseFirstResponder, N));
   addField("onGainFirstResponder", TypeBool, Offset(mOnGainFirstResponder, N));
   endGroup("Callbacks");
   Parent::initPersistFields();
}

void GuiScriptNotifyCtrl::notify(bool enabled, const char* name, GuiControl* child)
{
   if (!enabled || !isMethod(name))
      return;
   // The script method may delete this control, so the pin is held until the call returns.
   SimObjectPin pin(this);
   if (child)
   {
      char id[16];
      // The longest 32-bit id has 10 digits, so 16 bytes hold it with its terminator.
      std::snprintf(id, sizeof(id), "%u", U32(child->getId()));
      Con::executefOnObject(this, 2, name, id);
   }
   else
      Con::executefOnObject(this, 1, name);
}

void GuiScriptNotifyCtrl::onChildAdded(GuiControl* child)
{
   Parent::onChildAdded(child);
   notify(mOnChildAdded, "onChildAdded", child);
}

void GuiScriptNotifyCtrl::onChildRemoved(GuiControl* child)
{
   Parent::onChildRemoved(child);
   notify(mOnChildRemoved, "onChildRemoved", child);
}

void GuiScriptNotifyCtrl::childResized(GuiControl* child)
{
   Parent::childResized(child);
   notify(mOnChildResized, "onChildResized", child);
}

void GuiScriptNotifyCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   // The flag is read after the parent call returns, so the pin has to span both statements.
   SimObjectPin pin(this);
   Parent::resize(newPosition, newExtent);
   notify(mOnResize, "onResize");
}

void GuiScriptNotifyCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   SimObjectPin pin(this);
   Parent::parentResized(oldParentExtent, newParentExtent);
   notify(mOnParentResized, "onParentResized");
}

void GuiScriptNotifyCtrl::onLoseFirstResponder()
{
   Parent::onLoseFirstResponder();
   notify(mOnLoseFirstResponder, "onLoseFirstResponder");
}

void GuiScriptNotifyCtrl::notifyGainedFocus()
{
   // Tests the outcome, not the request: setFirstResponderTo may name another control. The earlier
   // state is not compared, so setting the focus again on its present holder sends the notice
   // again.
   if (isFirstResponder())
      notify(mOnGainFirstResponder, "onGainFirstResponder");
}

void GuiScriptNotifyCtrl::setFirstResponder()
{
   SimObjectPin pin(this);
   Parent::setFirstResponder();
   notifyGainedFocus();
}

void GuiScriptNotifyCtrl::setFirstResponderTo(GuiControl* firstResponder)
{
   SimObjectPin pin(this);
   Parent::setFirstResponderTo(firstResponder);
   notifyGainedFocus();
}
