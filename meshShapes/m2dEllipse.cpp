// m2dEllipse.cpp -- the ellipse mesh shape.
#include "meshShapes/m2dEllipse.h"

#include "meshShapes/m2dCurveDraw.h"
#include "meshShapes/m2dShapeDraw.h"

// Registers the ellipse and draws it through m2dDrawShape, whose callback passes the corners,
// style, fill colour, accuracy, inner radius and rotation on to m2dCurveDraw.
IMPLEMENT_CONOBJECT(m2dEllipse);

m2dEllipse::m2dEllipse() : mStyle("m2dEllipse", 2, 0) {}

void m2dEllipse::draw(const RectF& viewArea, const RectF& visibleArea)
{
   m2dDrawShape(*this, mStyle, viewArea, visibleArea, [this](const Point2F* corners, const ColorF& fill) {
      m2dCurveDraw::ellipse(corners, mStyle, fill, mAccuracy, mInnerRadius, getRotation());
   });
}
