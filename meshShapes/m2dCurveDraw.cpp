// m2dCurveDraw.cpp -- rings, bands and fans of the round mesh shapes, and the mitred line strip.
#include "meshShapes/m2dCurveDraw.h"

#include "dgl/dglMatrixStack.h"
#include "dgl/dglPrimitives.h"
#include "math/mathFn.h"
#include "meshShapes/m2dDraw.h"

#include <vector>

namespace
{
   // Draws disks, ellipses, arcs and line strips from world-space points. The round shapes reduce
   // the four corners to a centre and a radius or two semi-axes, then leave the vertices to
   // m2dDraw; disk and ellipse share the outline and ring helpers here. Where a shape has an
   // outline, it is drawn before the fill. lineStrip builds its own vertices, carrying the
   // direction of the latest segment from join to join.
   constexpr F32 Tiny = 0.000001f;

   Point2F centreOf(const Point2F* c)
   {
      // The midpoint of two opposite sides' midpoints is the average of all four corners, so it
      // holds for a rotated object too.
      return m2dDraw::midpoint(m2dDraw::midpoint(c[0], c[1]), m2dDraw::midpoint(c[2], c[3]));
   }
   F32 radiusOf(const Point2F* c)
   {
      return 0.5f * mathMin(m2dDraw::distance(c[0], c[3]), m2dDraw::distance(c[0], c[1]));
   }

   /// The disk's outline, shared by the ellipse with an inner radius.
   void circleOutline(const Point2F& centre, F32 radius, const m2dShapeStyle& style, F32 accuracy)
   {
      if (style.lineMode == m2dModeNone)
         return;
      const F32 w = style.lineWidth;
      dglSetColor(style.lineColour);
      if (w > 1.000001f)
         m2dDraw::ring(centre, radius - w, radius + w, accuracy);
      else
      {
         dglSetLineWidth(w);
         m2dDraw::circleLoop(centre, radius, m2dDraw::step(radius, accuracy));
      }
   }

   /// The ring from r0 to r1 by fill mode.
   void ringFill(const Point2F& centre, F32 r0, F32 r1, const m2dShapeStyle& style, const ColorF& fill, F32 accuracy)
   {
      if (style.fillMode == m2dModeNone)
         return;
      // The gradient passes its two colours along with the vertices, so only the plain fill has to
      // set the current colour.
      if (style.fillMode == m2dModeGradient)
         m2dDraw::ring(centre, r0, r1, accuracy, &style.fillGradient[0], &style.fillGradient[1]);
      else
      {
         dglSetColor(fill);
         m2dDraw::ring(centre, r0, r1, accuracy);
      }
   }
}

void m2dCurveDraw::disk(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, F32 accuracy)
{
   const Point2F centre = centreOf(corners);
   const F32 r = radiusOf(corners);
   // The outline goes first, so an opaque fill covers its inner half: with r = 10 and w = 2 the
   // band runs from 8 to 12, and only 10 to 12 stays visible.
   circleOutline(centre, r, style, accuracy);
   ringFill(centre, 0.0f, r, style, fill, accuracy);
}

void m2dCurveDraw::ellipse(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, F32 accuracy,
                           F32 innerRadius, F32 rotationDegrees)
{
   const Point2F centre = centreOf(corners);
   if (innerRadius != 0.0f)
   {
      const F32 r = radiusOf(corners);
      circleOutline(centre, r, style, accuracy);
      ringFill(centre, innerRadius, r, style, fill, accuracy);
      return;
   }
   const Point2F semi(0.5f * m2dDraw::distance(corners[0], corners[1]),
                      0.5f * m2dDraw::distance(corners[0], corners[3]));
   // One angle step serves both axes, so points lie further apart along the longer one.
   const F32 s = m2dDraw::step(mathMin(semi.x, semi.y), accuracy);
   const Point2F origin(0.0f, 0.0f);
   // Rotation must turn about the centre, so the frame is moved there and the shape is drawn round
   // (0, 0). The pop at the end has to be reached on every path, or later drawing would inherit
   // this frame.
   dglPushMatrix();
   dglTranslate(centre.x, centre.y);
   dglRotateZ(rotationDegrees);
   if (style.lineMode != m2dModeNone)
   {
      const F32 w = style.lineWidth;
      dglSetColor(style.lineColour);
      m2dDraw::ring(origin, Point2F(semi.x - w, semi.y - w), Point2F(semi.x + w, semi.y + w), s);
   }
   if (style.fillMode == m2dModeGradient)
   {
      // ellipseFan sets only the rim colour, so the centre's colour has to be in place before the
      // call.
      dglSetColor(style.fillGradient[0]);
      m2dDraw::ellipseFan(origin, semi, s, &style.fillGradient[1]);
   }
   else if (style.fillMode != m2dModeNone)
   {
      dglSetColor(fill);
      m2dDraw::ellipseFan(origin, semi, s);
   }
   dglPopMatrix();
}

