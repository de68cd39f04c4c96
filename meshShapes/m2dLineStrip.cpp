// m2dLineStrip.cpp -- the line strip mesh shape.
#include "meshShapes/m2dLineStrip.h"

#include "meshShapes/m2dCurveDraw.h"

// Applies the blend state before drawing the strip through its stored points, and lets the parent
// draw last.
IMPLEMENT_CONOBJECT(m2dLineStrip);

void m2dLineStrip::removePoint(S32 index)
{
   // The sign is tested before the cast, which would turn -1 into a huge index.
   if (index >= 0 && U32(index) < mPoints.size())
      mPoints.erase(U32(index));
}

void m2dLineStrip::draw(const RectF& viewArea, const RectF& visibleArea)
{
   applyBlendState();
   m2dCurveDraw::lineStrip(mPoints, mLineWidth, mStartColour);
   Parent::draw(viewArea, visibleArea);
}
