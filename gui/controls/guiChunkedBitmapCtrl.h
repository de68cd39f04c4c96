// guiChunkedBitmapCtrl.h -- a large bitmap held in chunks of at most 256 x 256, stretched or tiled.
#pragma once

#include "dgl/chunkedTexture.h"
#include "gui/core/guiControl.h"

/// The texture is loaded at wake: from the bound variable's value when
/// useVariable is set, else from "bitmap".  Without a texture the control
/// draws as a plain control.
class GuiChunkedBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiChunkedBitmapCtrl);
   GuiChunkedBitmapCtrl();
   static void initPersistFields();

   /// Reloads through a sleep and wake when awake.
   void setBitmap(const char* name);
   const ChunkedTextureHandle& getTexture() const { return mTexHandle; }

   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;

   StringTableEntry mBitmapName;
   bool mUseVariable = false;
   bool mTile = false;

private:
   /// Every chunk stretched into its share of (position, size).
   void renderRegion(const Point2I& position, const Point2I& size);

   ChunkedTextureHandle mTexHandle;
};
