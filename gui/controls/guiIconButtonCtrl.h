// guiIconButtonCtrl.h -- the icon button (frame, icon and caption) and the toolbox button (three pictures, a radio button).
#pragma once

#include "gui/controls/guiButtonCtrl.h"

/// A push button with a bevelled or bitmap-array frame (pieces by state:
/// normal 1, highlighted 2, pressed 3, inactive 4; nine-piece when the
/// profile's border is -2, else three-piece), an icon at the left or right
/// and a caption beside the icon ("Right") or centred ("Center").  The
/// other text locations draw no caption.
class GuiIconButtonCtrl : public GuiButtonCtrl
{
   typedef GuiButtonCtrl Parent;

public:
   enum IconLocation
   {
      IconLocLeft = 0,
      IconLocRight = 1,
      IconLocNone = 2,
   };
   enum TextLocation
   {
      TextLocNone = 0,
      TextLocBottom = 1,
      TextLocRight = 2,
      TextLocTop = 3,
      TextLocLeft = 4,
      TextLocCenter = 5,
   };

   DECLARE_CONOBJECT(GuiIconButtonCtrl);
   GuiIconButtonCtrl();
   static void initPersistFields();

   /// Stores the name; loads the icon only while awake.
   void setBitmap(const char* name);
   const TextureHandle& getIcon() const { return mIconTexture; }

   bool onWake() override;
   void onSleep() override;
   void inspectPostApply() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

protected:
   void renderFrame(const RectI& r, S32 state);

   StringTableEntry mIconBitmapName;
   TextureHandle mIconTexture;
   S32 mIconLocation = IconLocLeft;
   S32 mTextLocation = TextLocLeft;
   S32 mTextMargin = 4;
   Point2I mButtonMargin;
   bool mFitBitmapToButton = false;
};

/// A square tool-palette button, a radio button by default: the hover and
/// lowered pictures fill it, the normal picture is centred unscaled over
/// them; without a normal picture the caption is shown instead.
class GuiToolboxButtonCtrl : public GuiButtonCtrl
{
   typedef GuiButtonCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiToolboxButtonCtrl);
   GuiToolboxButtonCtrl();
   static void initPersistFields();

   void setNormalBitmap(const char* name);
   void setLoweredBitmap(const char* name);
   void setHoverBitmap(const char* name);

   bool onWake() override;
   void onSleep() override;
   void inspectPostApply() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

protected:
   /// Stores the name; loads the picture only while awake.
   void setPicture(StringTableEntry& name, TextureHandle& texture, const char* newName);

   StringTableEntry mNormalBitmapName;
   StringTableEntry mLoweredBitmapName;
   StringTableEntry mHoverBitmapName;
   TextureHandle mNormalTexture;
   TextureHandle mLoweredTexture;
   TextureHandle mHoverTexture;
};
