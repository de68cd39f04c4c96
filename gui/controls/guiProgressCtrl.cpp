// guiProgressCtrl.cpp -- the progress bar: its fraction and drawing.
#include "gui/controls/guiProgressCtrl.h"

#include "console/language/numberText.h"
#include "dgl/dgl.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdio>

// Keeps a fraction from 0 to 1 and draws it as a filled part of the control's width. Both sources,
// setValue and the bound variable, pass through the same clamp, and a bound variable replaces
// whatever setValue stored at the next beforeRender.
IMPLEMENT_CONOBJECT(GuiProgressCtrl);

namespace
{
   // Null text reads as 0; "1.7" becomes 1 and "-0.2" becomes 0.
   F32 fraction(const char* text) { return std::clamp(text ? Platform::atof(text) : 0.0f, 0.0f, 1.0f); }
}

const char* GuiProgressCtrl::getValue()
{
   scriptFormatFloat(mValueText, sizeof(mValueText), mProgress);
   return mValueText;
}

void GuiProgressCtrl::setValue(const char* value)
{
   mProgress = fraction(value);
   setUpdate();
}

void GuiProgressCtrl::beforeRender()
{
   const char* variable = getVariable();
   if (!variable)
      return;
   const F32 value = fraction(variable);
   // Requests a redraw only when the value has changed, not every frame.
   if (value != mProgress)
   {
      mProgress = value;
      setUpdate();
   }
}

void GuiProgressCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // Truncates to whole pixels: 0.5 of a width of 25 fills 12.
   const S32 width = S32(mProgress * F32(mBounds.extent.x));
   if (width > 0)
      dglDrawRectFill(RectI(offset, Point2I(width, mBounds.extent.y)), mProfile->mFillColor);
   if (mProfile->mBorder)
      dglDrawRect(RectI(offset, mBounds.extent), mProfile->mBorderColor);
   Parent::onRender(offset, updateRect);
   renderChildren(offset, updateRect);
}
