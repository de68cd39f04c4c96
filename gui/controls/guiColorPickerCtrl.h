// guiColorPickerCtrl.h -- colour fields (swatch, hue bars, brightness, blend square, grey ramps) picked by reading the drawn pixel back.
#pragma once

#include "gui/core/guiControl.h"

/// The picked colour is read from the back buffer at the render that follows
/// a selector move or "updateColor": it is whatever the frame has drawn
/// there so far (the picker and what lies under it), alpha always 1.  In
/// "Dropper" mode the picker draws nothing and follows the mouse.
class GuiColorPickerCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum DisplayMode
   {
      Pallet = 0,
      HorizColor,
      VertColor,
      HorizBrightnessColor,
      VertBrightnessColor,
      BlendColor,
      HorizAlpha,
      VertAlpha,
      Dropper,
   };

   DECLARE_CONOBJECT(GuiColorPickerCtrl);
   GuiColorPickerCtrl();
   static void initPersistFields();

   /// Local point, clamped into the selector area; a pick follows at the
   /// next render.
   void setSelectorPos(const Point2I& local);
   const Point2I& getSelectorPos() const { return mSelectorPos; }
   void updateColor() { mPickPending = true; }

   /// The picked colour as "%f %f %f %f".
   const char* getValue() override;
   /// The base colour from "%f %f %f %f".
   void setValue(const char* value) override;

   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent&) override { mMouseOver = true; }
   void onMouseLeave(const GuiEvent&) override { mMouseOver = false; }

   ColorF mPickColor;
   ColorF mBaseColor;
   S32 mDisplayMode = Pallet;
   bool mActionOnMove = false;
   S32 mSelectorGap = 1;

private:
   void renderColorBox(const RectI& bounds);

   Point2I mSelectorPos;
   bool mPickPending = false;
   bool mMouseOver = false;
   bool mMouseDown = false;
};
