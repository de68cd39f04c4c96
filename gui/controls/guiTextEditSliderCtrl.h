// guiTextEditSliderCtrl.h -- the number entry field: a text edit showing a formatted value, with up and down arrows that step it.
#pragma once

#include "gui/controls/guiTextEditCtrl.h"

/// The value (a float kept within "range") is shown through "format", a
/// printf format of exactly one floating-point conversion; any other format
/// shows the value with "%3.2f".  The 14-pixel column at the right edge
/// holds the arrows: a click steps by "increment", holding repeats faster
/// every 0.75 s of Sim time, and dragging above or below the control scrolls
/// the value at a rate that grows with the distance.
class GuiTextEditSliderCtrl : public GuiTextEditCtrl
{
   typedef GuiTextEditCtrl Parent;

public:
   enum Mode
   {
      ModeNone = 0,
      ModeDrag = 1,    ///< dragging above or below the control
      ModeUp = 2,      ///< up arrow held
      ModeDown = 3,    ///< down arrow held
   };
   enum
   {
      ARROW_COLUMN = 14,
      REPEAT_MS = 750,
   };

   DECLARE_CONOBJECT(GuiTextEditSliderCtrl);
   GuiTextEditSliderCtrl();
   static void initPersistFields();

   /// The text read as a float, clamped and shown formatted.
   void setText(const char* text = nullptr) override;
   F32 getSliderValue() const { return mValue; }
   F32 getRate() const { return mRate; }
   S32 getMode() const { return mTextAreaHit; }
   /// True when format holds exactly one floating-point conversion (and
   /// otherwise only "%%").
   static bool isValueFormat(const char* format);

   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override { return Parent::onKeyDown(event); }

protected:
   void checkRange();
   void updateText();
   /// The repeat of a held arrow or a drag, once per drawn frame.
   void stepRepeat();

   StringTableEntry mFormat;
   Point2F mRange;
   F32 mIncAmount = 1.0f;   ///< "increment"
   F32 mValue = 0.0f;
   F32 mMulInc = 0.0f;      ///< the repeat counter
   F32 mRate = 0.0f;        ///< -1..1
   U32 mMouseDownTime = 0;
   S32 mTextAreaHit = ModeNone;
};
