// m2dDisk.cpp -- the disk mesh shape.
#include "meshShapes/m2dDisk.h"

#include "meshShapes/m2dCurveDraw.h"
#include "meshShapes/m2dShapeDraw.h"

// Draws the disk by giving m2dDrawShape a callback that passes the corners and fill on to
// m2dCurveDraw::disk with the style and accuracy.
IMPLEMENT_CONOBJECT(m2dDisk);

m2dDisk::m2dDisk() : mStyle("m2dDisk", 2, 0) {}

void m2dDisk::draw(const RectF& viewArea, const RectF& visibleArea)
{
   m2dDrawShape(*this, mStyle, viewArea, visibleArea, [this](const Point2F* corners, const ColorF& fill) {
      m2dCurveDraw::disk(corners, mStyle, fill, mAccuracy);
   });
}
