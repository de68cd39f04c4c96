// guiProgressCtrl.h -- a bar filled to a fraction of its width, with its text drawn over it.
#pragma once

#include "gui/controls/guiTextCtrl.h"

/// The fraction (0 .. 1) comes from `setValue` or, every frame, from the
/// bound variable.
class GuiProgressCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiProgressCtrl);

   F32 getProgress() const { return mProgress; }
   /// "%g" of the fraction.
   const char* getValue() override;
   /// The text read as a float, clamped to 0 .. 1.
   void setValue(const char* value) override;
   void beforeRender() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

private:
   F32 mProgress = 0.0f;
   char mValueText[64] = "";
};
