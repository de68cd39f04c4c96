// guiSliderCtrl.cpp -- the slider: snapping, thumb placement, mouse handling and drawing.
#include "gui/controls/guiSliderCtrl.h"

#include "audio/audio.h"
#include "bindings/math/mathTypes.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/language/numberText.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/inputCodes.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdio>

// Turns mouse positions and script values into one clamped float and draws a thumb at the matching
// place. Mouse events convert a canvas point with valueAt and hand the result to updateThumb,
// which script and waking also use. That method alone writes mValue and the thumb rectangle, so
// rendering only reads them. Waking must come before the first draw, because it decides whether
// the value is printed and whether bitmaps are used.
IMPLEMENT_CONOBJECT(GuiSliderCtrl);

GuiSliderCtrl::GuiSliderCtrl() : mRange(0.0f, 1.0f), mThumbSize(8, 20)
{
   mActive = true;
}

void GuiSliderCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Slider");
   addField("range", TypePoint2F, Offset(mRange, GuiSliderCtrl));
   addField("ticks", TypeS32, Offset(mTicks, GuiSliderCtrl));
   addField("value", TypeF32, Offset(mValue, GuiSliderCtrl));
   endGroup("Slider");
}

bool GuiSliderCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GFont* font = mProfile->getFont();
   // The printed value needs room below the thumb, with 4 pixels of overlap allowed. With the
   // default thumb height of 20 and a font height of 14 the control must be at least 30 high.
   mDisplayValue = font && mBounds.extent.y >= font->getHeight() + mThumbSize.y - 4;
   // The fields write mValue and mRange directly, so waking clamps the value and places the thumb.
   // Passing true keeps the alt command from running when nothing was changed by the user.
   updateThumb(mValue, false, true);
   // onRender indexes pieces 0 to 4, so at least five are required before it takes the bitmap
   // path.
   mHasTexture = mProfile->buildBitmapArray() > 4;
   return true;
}

void GuiSliderCtrl::setValue(const char* value)
{
   updateThumb(Platform::atof(value ? value : ""), false);
}

const char* GuiSliderCtrl::getValue()
{
   char* buffer = Con::allocReturnBuffer(32);
   scriptFormatFloat(buffer, 32, mValue);
   return buffer;
}

void GuiSliderCtrl::updateThumb(F32 value, bool snap, bool onWake)
{
   const F32 span = mRange.y - mRange.x;
   if (snap && mTicks > 1 && span != 0.0f)
   {
      // N ticks divide the range into N + 1 steps. With range 0 to 1 and 3 ticks the step is 0.25,
      // and 0.6 becomes S32(2.4 + 0.5) = 2 steps, which is 0.5.
      const F32 step = span / F32(mTicks + 1);
      value = mRange.x + step * S32((value - mRange.x) / step + 0.5f);
   }
   // The range may run backwards (x greater than y), and std::clamp needs its low bound first,
   // hence the min and max.
   mValue = std::clamp(value, std::min(mRange.x, mRange.y), std::max(mRange.x, mRange.y));
   const F32 fraction = span != 0.0f ? (mValue - mRange.x) / span : 0.0f;

   const Point2I ext = mBounds.extent;
   // With the default sizes this takes (10 + 8) / 2 = 9 pixels off the width. A control 100 wide
   // has 91 left, so a fraction of 0.5 puts the thumb's left edge at 45 - 4 = 41, before onRender
   // adds mShiftPoint.
   const S32 w = ext.x - (mShiftExtent + mThumbSize.x) / 2;
   if (isHorizontal())
   {
      mThumb.point.x = S32(fraction * F32(w)) - mThumbSize.x / 2;
      mThumb.extent = mThumbSize;
      mThumb.point.y = (mDisplayValue ? mThumbSize.y / 2 : ext.y / 2) - mThumbSize.y / 2;
   }
   else
   {
      mThumb.point.x = w / 2 - mThumbSize.y / 2;
      // A vertical slider uses the same thumb lying on its side, so width and height are swapped.
      mThumb.extent.set(mThumbSize.y, mThumbSize.x);
      mThumb.point.y = S32(fraction * F32(ext.y)) - mThumbSize.x / 2;
   }
   // The bound variable is set before the alt command runs, so a command that reads it sees the
   // new value. The command comes last because it can run script, which must find the value and
   // thumb already in step.
   setFloatVariable(mValue);
   setUpdate();
   if (!onWake)
      execAltCommand();
}

