// m2dDraw.cpp -- rings, bands, fans and flat polygons of the mesh shapes, drawn through the drawing library.
#include "meshShapes/m2dDraw.h"

#include "console/consoleOutput.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglVertexList.h"
#include "math/mathFn.h"
#include "platform/platformString.h"
#include "scene2d/qelText.h"

#include <vector>

namespace
{
   // Builds the vertices of rings, bands, fans and flat polygons and passes them to the drawing
   // library. Curved shapes take an angle step, either from step() or from the caller, and walk
   // the circle with forEachAngle, adding vertices as they go; a step that is not above zero draws
   // nothing. The walk may stop short of the end angle, so each shape adds its closing edge
   // itself, except circleLoop, whose line loop closes on its own.
   void colour(DglVertexList& list, const ColorF* c)
   {
      if (c)
         list.setColor(*c);
   }

   Point2F onEllipse(const Point2F& centre, const Point2F& semiAxes, F32 angle)
   {
      return Point2F(centre.x + semiAxes.x * mathCos(angle), centre.y + semiAxes.y * mathSin(angle));
   }
   Point2F onCircle(const Point2F& centre, F32 radius, F32 angle)
   {
      return onEllipse(centre, Point2F(radius, radius), angle);
   }

   /// emit(angle) for angle = from, from + step, ... while the float sum is
   /// below `to` (or at most `to`), never more than MaxSegments times.
   template <class Emit>
   void forEachAngle(F32 from, F64 to, F32 step, bool includeEnd, Emit emit)
   {
      F32 angle = from;
      // The count also ends the walk when a step is too small to change the float sum, which would
      // otherwise never reach the end.
      for (U32 n = 0; n < m2dDraw::MaxSegments && (includeEnd ? F64(angle) <= to : F64(angle) < to); n++)
      {
         emit(angle);
         angle += step;
      }
   }

   /// One quad of a ring or band: A before the inner pair, B before the outer pair.
   void bandQuad(DglVertexList& list, const Point2F& inner, const Point2F& previousInner,
                 const Point2F& previousOuter, const Point2F& outer, const ColorF* a, const ColorF* b)
   {
      // The corners go round the quad's edge, inner pair and then outer pair reversed, so that it
      // does not cross itself. A null colour adds no colour change to the list.
      colour(list, a);
      list.add(inner);
      list.add(previousInner);
      colour(list, b);
      list.add(previousOuter);
      list.add(outer);
   }
}

F32 m2dDraw::step(F32 radius, F32 accuracy)
{
   // This is the angle of a chord 2 units long, divided by accuracy. Radius 100 and accuracy 0.5
   // give about 0.02 / 0.5 = 0.04 radians, so points lie some 4 units apart and a full turn takes
   // about 157 steps.
   const F32 chord = 2.0f * mathAsin(1.0f / radius) / accuracy;
   // Written so that a chord that is not a number gives the cap, not itself.
   const F32 s = chord < MaxStep ? chord : MaxStep;
   // A negative accuracy ends up here as 0, which the curved shapes take as nothing to draw.
   return s > 0.0f ? s : 0.0f;
}

Point2F m2dDraw::lerp(const Point2F& a, const Point2F& b, F32 t)
{
   // The negated test also sends a t that is not a number to a.
   if (!(t >= 0.000001f))
      return a;
   if (t > 1.0f)
      return b;
   return a + (b - a) * t;
}

Point2F m2dDraw::midpoint(const Point2F& a, const Point2F& b)
{
   return lerp(a, b, 0.5f);
}

F32 m2dDraw::distance(const Point2F& a, const Point2F& b)
{
   return (b - a).len();
}

void m2dDraw::solidQuad(const ColorF& c, const Point2F& a, const Point2F& b, const Point2F& cc, const Point2F& d)
{
   const Point2F corners[4] = {a, b, cc, d};
   dglSetColor(c);
   dglDrawPrimitive(DglPrimitive::Quads, corners, 4);
}

void m2dDraw::gradientQuad(const Point2F* points, const ColorF* colours)
{
   // One colour is read for each corner, so both arrays need four entries.
   dglDrawPrimitive(DglPrimitive::Quads, points, colours, 4);
}

void m2dDraw::solidTriangle(const ColorF& c, const Point2F& a, const Point2F& b, const Point2F& cc)
{
   const Point2F corners[3] = {a, b, cc};
   dglSetColor(c);
   dglDrawPrimitive(DglPrimitive::Triangles, corners, 3);
}

void m2dDraw::gradientTriangle(const Point2F* points, const ColorF* colours)
{
   dglDrawPrimitive(DglPrimitive::Triangles, points, colours, 3);
}

void m2dDraw::ring(const Point2F& centre, const Point2F& inner, const Point2F& outer, F32 step, const ColorF* a,
                   const ColorF* b)
{
   if (!(step > 0.0f))
      return;
   DglVertexList list;
   const Point2F firstInner = onEllipse(centre, inner, 0.0f);
   const Point2F firstOuter = onEllipse(centre, outer, 0.0f);
   // Starting from the first pair makes the quad at angle 0 empty; each later one joins on to the
   // pair before it.
   Point2F previousInner = firstInner, previousOuter = firstOuter;
   forEachAngle(0.0f, TwoPi, step, true, [&](F32 angle) {
      const Point2F in = onEllipse(centre, inner, angle);
      const Point2F out = onEllipse(centre, outer, angle);
      bandQuad(list, in, previousInner, previousOuter, out, a, b);
      previousInner = in;
      previousOuter = out;
   });
   // Closes the ring on the exact starting points, whatever rounding has gathered in the angle,
   // and spans the rest if the segment limit ended the walk early.
   bandQuad(list, firstInner, previousInner, previousOuter, firstOuter, a, b);
   list.draw(DglPrimitive::Quads);
}

