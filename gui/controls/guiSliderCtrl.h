// guiSliderCtrl.h -- the horizontal or vertical slider: a thumb over a track with evenly spaced ticks.
#pragma once

#include "gui/core/guiControl.h"

/// The value is a float kept within "range", shown by the thumb's place and
/// (when the control is tall enough and horizontal) printed under it.  The
/// mouse snaps it to the ticks unless Shift is held.  While the value
/// changes the alt command runs; on release the command.  A control at
/// least as wide as tall is horizontal.
///
/// An empty range or fewer than zero ticks have no ticks to draw or snap
/// to, and the thumb then rests at the track's start.
class GuiSliderCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiSliderCtrl);
   GuiSliderCtrl();
   static void initPersistFields();

   F32 getFloatValue() const { return mValue; }
   const RectI& getThumb() const { return mThumb; }
   bool isDepressed() const { return mDepressed; }
   bool displaysValue() const { return mDisplayValue; }

   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   /// The text read as a float, clamped, without snapping.
   void setValue(const char* value) override;
   const char* getValue() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;

protected:
   /// Snaps (when asked and there are ticks), clamps, places the thumb,
   /// sets the bound variable and, unless waking, runs the alt command.
   void updateThumb(F32 value, bool snap, bool onWake = false);
   /// The value under a canvas point (not clamped).
   F32 valueAt(const Point2I& canvasPoint) const;
   bool isHorizontal() const { return mBounds.extent.x >= mBounds.extent.y; }
   bool isLive() const { return mActive && mAwake && mVisible; }
   bool hasTicks() const { return mTicks >= 0 && mRange.y != mRange.x; }

   Point2F mRange;
   S32 mTicks = 10;
   F32 mValue = 0.5f;
   RectI mThumb;
   Point2I mThumbSize;
   S32 mShiftPoint = 5;
   S32 mShiftExtent = 10;
   bool mDisplayValue = false;
   bool mDepressed = false;
   bool mMouseOver = false;
   bool mHasTexture = false;
};
