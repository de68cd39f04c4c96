// guiBitmapButtonCtrl.h -- push buttons drawn from a family of bitmaps that share a base name (normal, _h, _d, _i).
#pragma once

#include "gui/controls/guiButtonCtrl.h"

/// Loads the named picture as a clamped bitmap texture into handle; an empty
/// name empties it.  True when the handle holds a texture.
bool guiLoadButtonTexture(TextureHandle& handle, const char* name);

/// The pictures are found by suffix when the control wakes (or when the
/// bitmap is set while awake):
///   normal       name, else name + "_n"
///   highlighted  name + "_h", else the normal picture
///   pressed      name + "_d", else the highlighted picture
///   inactive     name + "_i", else the normal picture
/// A state without a picture draws as a plain push button with its caption.
class GuiBitmapButtonCtrl : public GuiButtonCtrl
{
   typedef GuiButtonCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiBitmapButtonCtrl);
   GuiBitmapButtonCtrl();
   static void initPersistFields();

   /// Stores the name; loads the pictures only while awake.  Names longer
   /// than 1021 characters load nothing.
   void setBitmap(const char* name);
   const char* getBitmap() const { return mBitmapName; }

   bool onWake() override;
   void onSleep() override;
   void inspectPostApply() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   const TextureHandle& getNormal() const { return mTextureNormal; }
   const TextureHandle& getHilight() const { return mTextureHilight; }
   const TextureHandle& getDepressed() const { return mTextureDepressed; }
   const TextureHandle& getInactive() const { return mTextureInactive; }

protected:
   enum DrawState
   {
      Normal,
      Hilight,
      Depressed,
      Inactive,
   };
   DrawState drawState() const;
   /// Stretched over the control with the modulation cleared.
   void drawPicture(TextureObject* texture, Point2I offset);

   StringTableEntry mBitmapName;
   TextureHandle mTextureNormal;
   TextureHandle mTextureHilight;
   TextureHandle mTextureDepressed;
   TextureHandle mTextureInactive;
};

/// A bitmap button that draws its caption over the picture (one pixel right
/// and down while pressed).  Only the inactive picture falls back to the
/// normal one here.
class GuiBitmapButtonTextCtrl : public GuiBitmapButtonCtrl
{
   typedef GuiBitmapButtonCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiBitmapButtonTextCtrl);

   void onRender(Point2I offset, const RectI& updateRect) override;
};
