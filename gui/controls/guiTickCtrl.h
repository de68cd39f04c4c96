// guiTickCtrl.h -- a control that the fixed tick also advances.
#pragma once

#include "gui/core/guiControl.h"
#include "platform/tickable.h"

/// Subclasses override the ITickable steps they need; the rest do nothing.
class GuiTickCtrl : public GuiControl, public virtual ITickable
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiTickCtrl);

   void blendBetweenTicks(F32 fraction) override {}
   void stepFixedTick() override {}
   void advanceFrameTime(F32 seconds) override {}
};
