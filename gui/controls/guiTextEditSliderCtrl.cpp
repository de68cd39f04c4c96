// guiTextEditSliderCtrl.cpp -- the number entry field: arrows, repeat, drag scrolling and the value format.
#include "gui/controls/guiTextEditSliderCtrl.h"

#include "bindings/math/mathTypes.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/controls/guiTriangleRender.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

// Keeps a float in mValue and renders it as the field's text; setText and the steps clamp the
// value first and then rewrite the text. A press on the arrow column sets a mode, steps once and
// locks the mouse, while a drag above or below the control sets the drag mode and a signed rate.
// Drawing drives the repeat: while a mode is set, every onRender adds the rate to a counter, which
// steps the value when it reaches 1 or -1. Releasing the mouse clears the rate and the mode.
IMPLEMENT_CONOBJECT(GuiTextEditSliderCtrl);

namespace
{
   const char* const DefaultFormat = "%3.2f";
}

GuiTextEditSliderCtrl::GuiTextEditSliderCtrl() : mRange(0.0f, 1.0f)
{
   mFormat = StringTable::insert(DefaultFormat);
}

void GuiTextEditSliderCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("format", TypeString, Offset(mFormat, GuiTextEditSliderCtrl));
   addField("range", TypePoint2F, Offset(mRange, GuiTextEditSliderCtrl));
   addField("increment", TypeF32, Offset(mIncAmount, GuiTextEditSliderCtrl));
}

// Guards the snprintf in updateText, which passes exactly one double. "%3.2f" passes with one
// conversion; "%d" and "%*f" fail at the conversion letter, and "100%%" fails with a count of 0.
bool GuiTextEditSliderCtrl::isValueFormat(const char* format)
{
   if (!format)
      return false;
   S32 conversions = 0;
   for (const char* p = format; *p; p++)
   {
      if (*p != '%')
         continue;
      if (p[1] == '%')
      {
         p++;
         continue;
      }
      p++;
      // The test of *p comes first because strchr also finds the terminating NUL, which would
      // carry the loop past the end of the string.
      while (*p && std::strchr("-+ #0", *p))
         p++;
      while (std::isdigit(U8(*p)))
         p++;
      if (*p == '.')
      {
         p++;
         while (std::isdigit(U8(*p)))
            p++;
      }
      if (!*p || !std::strchr("fFeEgGaA", *p))
         return false;
      conversions++;
   }
   return conversions == 1;
}

void GuiTextEditSliderCtrl::checkRange()
{
   if (mValue < mRange.x)
      mValue = mRange.x;
   else if (mValue > mRange.y)
      mValue = mRange.y;
}

// Calls the parent's setText because this class's own would parse the text again and call back
// here without end. The buffer holds 19 characters, and longer output is cut.
void GuiTextEditSliderCtrl::updateText()
{
   char text[20];
   std::snprintf(text, sizeof(text), isValueFormat(mFormat) ? mFormat : DefaultFormat, double(mValue));
   Parent::setText(text);
}

void GuiTextEditSliderCtrl::setText(const char* text)
{
   mValue = Platform::atof(text ? text : "");
   checkRange();
   updateText();
}

// ---- Mouse ---------------------------------------------------------------------------------------

void GuiTextEditSliderCtrl::onMouseDown(const GuiEvent& event)
{
   // A step starts from the number on display, so digits that the format rounded away are dropped
   // here.
   mValue = Platform::atof(mTextBuffer.getUtf8());
   mMouseDownTime = Sim::getCurrentTime();
   if (!getParent())
      return;
   const Point2I p = localToGlobal(Point2I(0, 0));
   // With a width of 100, local x up to 86 goes to text editing and anything beyond it is an arrow
   // press.
   if (event.mousePoint.x <= p.x + mBounds.extent.x - ARROW_COLUMN)
   {
      Parent::onMouseDown(event);
      return;
   }
   if (event.mousePoint.y > p.y + mBounds.extent.y / 2)
   {
      mTextAreaHit = ModeDown;
      mValue -= mIncAmount;
      mRate = -0.15f;
   }
   else
   {
      mTextAreaHit = ModeUp;
      mValue += mIncAmount;
      mRate = 0.15f;
   }
   checkRange();
   updateText();
   lockMouse();
}

