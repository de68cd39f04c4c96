// guiEditorRuler.h -- a ruler strip with pixel ticks that follows the scrolling of a scroll control.
#pragma once

#include "gui/core/guiControl.h"

/// Wider than high: ticks along x; otherwise along y.  Ticks every 10
/// pixels of content, 9 long every 100, 6 every 20, else 4.
class GuiEditorRuler : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiEditorRuler);
   GuiEditorRuler();
   static void initPersistFields();

   void onRender(Point2I offset, const RectI& updateRect) override;
   void beforeRender() override { setUpdate(); }

   /// Name or id of the `GuiScrollCtrl` followed.
   StringTableEntry mRefCtrl;
};
