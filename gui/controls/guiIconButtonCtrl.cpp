// guiIconButtonCtrl.cpp -- the icon button and the toolbox button.
#include "gui/controls/guiIconButtonCtrl.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "bindings/math/mathTypes.h"
#include "gui/core/guiDefaultControlRender.h"

// Implements two buttons that keep picture names permanently but hold textures only while awake. A
// setter interns the name and loads the texture if the control is awake; onWake runs the stored
// names through the same setters, and onSleep releases the textures. Rendering picks a background
// from the shared button state (pressed or on, hovered, active), then draws the picture and the
// caption. After an edit in the inspector, a zero extent is replaced by one taken from the loaded
// picture.
IMPLEMENT_CONOBJECT(GuiIconButtonCtrl);
IMPLEMENT_CONOBJECT(GuiToolboxButtonCtrl);

namespace
{
   // Pairs each stored value with the word used for it in the field; the count passed to the table
   // below must match the number of entries.
   const EnumTable::Enums gIconLocEnums[] = {
      {GuiIconButtonCtrl::IconLocLeft, "Left"},
      {GuiIconButtonCtrl::IconLocRight, "Right"},
      {GuiIconButtonCtrl::IconLocNone, "None"},
   };
   const EnumTable gIconLocTable(3, gIconLocEnums);

   const EnumTable::Enums gTextLocEnums[] = {
      {GuiIconButtonCtrl::TextLocNone, "None"},     {GuiIconButtonCtrl::TextLocBottom, "Bottom"},
      {GuiIconButtonCtrl::TextLocRight, "Right"},   {GuiIconButtonCtrl::TextLocTop, "Top"},
      {GuiIconButtonCtrl::TextLocLeft, "Left"},     {GuiIconButtonCtrl::TextLocCenter, "Center"},
   };
   const EnumTable gTextLocTable(6, gTextLocEnums);
}

// ---- GuiIconButtonCtrl -------------------------------------------------------------------------

GuiIconButtonCtrl::GuiIconButtonCtrl() : mButtonMargin(4, 4)
{
   mIconBitmapName = StringTable::insert("");
   mBounds.extent.set(140, 30);
}

void GuiIconButtonCtrl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiIconButtonCtrl I;
   addField("buttonMargin", TypePoint2I, Offset(mButtonMargin, I));
   addField("iconBitmap", TypeFilename, Offset(mIconBitmapName, I));
   // The member holds the plain enum number, and the table passed here translates it to and from
   // its name.
   addField("iconLocation", TypeEnum, Offset(mIconLocation, I), 1, &gIconLocTable);
   addField("sizeIconToButton", TypeBool, Offset(mFitBitmapToButton, I));
   addField("textLocation", TypeEnum, Offset(mTextLocation, I), 1, &gTextLocTable);
   addField("textMargin", TypeS32, Offset(mTextMargin, I));
}

void GuiIconButtonCtrl::setBitmap(const char* name)
{
   // A null name is treated as an empty one. Interning gives the member a string that outlives the
   // caller's buffer.
   mIconBitmapName = StringTable::insert(name ? name : "");
   // While asleep only the name is kept; onWake calls this method again to load the texture.
   if (!mAwake)
      return;
   guiLoadButtonTexture(mIconTexture, mIconBitmapName);
   setUpdate();
}

bool GuiIconButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   // Passes the stored name back in just to trigger the load. This works only if mAwake is already
   // set, so it has to stay after the parent's wake.
   setBitmap(mIconBitmapName);
   if (mProfile)
      mProfile->buildBitmapArray();
   return true;
}

void GuiIconButtonCtrl::onSleep()
{
   // The name is kept, so the next wake can load the icon again.
   mIconTexture.release();
   Parent::onSleep();
}

void GuiIconButtonCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // An extent of exactly (0, 0) asks for a size that fits the icon with 4 extra pixels each way:
   // a 32x32 icon gives 36x36. It needs a loaded texture, so nothing happens while the icon is
   // missing.
   if (mBounds.extent == Point2I(0, 0) && !mIconTexture.isNull())
      resize(mBounds.point, Point2I(S32(mIconTexture.getWidth()) + 4, S32(mIconTexture.getHeight()) + 4));
}

