// m2dPolygonDraw.h -- the quad, percent quad and triangle drawn from an object's four world corners.
#pragma once

#include "meshShapes/m2dShapeStyle.h"
#include "math/point.h"

// Corners C0..C3 run round the object's area; C0-C1 is the top edge, C1-C2
// the right, C2-C3 the bottom and C3-C0 the left.  The border is a band of
// constant width inside the outline and the fill covers what it leaves.
// `fill` is the FILL colour (the object's blend colour).  Degenerate
// corners (zero width or height) draw whatever the lerps give; nothing is
// checked.
namespace m2dPolygonDraw
{
   /// At most five GL quads: the border by line mode, then the fill.
   void quad(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill);
   /// The quad's fill cut to `percent` (0..1) of the way from `startSide`
   /// (0 top, 1 right, 2 bottom, 3 left).  With `lineBounding` set the
   /// border is drawn round the whole quad first (RAISE and DROP paired the
   /// other way round from the quad's); without it the border's side bands
   /// reach the cut edge.
   void percentQuad(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, F32 percent,
                    S32 startSide, S32 lineBounding);
   /// Anchors 0-3 are the corners, 4-7 the midpoints of the top, right,
   /// bottom and left edges; `sides` names the three vertices (each 0-7).
   void triangle(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, const S32* sides);
}
