// m2dShapeStyle.h -- the colour settings that every mesh shape but the line strip keeps, with their range guards.
#pragma once

#include "meshShapes/m2dColour.h"

/// Render flag, fill and line modes, line width and colour, and the two
/// gradient arrays.  Each kind fixes how many gradient colours it has
/// (0 to 4); indexes outside that count change nothing and read as colour 0.
/// None of this is a persistent field: a saved, copied or reloaded shape
/// comes back with these defaults.
struct m2dShapeStyle
{
   static constexpr U32 MaxGradient = 4;

   /// `kind` names the class in messages ("m2dQuad").
   m2dShapeStyle(const char* kind, U32 fillGradientCount, U32 lineGradientCount, F32 lineWidth = 1.0f);

   S32 render = 1;                 ///< 0 suppresses all drawing, debug overlays included
   S32 fillMode = m2dModeFill;
   S32 lineMode = m2dModeNone;
   F32 lineWidth;
   ColorF lineColour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   ColorF fillGradient[MaxGradient];
   ColorF lineGradient[MaxGradient];
   U32 fillGradientCount;
   U32 lineGradientCount;
   const char* kind;

   /// Colour text, then the index; a short text prints the kind's gradient
   /// message, a bad index is ignored silently.
   void setFillGradient(const char* text, S32 index);
   void setLineGradient(const char* text, S32 index);
   ColorF getFillGradient(S32 index) const;
   ColorF getLineGradient(S32 index) const;
   void setLineColour(const char* text);

   /// "<kind>::setBlendColourGradientString" / "<kind>::setBlendColourLine".
   const char* gradientOrigin() const { return mGradientOrigin; }

private:
   char mGradientOrigin[64];
   char mLineOrigin[64];
};
