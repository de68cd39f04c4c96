// m2dCurveDraw.h -- the disk, ellipse and arc inscribed in an object's four world corners, and the line strip.
#pragma once

#include "core/vector.h"
#include "meshShapes/m2dShapeStyle.h"
#include "math/point.h"

// The centre K is the middle of the corners; the radius r of the disk and
// arc is half the smaller of width |C0C1| and height |C0C3|; the ellipse's
// semi-axes are half the width along the object's x axis and half the
// height along its y axis.  `fill` is the FILL colour (the blend colour).
namespace m2dCurveDraw
{
   /// The outline (any line mode but NONE, in the line colour: a band of
   /// width 2w centred on the rim when w > 1.000001, else a GL line loop at
   /// line width w, which stays set), then the fill: a full disk, or from
   /// f0 at the centre to f1 at the rim.  The rotation plays no part.
   void disk(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, F32 accuracy);
   /// With an inner radius, a disk whose fill is the ring from the inner
   /// radius to r.  Otherwise drawn in the object's frame (rotated by
   /// `rotationDegrees` about K): a band of half-width w round the rim and a
   /// fan, both stepped by the smaller semi-axis.
   void ellipse(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, F32 accuracy,
                F32 innerRadius, F32 rotationDegrees);
   /// A band from the inner radius to r over the angles between start and
   /// start - sweep (radians).  An arc draws no outline.
   void arc(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, F32 accuracy, F32 innerRadius,
            F32 startAngle, F32 sweepAngle);

   /// A GL_QUAD_STRIP 2 halfWidth thick through world points, mitred at the
   /// joins, in the start colour.  Fewer than two points draw nothing; a
   /// point equal to the one before is skipped; a join that turns straight
   /// back draws as if the strip went straight on (its mitre would be
   /// infinitely long).
   void lineStrip(const Vector<Point2F>& points, F32 halfWidth, const ColorF& colour);
}
