// guiMouseEventCtrl.h -- reports every mouse event over it to script with the modifiers, the point and the click count.
#pragma once

#include "gui/core/guiControl.h"

/// Each handler calls the script method of its own name with ("%d"
/// modifier bits, "%d %d" canvas point, "%d" click count).  With lockMouse
/// the presses lock the mouse and the releases free it, so drags that leave
/// the control still reach it.  Registering the class also sets the
/// "$EventModifier::*" globals to the modifier bits.
class GuiMouseEventCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiMouseEventCtrl);
   static void initPersistFields();

   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   void onRightMouseDragged(const GuiEvent& event) override;

   bool mLockMouse = false;

private:
   void sendMouseEvent(const char* name, const GuiEvent& event);
};
