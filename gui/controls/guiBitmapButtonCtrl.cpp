// guiBitmapButtonCtrl.cpp -- the bitmap button's picture family and drawing, and its captioned form.
#include "gui/controls/guiBitmapButtonCtrl.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"

#include <cstdio>
#include <cstring>

// Draws a button from up to four pictures, found by adding suffixes to one base name. setBitmap
// stores the name and, while the control is awake, loads the pictures with fallbacks for those not
// found; onWake calls it to load them and onSleep releases them. When drawing, drawState picks the
// picture, and without one the parent class draws the button. The text form shares all this and
// adds the caption on top.
IMPLEMENT_CONOBJECT(GuiBitmapButtonCtrl);
IMPLEMENT_CONOBJECT(GuiBitmapButtonTextCtrl);

bool guiLoadButtonTexture(TextureHandle& handle, const char* name)
{
   if (!name || !name[0])
   {
      handle.release();
      return false;
   }
   handle = TextureHandle(name, BitmapTexture, true);
   return !handle.isNull();
}

GuiBitmapButtonCtrl::GuiBitmapButtonCtrl()
{
   mBitmapName = StringTable::insert("");
   mBounds.extent.set(140, 30);
}

void GuiBitmapButtonCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiBitmapButtonCtrl));
}

void GuiBitmapButtonCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable::insert(name ? name : "");
   // While asleep only the name is kept; onWake passes it in again to load the pictures.
   if (!mAwake)
      return;
   mTextureNormal.release();
   mTextureHilight.release();
   mTextureDepressed.release();
   mTextureInactive.release();
   const size_t length = std::strlen(mBitmapName);
   // The limit leaves room in the 1024-byte buffer for a two-character suffix and the terminator:
   // 1021 + 2 + 1 = 1024.
   if (length > 1021)
      Con::errorf("GuiBitmapButtonCtrl::setBitmap() - bitmap name of %u characters is too long.", U32(length));
   else if (length > 0)
   {
      char buffer[1024];
      // Each call rewrites the same buffer, so a result is good only until the next call.
      auto suffixed = [&](const char* suffix) {
         std::snprintf(buffer, sizeof(buffer), "%s%s", mBitmapName, suffix);
         return buffer;
      };
      // The order matters, as later pictures fall back on earlier ones. If only "play_n" and
      // "play_h" exist, normal is "play_n", depressed takes "play_h" and inactive takes "play_n".
      if (!guiLoadButtonTexture(mTextureNormal, mBitmapName))
         guiLoadButtonTexture(mTextureNormal, suffixed("_n"));
      if (!guiLoadButtonTexture(mTextureHilight, suffixed("_h")))
         mTextureHilight = mTextureNormal;
      if (!guiLoadButtonTexture(mTextureDepressed, suffixed("_d")))
         mTextureDepressed = mTextureHilight;
      if (!guiLoadButtonTexture(mTextureInactive, suffixed("_i")))
         mTextureInactive = mTextureNormal;
      if (mTextureNormal.isNull() && mTextureHilight.isNull() && mTextureDepressed.isNull() &&
          mTextureInactive.isNull())
         Con::warnf("GuiBitmapButtonCtrl::setBitmap() - no picture found for '%s'; drawn as a plain button.",
                    mBitmapName);
   }
   setUpdate();
}

bool GuiBitmapButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Each wake makes the button active, so an inactive state set beforehand does not last.
   setActive(true);
   // Must follow the parent's wake, since setBitmap loads nothing until mAwake is set.
   setBitmap(mBitmapName);
   return true;
}

void GuiBitmapButtonCtrl::onSleep()
{
   mTextureNormal.release();
   mTextureHilight.release();
   mTextureDepressed.release();
   mTextureInactive.release();
   Parent::onSleep();
}

void GuiBitmapButtonCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Only a size of exactly (0, 0) asks for the picture's own size; any other extent is kept and
   // the picture is stretched to it.
   if (mBounds.extent == Point2I(0, 0) && !mTextureNormal.isNull())
      resize(mBounds.point, Point2I(S32(mTextureNormal.getWidth()), S32(mTextureNormal.getHeight())));
}

GuiBitmapButtonCtrl::DrawState GuiBitmapButtonCtrl::drawState() const
{
   // The order sets the priority: an inactive button never looks pressed, and a pressed or
   // switched-on one ignores the mouse highlight.
   if (!mActive)
      return Inactive;
   if (mDepressed || mStateOn)
      return Depressed;
   if (mMouseOver)
      return Hilight;
   return Normal;
}

void GuiBitmapButtonCtrl::drawPicture(TextureObject* texture, Point2I offset)
{
   // Clears any colour left by earlier drawing, which would otherwise tint the picture.
   dglClearBitmapModulation();
   dglDrawBitmapStretch(texture, RectI(offset, mBounds.extent));
}

void GuiBitmapButtonCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   TextureObject* texture = nullptr;
   switch (drawState())
   {
      case Normal: texture = mTextureNormal.getTextureObject(); break;
      case Hilight: texture = (mTextureHilight ? mTextureHilight : mTextureNormal).getTextureObject(); break;
      case Depressed: texture = mTextureDepressed.getTextureObject(); break;
      case Inactive: texture = (mTextureInactive ? mTextureInactive : mTextureNormal).getTextureObject(); break;
   }
   if (!texture)
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   drawPicture(texture, offset);
   renderChildren(offset, updateRect);
}

void GuiBitmapButtonTextCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   TextureObject* texture = nullptr;
   switch (drawState())
   {
      case Normal: texture = mTextureNormal.getTextureObject(); break;
      case Hilight: texture = mTextureHilight.getTextureObject(); break;
      case Depressed: texture = mTextureDepressed.getTextureObject(); break;
      case Inactive: texture = (mTextureInactive ? mTextureInactive : mTextureNormal).getTextureObject(); break;
   }
   GuiControlProfile* profile = mProfile;
   if (!texture || !profile)
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   drawPicture(texture, offset);
   // Set after the picture, because drawPicture clears the modulation; only what is drawn from
   // here on takes the font colour.
   dglSetBitmapModulation(profile->fontColor().toColorF());
   Point2I textAt = offset + profile->mTextOffset;
   // Only a button being held down shifts its caption. One that is merely switched on shows the
   // depressed picture with the text in its usual place.
   if (mDepressed)
      textAt += Point2I(1, 1);
   renderJustifiedText(textAt, mBounds.extent, mButtonText);
   renderChildren(offset, updateRect);
}
