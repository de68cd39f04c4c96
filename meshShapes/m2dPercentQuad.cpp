// m2dPercentQuad.cpp -- the percent quad mesh shape.
#include "meshShapes/m2dPercentQuad.h"

#include "meshShapes/m2dPolygonDraw.h"
#include "meshShapes/m2dShapeDraw.h"

// Draws a bar through m2dDrawShape, whose callback hands the stored percent, start side and
// bounding flag to m2dPolygonDraw::percentQuad. The setters drop bad values, so drawing relies on
// both being in range.
IMPLEMENT_CONOBJECT(m2dPercentQuad);

m2dPercentQuad::m2dPercentQuad() : mStyle("m2dPercentQuad", 4, 4) {}

void m2dPercentQuad::setStartSide(S32 side)
{
   if (side >= 0 && side <= 3)
      mStartSide = side;
}

void m2dPercentQuad::setPercent(F32 percent)
{
   // Not-a-number fails both comparisons, so it leaves the old value too.
   if (percent >= 0.0f && percent <= 1.0f)
      mPercent = percent;
}

void m2dPercentQuad::draw(const RectF& viewArea, const RectF& visibleArea)
{
   m2dDrawShape(*this, mStyle, viewArea, visibleArea, [this](const Point2F* corners, const ColorF& fill) {
      m2dPolygonDraw::percentQuad(corners, mStyle, fill, mPercent, mStartSide, mLineBounding);
   });
}
