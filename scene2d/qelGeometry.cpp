// qelGeometry.cpp -- 2D point transforms and box tests.
#include "scene2d/qelGeometry.h"

// Rotates and shifts 2D points and tests points and segments against axis-aligned boxes. The
// matrix filled here is what the point transforms apply, and the quad transform repeats the
// single-point one on four corners. The segment test clips x, then y, both narrowing one shared
// enter..exit interval.
void RotationMatrix2::setAngle(F32 degrees)
{
   if (mathIsZero(degrees))
   {
      identity();
      return;
   }
   // The divisor is negative, so a positive angle gives a negative phi: 90 degrees gives -pi/2, so
   // s = -1, c = 0 and m = {0, -1, 1, 0}.
   F32 phi = F32(F64(degrees) * MathPi / -180.0);
   F32 s, c;
   mathSinCos(phi, s, c);
   m[0] = c;
   m[1] = s;
   m[2] = -s;
   m[3] = c;
}

void qelTransformPoint(const RotationMatrix2& r, const Point2F& point, const Point2F& translation, Point2F& out)
{
   out = r.apply(point) + translation;
}

void qelInverseTransformPoint(const RotationMatrix2& r, const Point2F& point, const Point2F& origin, Point2F& out)
{
   out = r.apply(point - origin);
}

void qelRotatePointAbout(const RotationMatrix2& r, const Point2F& point, const Point2F& centre, Point2F& out)
{
   out = r.apply(point - centre) + centre;
}

void qelTransformQuad(const RotationMatrix2& r, const Point2F* corners, const Point2F& translation, Point2F* out)
{
   for (U32 i = 0; i < 4; i++)
      qelTransformPoint(r, corners[i], translation, out[i]);
}

bool qelPointInSegmentBox(const Point2F& point, const Point2F& a, const Point2F& b)
{
   // Taking the minimum and maximum on each axis lets a and b be any two opposite corners.
   return mathMin(a.x, b.x) <= point.x && point.x <= mathMax(a.x, b.x) && mathMin(a.y, b.y) <= point.y &&
          point.y <= mathMax(a.y, b.y);
}

namespace
{
   /// One slab of the segment-box test; false when the segment misses it.
   bool clipSlab(F32 s, F32 t, F32 lo, F32 hi, F32& enter, F32& exit)
   {
      F32 d = t - s;
      F32 axisEnter, axisExit;
      if (t > s)
      {
         if (hi < s || t < lo)
            return false;
         axisEnter = s < lo ? (lo - s) / d : 0.0f;
         axisExit = t > hi ? (hi - s) / d : 1.0f;
      }
      else
      {
         // Also handles s == t: passing this test then means lo <= s <= hi, so neither division by
         // the zero d below is reached.
         if (hi < t || s < lo)
            return false;
         axisEnter = s > hi ? (hi - s) / d : 0.0f;
         axisExit = t < lo ? (lo - s) / d : 1.0f;
      }
      // Keeps the overlap with the axes done so far. For s = 0, t = 10 and a slab 2..6 the
      // interval is 0.2..0.6; if the other axis gives 0.7..1, enter exceeds exit and the segment
      // misses. Equality, a touch at one point, still counts as a hit.
      enter = mathMax(enter, axisEnter);
      exit = mathMin(exit, axisExit);
      return enter <= exit;
   }
}

bool qelSegmentBoxEntry(const Point2F& start, const Point2F& end, const Point2F& boxMin, const Point2F& boxMax,
                        F32* fraction)
{
   F32 enter = 0.0f, exit = 1.0f;
   if (!clipSlab(start.x, end.x, boxMin.x, boxMax.x, enter, exit) ||
       !clipSlab(start.y, end.y, boxMin.y, boxMax.y, enter, exit))
      return false;
   // A miss has returned already, so the caller's value is left untouched then.
   if (fraction)
      *fraction = enter;
   return true;
}
