// guiControlListPopUp.h -- a pop-up listing every GUI control class that can be created (the editor's new-control chooser).
#pragma once

#include "gui/controls/guiPopUpMenuCtrl.h"

/// The list is built once, when the control is registered: `GuiControl`
/// and its subclasses, except the canvas and input-control families, sorted.
class GuiControlListPopUp : public GuiPopUpMenuCtrl
{
   typedef GuiPopUpMenuCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiControlListPopUp);
   bool onAdd() override;
};
