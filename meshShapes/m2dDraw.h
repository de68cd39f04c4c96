// m2dDraw.h -- the immediate-mode primitives of the mesh shapes and of the mesh drawing script functions.
#pragma once

#include "math/color.h"
#include "math/point.h"

// Every call draws at once through the drawing library; nothing is
// kept.  Angles are radians from +x towards +y; a point at angle t on a
// circle of radius r about K is K + r (cos t, sin t).  Loops add the step as
// a float and compare the sum against the double 2 pi.
namespace m2dDraw
{
   /// The largest angle step: a small circle keeps six or more segments.
   constexpr F32 MaxStep = 1.0995574f;
   /// No primitive emits more segments than this, so a step too small to
   /// move the angle on (or an endless sweep) still ends the loop soon.  It is
   /// more than one segment per pixel round a circle that fills a 4K screen.
   constexpr U32 MaxSegments = 16384;
   constexpr F64 TwoPi = 6.283185307179586;

   /// min(2 asin(1/radius) / accuracy, MaxStep): the angle of a chord of
   /// length 2 / accuracy.  The minimum gives MaxStep whenever the first
   /// value is not smaller, not-a-number included (radius below 1).  A
   /// result of 0 (a step that is not positive: negative radius or
   /// accuracy) means that the round primitives draw nothing.
   F32 step(F32 radius, F32 accuracy);

   /// A when t < 0.000001 (or t is not a number), B when t > 1, else A + t (B - A).
   Point2F lerp(const Point2F& a, const Point2F& b, F32 t);
   Point2F midpoint(const Point2F& a, const Point2F& b);
   F32 distance(const Point2F& a, const Point2F& b);

   /// One GL_QUADS or GL_TRIANGLES primitive: solid forms set the colour
   /// once first, gradient forms before each vertex.
   void solidQuad(const ColorF& colour, const Point2F& a, const Point2F& b, const Point2F& c, const Point2F& d);
   void gradientQuad(const Point2F* points, const ColorF* colours);
   void solidTriangle(const ColorF& colour, const Point2F& a, const Point2F& b, const Point2F& c);
   void gradientTriangle(const Point2F* points, const ColorF* colours);

   /// GL_QUADS band all round between the ellipses with semi-axes `inner`
   /// and `outer` about K (circles when x = y), with angle step `step`; A
   /// before the two inner and B before the two outer vertices of each quad
   /// when given, else the current colour.
   void ring(const Point2F& centre, const Point2F& inner, const Point2F& outer, F32 step, const ColorF* a = nullptr,
             const ColorF* b = nullptr);
   /// The ring between circles of radius r0 and r1, stepped by step(r1, accuracy).
   void ring(const Point2F& centre, F32 r0, F32 r1, F32 accuracy, const ColorF* a = nullptr, const ColorF* b = nullptr);
   /// GL_QUADS band between radius r0 and r1 over the angles from
   /// min(start, start - sweep) to max(start, start - sweep), stepped by step(r1, accuracy).
   void band(const Point2F& centre, F32 r0, F32 r1, F32 start, F32 sweep, F32 accuracy, const ColorF* a = nullptr,
             const ColorF* b = nullptr);
   /// GL_TRIANGLE_FAN of the centre and the rim points while the angle is
   /// below 2 pi, then the point at 2 pi; `rim` is set after the centre when given.
   void ellipseFan(const Point2F& centre, const Point2F& semiAxes, F32 step, const ColorF* rim = nullptr);
   /// GL_LINE_LOOP through the rim points while the angle is below 2 pi.
   void circleLoop(const Point2F& centre, F32 radius, F32 step);
   /// GL_TRIANGLE_FAN of the centre, the rim points while the angle is at
   /// most 2 pi, then the point at angle 0 again, in the current colour.
   void circleFan(const Point2F& centre, F32 radius, F32 accuracy);
   /// GL_TRIANGLE_FAN of a pie slice over the angles of `band`, the centre
   /// in one colour and the rim in the other.
   void sliceGradient(const Point2F& centre, F32 radius, F32 start, F32 sweep, F32 accuracy, const ColorF& centreColour,
                      const ColorF& rimColour);

   /// Two words x and y; fewer print
   /// "m2dDraw::getVectorFromString - Invalid Number of Elements! (<text>)"
   /// and give false.
   bool getVectorFromString(const char* text, Point2F& out);
}
