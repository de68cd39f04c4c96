// m2dQuad.cpp -- the quad mesh shape.
#include "meshShapes/m2dQuad.h"

#include "meshShapes/m2dPolygonDraw.h"
#include "meshShapes/m2dShapeDraw.h"

// Draws the object's four world corners as one quad: m2dDrawShape handles the render flag and
// blend state, then calls back with the corners.
IMPLEMENT_CONOBJECT(m2dQuad);

m2dQuad::m2dQuad() : mStyle("m2dQuad", 4, 4) {}

void m2dQuad::draw(const RectF& viewArea, const RectF& visibleArea)
{
   m2dDrawShape(*this, mStyle, viewArea, visibleArea,
                [this](const Point2F* corners, const ColorF& fill) { m2dPolygonDraw::quad(corners, mStyle, fill); });
}
