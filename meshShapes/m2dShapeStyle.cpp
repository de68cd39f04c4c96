// m2dShapeStyle.cpp -- the shared colour settings of the mesh shapes.
#include "meshShapes/m2dShapeStyle.h"

#include "platform/platformString.h"

// Keeps a shape's colours behind one guarded path: text is parsed and the index checked before an
// array changes, and reads use the same check. The constructor fixes the two counts and builds the
// message origins that the setters later pass to the parser.
m2dShapeStyle::m2dShapeStyle(const char* kindName, U32 fillCount, U32 lineCount, F32 width)
   : lineWidth(width), fillGradientCount(fillCount), lineGradientCount(lineCount), kind(kindName)
{
   // All four slots become white, including those past the kind's own count.
   for (U32 i = 0; i < MaxGradient; i++)
      fillGradient[i] = lineGradient[i] = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   Platform::sprintf(mGradientOrigin, sizeof(mGradientOrigin), "%s::setBlendColourGradientString", kind);
   Platform::sprintf(mLineOrigin, sizeof(mLineOrigin), "%s::setBlendColourLine", kind);
}

namespace
{
   void setEntry(ColorF* colours, U32 count, const char* text, S32 index, const char* origin)
   {
      ColorF colour;
      // Parsing runs before the index test, so short text is reported even for a bad index. With a
      // count of 3, valid text at index 3 changes nothing.
      if (m2dColour::parse(text, origin, colour) && index >= 0 && U32(index) < count)
         colours[index] = colour;
   }
   ColorF getEntry(const ColorF* colours, U32 count, S32 index)
   {
      return index >= 0 && U32(index) < count ? colours[index] : ColorF(0.0f, 0.0f, 0.0f, 0.0f);
   }
}

void m2dShapeStyle::setFillGradient(const char* text, S32 index)
{
   setEntry(fillGradient, fillGradientCount, text, index, mGradientOrigin);
}

void m2dShapeStyle::setLineGradient(const char* text, S32 index)
{
   setEntry(lineGradient, lineGradientCount, text, index, mGradientOrigin);
}

ColorF m2dShapeStyle::getFillGradient(S32 index) const
{
   return getEntry(fillGradient, fillGradientCount, index);
}

ColorF m2dShapeStyle::getLineGradient(S32 index) const
{
   return getEntry(lineGradient, lineGradientCount, index);
}

void m2dShapeStyle::setLineColour(const char* text)
{
   m2dColour::parse(text, mLineOrigin, lineColour);
}
