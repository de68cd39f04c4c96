// qelPhysicsRender.cpp -- debug drawing of a body's collision shape and contact history.
#include "scene2d/physics/qelPhysics.h"

#include "dgl/dglPrimitives.h"

#include <vector>

namespace
{
   // Draws a body's collision shape and its recorded contacts as debug lines. The bounds pass
   // picks circle, polygon or both from the detection mode and places them at mPosition; only the
   // polygon is turned by mRotationMatrix. Outlines take whatever colour is current, while vertex
   // marks and contacts set their own and leave it changed.
   constexpr F32 CircleStep = 0.017453292f;   ///< one degree
   constexpr F32 FullTurn = 6.2831855f;
   constexpr F32 VertexMarkHalf = 0.4f;
}

void qelPhysics::renderCollisionBounds() const
{
   const bool circle = mDetectionMode == DetectFull || mDetectionMode == DetectCircle;
   const bool polygon = mDetectionMode == DetectFull || mDetectionMode == DetectPolygon;
   std::vector<Point2F> lines;
   if (circle)
   {
      Point2F last = mPosition + Point2F(mCircleRadius, 0.0f);
      for (F32 a = CircleStep; a < FullTurn; a += CircleStep)
      {
         F32 s, c;
         mathSinCos(a, s, c);
         Point2F next = mPosition + Point2F(c, s) * mCircleRadius;
         lines.push_back(last);
         lines.push_back(next);
         last = next;
      }
      // The loop stops short of a full turn, so this last segment closes the circle at its angle 0
      // point.
      lines.push_back(last);
      lines.push_back(Point2F(mPosition.x + mCircleRadius, mPosition.y));
      dglDrawPrimitive(DglPrimitive::Lines, lines.data(), lines.size());
   }
   U32 n = mScaledPolygon.size();
   if (!polygon || n == 0)
      return;
   // The circle's segments are already drawn; left in, they would be drawn again with the polygon.
   lines.clear();
   for (U32 i = 0; i < n; i++)
   {
      // Adding n before subtracting keeps the unsigned index from wrapping: with n = 4 and i = 0
      // it gives 3, the edge that closes the outline.
      lines.push_back(mRotationMatrix.apply(mScaledPolygon[(i + n - 1) % n]) + mPosition);
      lines.push_back(mRotationMatrix.apply(mScaledPolygon[i]) + mPosition);
   }
   dglDrawPrimitive(DglPrimitive::Lines, lines.data(), lines.size());
   for (U32 i = 0; i < n; i++)
   {
      Point2F v = mRotationMatrix.apply(mScaledPolygon[i]) + mPosition;
      F32 x0 = v.x - VertexMarkHalf, y0 = v.y - VertexMarkHalf, x1 = v.x + VertexMarkHalf, y1 = v.y + VertexMarkHalf;
      const Point2F mark[4] = {Point2F(x0, y0), Point2F(x1, y0), Point2F(x1, y1), Point2F(x0, y1)};
      dglSetColor(ColorF(1.0f, 1.0f, 0.0f, 1.0f));
      dglDrawPrimitive(DglPrimitive::Quads, mark, 4);
      dglSetColor(ColorF(0.0f, 1.0f, 0.0f, 1.0f));
      dglDrawPrimitive(DglPrimitive::LineLoop, mark, 4);
   }
}

void qelPhysics::renderContactHistory() const
{
   if (getContactHistory().empty())
      return;
   // Red where the bodies overlapped, green where they only touched.
   std::vector<Point2F> points;
   std::vector<ColorF> colours;
   ColorF colour;
   for (const qelCollisionStatus& status : getContactHistory())
   {
      colour = status.overlapped ? ColorF(1.0f, 0.0f, 0.0f, 1.0f) : ColorF(0.0f, 1.0f, 0.0f, 1.0f);
      // At most two contacts are read per entry, even when contactCount is larger.
      for (U32 i = 0; i < status.contactCount && i < 2; i++)
      {
         // Points and colours grow together because the draw call takes one count for both arrays.
         points.push_back(status.srcContacts[i]);
         colours.push_back(colour);
      }
   }
   dglDrawPrimitive(DglPrimitive::LineStrip, points.data(), colours.data(), points.size());
   // The last entry's colour stays current, contacts or not.
   dglSetColor(colour);
}
