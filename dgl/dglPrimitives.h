// dglPrimitives.h -- vertex lists drawn through the GL state as it stands: points, lines, loops, triangles, fans, quads and polygons.
#pragma once

#include "math/color.h"
#include "math/point.h"
#include "platform/types.h"

/// What a vertex list draws (the values are GL's primitive modes).
enum class DglPrimitive : U32
{
   Points = 0x0000,
   Lines = 0x0001,          ///< pairs of vertices
   LineLoop = 0x0002,       ///< the last vertex joins the first
   LineStrip = 0x0003,
   Triangles = 0x0004,
   TriangleStrip = 0x0005,
   TriangleFan = 0x0006,    ///< every triangle shares the first vertex
   Quads = 0x0007,          ///< groups of four corners in turn
   QuadStrip = 0x0008,
   Polygon = 0x0009,        ///< one convex polygon
};

// Every call draws at once, through the matrices, blending, texturing and
// bound texture as they stand; inside a batch it flushes first (see
// dglFlush).  A list shorter than its primitive needs draws nothing.

/// The current colour: what the one-colour lists draw in, and what textures
/// are modulated with.  Components go to GL as they are; GL clamps them to 0..1.
void dglSetColor(const ColorF& color);
/// The same from bytes (255 is 1).
void dglSetColor(const ColorI& color);
/// Width in pixels of the lines drawn after it (1 unless changed; set it back).
void dglSetLineWidth(F32 width);

/// The list in the current colour.
void dglDrawPrimitive(DglPrimitive type, const Point2F* vertices, U32 count);
void dglDrawPrimitive(DglPrimitive type, const Point3F* vertices, U32 count);
/// Each vertex in its own colour; afterwards the current colour is the last vertex's.
void dglDrawPrimitive(DglPrimitive type, const Point2F* vertices, const ColorF* colors, U32 count);
/// count vertices given as x, y pairs of 16-bit integers, in the current colour.
void dglDrawPrimitive(DglPrimitive type, const S16* coordinates, U32 count);
/// With a texture coordinate per vertex, in the current colour.
void dglDrawPrimitive(DglPrimitive type, const Point2F* vertices, const Point2F* texCoords, U32 count);
void dglDrawPrimitive(DglPrimitive type, const Point3F* vertices, const Point2F* texCoords, U32 count);