void GuiTextEditSliderCtrl::onMouseDragged(const GuiEvent& event)
{
   // A held arrow keeps its mode wherever the mouse moves.
   if (mTextAreaHit == ModeUp || mTextAreaHit == ModeDown)
      return;
   mTextAreaHit = ModeDrag;
   const Point2I p = localToGlobal(Point2I(0, 0));
   const S32 height = mBounds.extent.y;
   const S32 y = event.mousePoint.y;
   F32 span = 100.0f;
   if (y < p.y)
   {
      if (p.y < 100)
         span = F32(p.y);
      // Equals the distance above the control divided by span: with p.y 300 and y 250 it is 1 -
      // 50/100 = 0.5. Less than 100 pixels of room shrinks span, so the canvas top still gives the
      // full rate; p.y <= 0 is split off to avoid dividing by zero.
      mRate = p.y <= 0 ? 1.0f : 1.0f - F32(y - (p.y - S32(span))) / span;
   }
   else if (y <= p.y + height)
   {
      mTextAreaHit = ModeNone;
      Parent::onMouseDragged(event);
      return;
   }
   else
   {
      GuiCanvas* canvas = findCanvas();
      // The room left below the control: canvas height 600, p.y 540 and height 20 give 40, so y =
      // 580 yields -20/40 = -0.5.
      const S32 e = (canvas ? canvas->getExtent().y : 0) - height - p.y;
      if (e < 100)
         span = F32(e);
      mRate = e > 0 ? -F32(y - height - p.y) / span : -1.0f;
   }
   mRate = std::clamp(mRate, -1.0f, 1.0f);
}

void GuiTextEditSliderCtrl::onMouseUp(const GuiEvent& event)
{
   // The parent's handler or the command may delete the control, so the pin lets isDeleted be
   // asked afterwards.
   SimObjectPin pin(this);
   mRate = 0.0f;
   unlockMouse();
   Parent::onMouseUp(event);
   const Point2I p = globalToLocal(event.mousePoint);
   const bool inside = p.x >= 0 && p.y >= 0 && p.x < mBounds.extent.x && p.y < mBounds.extent.y;
   if (!inside && mConsoleCommand && mConsoleCommand[0])
      Con::evaluate(mConsoleCommand, false, nullptr);
   if (!isDeleted())
      mTextAreaHit = ModeNone;
}

// ---- Repeat and drawing --------------------------------------------------------------------------

void GuiTextEditSliderCtrl::stepRepeat()
{
   const U32 elapsed = Sim::getCurrentTime() - mMouseDownTime;
   // A held arrow waits out the first 750 ms, while a drag scrolls at once.
   if (elapsed <= REPEAT_MS && mTextAreaHit != ModeDrag)
      return;
   if (mTextAreaHit == ModeUp || mTextAreaHit == ModeDown)
   {
      const S32 periods = S32(elapsed / REPEAT_MS);
      // After 1600 ms two periods have passed and the rate is 0.3; from the seventh period on it
      // stays at the limit of 1.
      if (periods > 0)
         mRate = std::clamp(F32(periods) * (mTextAreaHit == ModeUp ? 0.15f : -0.15f), -1.0f, 1.0f);
   }
   mMulInc += mRate;
   if (mMulInc >= 1.0f || mMulInc <= -1.0f)
   {
      const F32 direction = mRate > 0.0f ? 1.0f : -1.0f;
      mValue += mIncAmount * direction;
      // Keeps the remainder for the next step: at rate 0.3 the counter reaches 1.2 on the fourth
      // frame and goes on from 0.2. As the rate stays within -1..1, one step a frame is enough.
      mMulInc -= mMulInc > 0.0f ? 1.0f : -1.0f;
      checkRange();
      updateText();
   }
}

void GuiTextEditSliderCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // Runs before the parent draws, so a stepped value shows in the same frame.
   if (mTextAreaHit != ModeNone)
      stepRepeat();
   Parent::onRender(offset, updateRect);
   GuiControlProfile* profile = mProfile;
   if (!profile)
      return;

   const S32 x0 = offset.x + mBounds.extent.x - ARROW_COLUMN;
   const S32 y = offset.y;
   const S32 h = mBounds.extent.y;
   const S32 mid = y + h / 2;
   dglDrawRectFillCorners(Point2I(x0 + 1, y + 1), Point2I(x0 + 13, y + h - 1), profile->mFillColor);
   dglDrawLine(x0, y, x0, y + h, profile->fontColor());
   dglDrawLine(x0, mid, x0 + ARROW_COLUMN, mid, profile->fontColor());

   const ColorI black(0, 0, 0, 255);
   const bool up = mTextAreaHit == ModeUp, down = mTextAreaHit == ModeDown;
   // A held arrow is drawn one pixel further outwards, the up arrow higher and the down arrow
   // lower.
   const S32 upTip = up ? y + 1 : y + 2;
   const S32 upBase = up ? mid - 2 : mid - 1;
   guiDrawFilledTriangle(Point2I(x0 + 7, upTip), Point2I(x0 + 3, upBase), Point2I(x0 + 11, upBase), black);
   const S32 downTip = down ? y + h - 1 : y + h - 2;
   const S32 downBase = down ? mid + 3 : mid + 2;
   guiDrawFilledTriangle(Point2I(x0 + 7, downTip), Point2I(x0 + 3, downBase), Point2I(x0 + 11, downBase), black);
}
