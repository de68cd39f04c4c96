// guiBitmapBorderCtrl.h -- a frame drawn from the eight pieces of the profile's bitmap array.
#pragma once

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

/// Pieces, in array order: top-left corner, top-right corner, top edge, left
/// edge, right edge, bottom-left corner, bottom edge, bottom-right corner.
/// Corners are drawn unscaled, edges stretched.  A profile with fewer than
/// eight pieces makes the wake fail.  The children are drawn first, so an
/// opaque profile's fill covers them.
class GuiBitmapBorderCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiBitmapBorderCtrl);
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;

private:
   enum { PieceCount = 8 };
   TextureHandle mTextureHandle;
};