void m2dCurveDraw::arc(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, F32 accuracy,
                       F32 innerRadius, F32 startAngle, F32 sweepAngle)
{
   if (style.fillMode == m2dModeNone)
      return;
   const Point2F centre = centreOf(corners);
   const F32 r = radiusOf(corners);
   if (style.fillMode == m2dModeGradient)
      m2dDraw::band(centre, innerRadius, r, startAngle, sweepAngle, accuracy, &style.fillGradient[0],
                    &style.fillGradient[1]);
   else
   {
      dglSetColor(fill);
      m2dDraw::band(centre, innerRadius, r, startAngle, sweepAngle, accuracy);
   }
}

void m2dCurveDraw::lineStrip(const Vector<Point2F>& points, F32 w, const ColorF& colour)
{
   const U32 count = points.size();
   if (count < 2)
      return;
   // The first direction runs to the first point that differs from the
   // start; a strip whose points all coincide has none and draws nothing.
   Point2F d;
   U32 next = 1;
   while (next < count && (points[next] - points[0]).len() < Tiny)
      next++;
   if (next == count)
      return;
   d = (points[next] - points[0]) / (points[next] - points[0]).len();

   // Vertices go in as pairs across the strip, and each pair must start on the same side or the
   // quads would twist. For d = (1, 0) the first point is offset by (0, -w) and the second by (0,
   // w).
   std::vector<Point2F> strip;
   strip.push_back(points[0] + Point2F(d.y, -d.x) * w);
   strip.push_back(points[0] + Point2F(-d.y, d.x) * w);
   for (U32 i = next; i + 1 < count; i++)
   {
      const Point2F b = points[i] - points[i + 1];
      const F32 length = b.len();
      if (length < Tiny)
         continue;
      // bn points back along the outgoing segment, so bn + d lies along the mitre, and vanishes
      // when the strip runs straight on.
      const Point2F bn = b / length;
      const Point2F m = bn + d;
      const F32 mLength = m.len();
      Point2F offset(-bn.y * w, bn.x * w);   // straight on
      if (mLength >= Tiny)
      {
         Point2F mn = m / mLength;
         if ((mn.y - bn.y) * (d.x - bn.x) - (mn.x - bn.x) * (d.y - bn.y) > 0.0f)
            mn = -mn;
         // k is the sine of the angle between mitre and incoming segment, so w / k keeps both
         // edges w away from the line. Its sign keeps the offset on the pair's first side. Turning
         // from (1, 0) to (0, 1) gives mn = (0.707, -0.707), k = 0.707 and an offset of (w, -w).
         const F32 k = mn.x * d.y - mn.y * d.x;
         // A strip that turns straight back has k = 0: keep the straight offset.
         if (mathFabs(k) >= Tiny)
            offset = mn * (w / k);
      }
      strip.push_back(points[i] + offset);
      strip.push_back(points[i] - offset);
      d = -bn;
   }
   // d still holds the direction of the last segment that was not skipped, so a repeated final
   // point gets a proper square end.
   const Point2F& last = points[count - 1];
   strip.push_back(last + Point2F(d.y, -d.x) * w);
   strip.push_back(last + Point2F(-d.y, d.x) * w);
   dglSetColor(colour);
   dglDrawPrimitive(DglPrimitive::QuadStrip, strip.data(), strip.size());
}
