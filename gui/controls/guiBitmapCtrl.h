// guiBitmapCtrl.h -- one bitmap, stretched over the control or tiled from a scrollable start offset.
#pragma once

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

/// The texture is held only while the control is awake.  Without one (no
/// name, or a file that cannot be loaded) only the border outline is drawn.
class GuiBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiBitmapCtrl);
   GuiBitmapCtrl();
   static void initPersistFields();

   /// An empty name drops the texture; resize takes the bitmap's size.
   void setBitmap(const char* name, bool resize = false);
   /// Scrolls the tiles: the start offset becomes (x, y) plus half the
   /// bitmap, each reduced into 0 .. 255.
   void setValue(S32 x, S32 y);
   const Point2I& getStartOffset() const { return mStartOffset; }
   const TextureHandle& getTexture() const { return mTextureHandle; }

   void inspectPostApply() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;

   StringTableEntry mBitmapName;
   bool mWrap = false;

protected:
   TextureHandle mTextureHandle;
   Point2I mStartOffset;

private:
   static bool setBitmapField(void* object, const char* data);
   static const char* getBitmapField(void* object, const char* data);
};