F32 GuiSliderCtrl::valueAt(const Point2I& canvasPoint) const
{
   // The horizontal track is inset by mShiftPoint at the left and is mShiftExtent shorter than the
   // control. At a width of 110, local x = 55 gives (55 - 5) / 100 = 0.5. Points off the track
   // give fractions below 0 or above 1.
   const Point2I p = globalToLocal(canvasPoint);
   F32 fraction = 0.0f;
   if (!isHorizontal())
      fraction = mBounds.extent.y > 0 ? F32(p.y) / F32(mBounds.extent.y) : 0.0f;
   else if (mBounds.extent.x - mShiftExtent != 0)
      fraction = F32(p.x - mShiftPoint) / F32(mBounds.extent.x - mShiftExtent);
   return mRange.x + fraction * (mRange.y - mRange.x);
}

// ---- Mouse ---------------------------------------------------------------------------------------

void GuiSliderCtrl::onMouseDown(const GuiEvent& event)
{
   if (!isLive())
      return;
   // updateThumb runs the alt command, whose script may delete this slider, so the pin is held
   // until the method ends.
   SimObjectPin pin(this);
   lockMouse();
   setFirstResponder();
   mDepressed = true;
   updateThumb(valueAt(event.mousePoint), !(event.modifier & SI_SHIFT));
}

void GuiSliderCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!isLive())
      return;
   SimObjectPin pin(this);
   // The value is taken before the callback, so a script that moves or resizes the slider does not
   // change what this event meant. updateThumb clamps again in case the range changed.
   const F32 value =
      std::clamp(valueAt(event.mousePoint), std::min(mRange.x, mRange.y), std::max(mRange.x, mRange.y));
   if (isMethod("onMouseDragged"))
      Con::executefOnObject(this, 1, "onMouseDragged");
   // The callback may have deleted the slider; the pin lets this check still be made.
   if (!isDeleted())
      updateThumb(value, !(event.modifier & SI_SHIFT));
}

void GuiSliderCtrl::onMouseUp(const GuiEvent& event)
{
   if (!isLive())
      return;
   // The pressed state and the mouse lock are cleared first, so the command runs with the drag
   // already over.
   mDepressed = false;
   unlockMouse();
   execCommand();
}

void GuiSliderCtrl::onMouseEnter(const GuiEvent& event)
{
   setUpdate();
   // A locked mouse means a drag that left the control has come back, so it is shown pressed again
   // and the hover sound is not repeated.
   if (isMouseLocked())
      mDepressed = true;
   else if (mActive && mProfile && mProfile->mSoundButtonOver)
      alxPlay(alxCreateSourceFromProfile(mProfile->mSoundButtonOver));
   mMouseOver = true;
}

void GuiSliderCtrl::onMouseLeave(const GuiEvent& event)
{
   setUpdate();
   if (isMouseLocked())
      mDepressed = false;
   mMouseOver = false;
}

// ---- Drawing -------------------------------------------------------------------------------------

void GuiSliderCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
      return;
   const Point2I ext = mBounds.extent;
   const S32 x0 = offset.x + mShiftPoint;
   const S32 w = ext.x - mShiftExtent;
   const S32 tickCount = hasTicks() ? mTicks + 1 : 0;   // intervals between tick lines
   const ColorI black(0, 0, 0, 255);

   if (!mHasTexture)
   {
      if (!isHorizontal())
      {
         const S32 cx = x0 + w / 2;
         dglDrawLine(cx, offset.y, cx, offset.y + ext.y, black);
         // Both ends get a line: 10 ticks make 11 intervals and 12 lines. The tickCount test also
         // keeps the division below from being reached with zero.
         for (S32 i = 0; tickCount > 0 && i <= tickCount; i++)
         {
            const S32 ty = offset.y + S32(F32(ext.y - 1) / F32(tickCount) * F32(i));
            dglDrawLine(cx - mShiftPoint, ty, cx + mShiftPoint, ty, black);
         }
         // Clearing the flag here skips the text drawing at the end; onWake is what works it out
         // again.
         mDisplayValue = false;
      }
      else
      {
         // When the value is printed the thumb sits at the top, so the track runs through the
         // thumb's middle and not the control's.
         const S32 cy = offset.y + (mDisplayValue ? mThumbSize.y : ext.y) / 2;
         dglDrawLine(x0, cy, x0 + w, cy, black);
         for (S32 i = 0; tickCount > 0 && i <= tickCount; i++)
         {
            const S32 tx = x0 + S32(F32(w - 1) / F32(tickCount) * F32(i));
            dglDrawLine(tx, cy - mShiftPoint, tx, cy + mShiftPoint, black);
         }
      }
      guiRenderRaisedBox(RectI(Point2I(x0 + mThumb.point.x, offset.y + mThumb.point.y), mThumb.extent), profile);
   }
   else
   {
      // Pieces 0, 1 and 2 are the track's left end, middle and right end; 3 is the thumb and 4 the
      // thumb under the mouse.
      const RectI* pieces = profile->mBitmapArrayRects.address();
      TextureObject* texture = profile->mTextureHandle.getTextureObject();
      if (mTicks != 0 && tickCount > 0)
      {
         const S32 top = offset.y + ext.y / 2 + mShiftPoint;
         for (S32 i = 0; i <= tickCount; i++)
         {
            const S32 tx = x0 + 1 + S32(F32(w + 1) / F32(tickCount) * F32(i));
            dglDrawLine(tx, top, tx, top + 2 + mShiftPoint, black);
         }
         const ColorI grey(230, 230, 230, 255);
         for (S32 i = 0; i <= tickCount; i++)
         {
            const S32 tx = x0 + 2 + S32(F32(w + 1) / F32(tickCount) * F32(i));
            dglDrawLine(tx, top + 1, tx, top + 5 + mShiftPoint, grey);
         }
      }
      const S32 trackY = offset.y + ext.y / 4;
      dglClearBitmapModulation();
      dglDrawBitmapRegion(texture, Point2I(offset.x, trackY), pieces[0]);
      dglDrawBitmapRegion(texture, Point2I(offset.x + ext.x - pieces[2].extent.x, trackY), pieces[2]);
      // One column is dropped at each side of the middle piece, so the stretched track does not
      // include its edge columns.
      RectI source = pieces[1];
      source.point.x += 1;
      source.extent.x -= 2;
      dglDrawBitmapRegionStretched(
         texture,
         RectI(offset.x + pieces[0].extent.x, trackY, ext.x - pieces[0].extent.x - pieces[2].extent.x, pieces[1].extent.y),
         source);
      dglDrawBitmapRegion(texture, Point2I(x0 + mThumb.point.x, offset.y + mThumb.point.y), pieces[mMouseOver ? 4 : 3]);
   }

   if (mDisplayValue && profile->getFont())
   {
      char buf[32];
      std::snprintf(buf, sizeof(buf), "%0.3g", mValue);
      GFont* font = profile->getFont();
      const S32 textWidth = S32(font->measureText(buf));
      S32 tx = x0 + mThumb.point.x + S32(F32(mThumb.extent.x) * 0.5f) - textWidth / 2;
      // The right limit is applied last and wins when the text is wider than the control: text 30
      // wide in a control 20 wide starts 10 pixels left of it.
      tx = std::max(tx, offset.x);
      tx = std::min(tx, offset.x + ext.x - textWidth);
      dglSetBitmapModulation(profile->fontColor().toColorF());
      dglDrawText(font, Point2I(tx, offset.y + mThumb.point.y + mThumb.extent.y - 2), buf, profile->mFontColors);
   }
   renderChildren(offset, updateRect);
}
