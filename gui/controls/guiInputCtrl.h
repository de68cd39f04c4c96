// guiInputCtrl.h -- reports raw key, button and hat events to script (key-binding screens).
#pragma once

#include "gui/core/guiControl.h"

/// Holds the mouse lock and the keyboard focus from wake to sleep, so it
/// sees every raw event first.  Script: "onInputEvent"(device, event text,
/// "1" for a press or "0" for the release of a modifier key).
class GuiInputCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiInputCtrl);

   /// Without a profile, "GuiInputCtrlProfile" when it exists.
   bool onWake() override;
   void onSleep() override;
   bool onInputEvent(const InputEvent& event) override;
};
