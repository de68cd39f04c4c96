// guiBackgroundCtrl.h -- a plain container that draws only its children.
#pragma once

#include "gui/core/guiControl.h"

/// A container with no fill and no border of its own.
class GuiBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiBackgroundCtrl);
   GuiBackgroundCtrl() { mIsContainer = true; }
   void onRender(Point2I offset, const RectI& updateRect) override { renderChildren(offset, updateRect); }
};
