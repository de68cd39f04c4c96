// rect.cpp -- rectangle intersection.
#include "math/rect.h"

#include "platform/platformString.h"

// Clips a rectangle in place to its overlap with another: the larger near corner and the smaller
// far corner give the new position and extent, in whole numbers for RectI and floats for RectF.
bool RectI::intersect(const RectI& r)
{
   // Inclusive far corners; 64-bit so that rectangles near the integer limits
   // cannot overflow.
   S64 x0 = getMax<S64>(point.x, r.point.x);
   S64 y0 = getMax<S64>(point.y, r.point.y);
   S64 x1 = getMin<S64>(S64(point.x) + extent.x - 1, S64(r.point.x) + r.extent.x - 1);
   S64 y1 = getMin<S64>(S64(point.y) + extent.y - 1, S64(r.point.y) + r.extent.y - 1);
   point.set(S32(x0), S32(y0));
   // Adding 1 undoes the inclusive corners: x from 5 to 9 is 5 wide, and edges that just touch
   // give 0.
   extent.set(Platform::saturateS32(x1 - x0 + 1), Platform::saturateS32(y1 - y0 + 1));
   return extent.x > 0 && extent.y > 0;
}

bool RectF::intersect(const RectF& r)
{
   F32 x0 = mathMax(point.x, r.point.x);
   F32 y0 = mathMax(point.y, r.point.y);
   F32 x1 = mathMin(point.x + extent.x, r.point.x + r.extent.x);
   F32 y1 = mathMin(point.y + extent.y, r.point.y + r.extent.y);
   point.set(x0, y0);
   extent.set(x1 - x0, y1 - y0);
   return isValidRect();
}
