// m2dTriangle.cpp -- the triangle mesh shape.
#include "meshShapes/m2dTriangle.h"

#include "meshShapes/m2dPolygonDraw.h"
#include "meshShapes/m2dShapeDraw.h"

// Draws a triangle whose vertices are picked by the three anchors in mSides, using the shared draw
// step for the render flag and blend state.
IMPLEMENT_CONOBJECT(m2dTriangle);

m2dTriangle::m2dTriangle() : mStyle("m2dTriangle", 3, 3, 5.0f) {}

void m2dTriangle::setSide(S32 index, S32 anchor)
{
   // setSide(3, 1) and setSide(1, 8) both leave the array alone, so draw only ever passes anchors
   // from 0 to 7.
   if (index >= 0 && index <= 2 && anchor >= 0 && anchor <= 7)
      mSides[index] = anchor;
}

S32 m2dTriangle::getSide(S32 index) const
{
   return index >= 0 && index <= 2 ? mSides[index] : 0;
}

void m2dTriangle::draw(const RectF& viewArea, const RectF& visibleArea)
{
   m2dDrawShape(*this, mStyle, viewArea, visibleArea, [this](const Point2F* corners, const ColorF& fill) {
      m2dPolygonDraw::triangle(corners, mStyle, fill, mSides);
   });
}