void GuiIconButtonCtrl::renderFrame(const RectI& r, S32 state)
{
   // The profile is not tested here; onRender calls this only after its own null check.
   GuiControlProfile* profile = mProfile;
   if (profile->mBorder == -2)
      guiRenderNinePieceBorder(r, state, profile);
   else
      guiRenderThreePieceBar(r, state, profile);
}

void GuiIconButtonCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
   {
      renderChildren(offset, updateRect);
      return;
   }
   RectI r(offset, mBounds.extent);
   const ColorI& textColor = mActive ? profile->fontColor() : profile->fontColorNA();
   // Without bitmap pieces the frame is drawn as plain boxes, so every state below needs both
   // variants.
   const bool pieces = !profile->mBitmapArrayRects.empty();

   // Pressed or switched on is tested first and regardless of mActive, so an inactive button that
   // is on still shows the pressed frame.
   if (mDepressed || mStateOn)
   {
      if (pieces)
         renderFrame(r, 3);
      else
         guiRenderLoweredBox(r, profile);
   }
   else if (mMouseOver && mActive)
   {
      if (pieces)
         renderFrame(r, 2);
      else
         guiRenderRaisedBox(r, profile);
   }
   else if (!pieces)
      guiRenderFilledBorder(r, profile->mBorderColorNA, profile->mFillColorNA);
   else
      renderFrame(r, mActive ? 1 : 4);

   const bool showIcon = !mIconTexture.isNull() && mIconLocation != IconLocNone;
   // Stays 0 when no icon is drawn, so the caption arithmetic below reserves no room for it.
   const S32 iconWidth = showIcon ? S32(mIconTexture.getWidth()) : 0;
   if (showIcon)
   {
      const S32 iconHeight = S32(mIconTexture.getHeight());
      RectI iconRect;
      // Fitting overrides the location and ignores the icon's proportions: a 140x30 button with
      // margin 4 gives 132x22 at (4, 4). Otherwise a left icon hangs from the top margin and a
      // right one is measured from the bottom right corner: a 16x16 icon lands at (120, 10).
      if (mFitBitmapToButton)
         iconRect = RectI(offset + mButtonMargin, mBounds.extent - mButtonMargin - mButtonMargin);
      else if (mIconLocation == IconLocLeft)
         iconRect = RectI(offset + mButtonMargin, Point2I(iconWidth, iconHeight));
      else
         iconRect = RectI(Point2I(offset.x + mBounds.extent.x - iconWidth - mButtonMargin.x,
                                  offset.y + mBounds.extent.y - iconHeight - mButtonMargin.y),
                          Point2I(iconWidth, iconHeight));
      // Clears any colour left by earlier drawing, which would otherwise tint the icon.
      dglClearBitmapModulation();
      dglDrawBitmapStretch(mIconTexture.getTextureObject(), iconRect);
   }

   GFont* font = profile->getFont();
   if (font && mTextLocation != TextLocNone && mButtonText)
   {
      dglSetBitmapModulation(textColor.toColorF());
      const S32 textWidth = S32(font->measureText(mButtonText));
      // Centres the line vertically: a height of 30 and a font height of 14 give 8.
      const S32 y = (mBounds.extent.y - S32(font->getHeight())) / 2;
      bool draw = true;
      S32 x = 0;
      // With a 16 pixel icon, margins of 4 and a width of 140, "Right" starts at 4 + 16 + 4 = 24.
      // "Center" centres a 60 pixel text in the room beside the icon, 16 + (140 - 16 - 60) / 2 =
      // 48, or at 40 when there is no icon.
      if (mTextLocation == TextLocRight)
         x = mTextMargin + (showIcon ? iconWidth + mButtonMargin.x : 0);
      else if (mTextLocation == TextLocCenter)
         x = showIcon ? iconWidth + (mBounds.extent.x - iconWidth - textWidth) / 2 : (mBounds.extent.x - textWidth) / 2;
      else
         draw = false;
      if (draw)
         dglDrawText(font, offset + Point2I(x, y), mButtonText, profile->mFontColors, 9);
   }
   renderChildren(offset, updateRect);
}

