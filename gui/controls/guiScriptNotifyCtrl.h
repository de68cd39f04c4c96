// guiScriptNotifyCtrl.h -- a plain control that forwards chosen tree, size and focus notices to script.
#pragma once

#include "gui/core/guiControl.h"

/// Each notice is sent only when its field is set and the namespace defines
/// the method of the same name: "onChildAdded", "onChildRemoved" and
/// "onChildResized" (with the child's id), "onResize", "onParentResized",
/// "onLoseFirstResponder" and "onGainFirstResponder" (only when this
/// control itself becomes the focus).
class GuiScriptNotifyCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiScriptNotifyCtrl);
   static void initPersistFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onChildRemoved(GuiControl* child) override;
   void onChildAdded(GuiControl* child) override;
   void setFirstResponder() override;
   void setFirstResponderTo(GuiControl* firstResponder) override;
   void onLoseFirstResponder() override;

private:
   /// The callback, when enabled and defined; child may be null.
   void notify(bool enabled, const char* name, GuiControl* child = nullptr);
   void notifyGainedFocus();

   bool mOnChildAdded = false;
   bool mOnChildRemoved = false;
   bool mOnResize = false;
   bool mOnChildResized = false;
   bool mOnParentResized = false;
   bool mOnLoseFirstResponder = false;
   bool mOnGainFirstResponder = false;
};
