// m2dArc.cpp -- the arc mesh shape.
#include "meshShapes/m2dArc.h"

#include "math/mathFn.h"
#include "meshShapes/m2dCurveDraw.h"
#include "meshShapes/m2dShapeDraw.h"

// Draws the arc by giving m2dDrawShape a callback that adds the arc's own settings to the corners
// and fill.
IMPLEMENT_CONOBJECT(m2dArc);

// With the start at 0, this sweep covers -pi to 0, half a turn.
m2dArc::m2dArc() : mStyle("m2dArc", 2, 0), mSweepAngle(MathPiF) {}

void m2dArc::draw(const RectF& viewArea, const RectF& visibleArea)
{
   m2dDrawShape(*this, mStyle, viewArea, visibleArea, [this](const Point2F* corners, const ColorF& fill) {
      m2dCurveDraw::arc(corners, mStyle, fill, mAccuracy, mInnerRadius, mStartAngle, mSweepAngle);
   });
}