// ---- GuiToolboxButtonCtrl ----------------------------------------------------------------------

GuiToolboxButtonCtrl::GuiToolboxButtonCtrl()
{
   mNormalBitmapName = StringTable::insert("");
   mLoweredBitmapName = StringTable::insert("sceneeditor/client/images/buttondown");
   mHoverBitmapName = StringTable::insert("sceneeditor/client/images/buttonup");
   mMinExtent.set(16, 16);
   mBounds.extent.set(48, 48);
   mButtonType = ButtonTypeRadio;
   mTipHoverTime = 100;
}

void GuiToolboxButtonCtrl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiToolboxButtonCtrl T;
   addField("normalBitmap", TypeFilename, Offset(mNormalBitmapName, T));
   addField("loweredBitmap", TypeFilename, Offset(mLoweredBitmapName, T));
   addField("hoverBitmap", TypeFilename, Offset(mHoverBitmapName, T));
}

void GuiToolboxButtonCtrl::setPicture(StringTableEntry& name, TextureHandle& texture, const char* newName)
{
   // name and texture are references to members, so a caller must pass the two that belong
   // together.
   name = StringTable::insert(newName ? newName : "");
   if (!mAwake)
      return;
   guiLoadButtonTexture(texture, name);
   setUpdate();
}

void GuiToolboxButtonCtrl::setNormalBitmap(const char* name) { setPicture(mNormalBitmapName, mNormalTexture, name); }
void GuiToolboxButtonCtrl::setLoweredBitmap(const char* name) { setPicture(mLoweredBitmapName, mLoweredTexture, name); }
void GuiToolboxButtonCtrl::setHoverBitmap(const char* name) { setPicture(mHoverBitmapName, mHoverTexture, name); }

bool GuiToolboxButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   // These calls reload the stored names, and must follow the parent's wake because setPicture
   // skips loading while mAwake is false.
   setNormalBitmap(mNormalBitmapName);
   setLoweredBitmap(mLoweredBitmapName);
   setHoverBitmap(mHoverBitmapName);
   return true;
}

void GuiToolboxButtonCtrl::onSleep()
{
   mNormalTexture.release();
   mLoweredTexture.release();
   mHoverTexture.release();
   Parent::onSleep();
}

void GuiToolboxButtonCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Takes the picture's exact size, without the extra pixels the icon button adds.
   if (mBounds.extent == Point2I(0, 0) && !mNormalTexture.isNull())
      resize(mBounds.point, Point2I(S32(mNormalTexture.getWidth()), S32(mNormalTexture.getHeight())));
}

void GuiToolboxButtonCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // An inactive button gets neither background picture, only the normal picture or the caption.
   if (mActive)
   {
      dglClearBitmapModulation();
      RectI r(offset, mBounds.extent);
      // Pressed or on hides the hover picture even when no lowered picture is loaded.
      if (mDepressed || mStateOn)
      {
         if (!mLoweredTexture.isNull())
            dglDrawBitmapStretch(mLoweredTexture.getTextureObject(), r);
      }
      else if (mMouseOver && !mHoverTexture.isNull())
         dglDrawBitmapStretch(mHoverTexture.getTextureObject(), r);
   }
   if (!mNormalTexture.isNull())
   {
      const S32 w = S32(mNormalTexture.getWidth());
      const S32 h = S32(mNormalTexture.getHeight());
      dglClearBitmapModulation();
      // Halves are truncated separately: a 33 pixel picture in a 48 pixel button starts at 24 - 16
      // = 8.
      dglDrawBitmap(mNormalTexture.getTextureObject(),
                    Point2I(offset.x + mBounds.extent.x / 2 - w / 2, offset.y + mBounds.extent.y / 2 - h / 2));
      renderChildren(offset, updateRect);
      return;
   }
   if (GuiControlProfile* profile = mProfile)
   {
      dglSetBitmapModulation(profile->fontColor().toColorF());
      Point2I textAt = offset + profile->mTextOffset;
      // The caption moves one pixel only while the button is held down; being switched on does not
      // shift it.
      if (mDepressed)
         textAt += Point2I(1, 1);
      renderJustifiedText(textAt, mBounds.extent, mButtonText);
   }
}