void m2dDraw::ring(const Point2F& centre, F32 r0, F32 r1, F32 accuracy, const ColorF* a, const ColorF* b)
{
   // The step follows the outer radius, where the points lie furthest apart.
   ring(centre, Point2F(r0, r0), Point2F(r1, r1), step(r1, accuracy), a, b);
}

void m2dDraw::band(const Point2F& centre, F32 r0, F32 r1, F32 start, F32 sweep, F32 accuracy, const ColorF* a,
                   const ColorF* b)
{
   const F32 s = step(r1, accuracy);
   if (!(s > 0.0f))
      return;
   // Sorting the ends lets the walk always go upwards: start 0 with sweep 1 covers -1 to 0, and
   // sweep -1 covers 0 to 1.
   const F32 lo = mathMin(start, start - sweep);
   const F32 hi = mathMax(start, start - sweep);
   DglVertexList list;
   Point2F previousInner = onCircle(centre, r0, lo), previousOuter = onCircle(centre, r1, lo);
   forEachAngle(lo, hi, s, false, [&](F32 angle) {
      const Point2F in = onCircle(centre, r0, angle);
      const Point2F out = onCircle(centre, r1, angle);
      bandQuad(list, in, previousInner, previousOuter, out, a, b);
      previousInner = in;
      previousOuter = out;
   });
   // The walk stops before hi, so this quad ends the band exactly there. From 0 to 1 in steps of
   // 0.4 the walk visits 0, 0.4 and 0.8, and this adds the piece up to 1.
   bandQuad(list, onCircle(centre, r0, hi), previousInner, previousOuter, onCircle(centre, r1, hi), a, b);
   list.draw(DglPrimitive::Quads);
}

void m2dDraw::ellipseFan(const Point2F& centre, const Point2F& semiAxes, F32 step, const ColorF* rim)
{
   if (!(step > 0.0f))
      return;
   DglVertexList list;
   list.add(centre);
   // Set after the centre has been added, so the rim colour affects only the vertices that follow.
   colour(list, rim);
   forEachAngle(0.0f, TwoPi, step, false, [&](F32 angle) { list.add(onEllipse(centre, semiAxes, angle)); });
   list.add(onEllipse(centre, semiAxes, F32(TwoPi)));
   list.draw(DglPrimitive::TriangleFan);
}

void m2dDraw::circleLoop(const Point2F& centre, F32 radius, F32 step)
{
   if (!(step > 0.0f))
      return;
   std::vector<Point2F> loop;
   // The end angle is left out because the loop itself joins the last point to the first.
   forEachAngle(0.0f, TwoPi, step, false, [&](F32 angle) { loop.push_back(onCircle(centre, radius, angle)); });
   dglDrawPrimitive(DglPrimitive::LineLoop, loop.data(), loop.size());
}

void m2dDraw::circleFan(const Point2F& centre, F32 radius, F32 accuracy)
{
   const F32 s = step(radius, accuracy);
   if (!(s > 0.0f))
      return;
   std::vector<Point2F> fan;
   fan.push_back(centre);
   forEachAngle(0.0f, TwoPi, s, true, [&](F32 angle) { fan.push_back(onCircle(centre, radius, angle)); });
   // A triangle fan does not close itself, so the first rim point is repeated.
   fan.push_back(onCircle(centre, radius, 0.0f));
   dglDrawPrimitive(DglPrimitive::TriangleFan, fan.data(), fan.size());
}

void m2dDraw::sliceGradient(const Point2F& centre, F32 radius, F32 start, F32 sweep, F32 accuracy,
                            const ColorF& centreColour, const ColorF& rimColour)
{
   const F32 s = step(radius, accuracy);
   if (!(s > 0.0f))
      return;
   const F32 lo = mathMin(start, start - sweep);
   const F32 hi = mathMax(start, start - sweep);
   DglVertexList list;
   // The centre and rim vertices take different colours, which blends the slice outwards from its
   // tip.
   list.setColor(centreColour);
   list.add(centre);
   list.setColor(rimColour);
   forEachAngle(lo, hi, s, false, [&](F32 angle) { list.add(onCircle(centre, radius, angle)); });
   list.add(onCircle(centre, radius, hi));
   list.draw(DglPrimitive::TriangleFan);
}

bool m2dDraw::getVectorFromString(const char* text, Point2F& out)
{
   if (qelGetWordCount(text) < 2)
   {
      Con::warnf("m2dDraw::getVectorFromString - Invalid Number of Elements! (%s)", text);
      return false;
   }
   // x becomes a number before the second word is fetched, so it does not depend on the first
   // word's text outliving that call.
   const F32 x = Platform::atof(qelGetWord(text, 0));
   out.set(x, Platform::atof(qelGetWord(text, 1)));
   return true;
}
