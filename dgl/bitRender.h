// bitRender.h -- scan-line rasterisers that fill projected mesh triangles into one-bit masks (shadow silhouettes).
#pragma once

#include "math/point.h"
#include "platform/types.h"

/// Two integer rasterisers over a mesh's primitive records.  They keep no
/// state between calls and run on the calling thread.
///
/// Primitive records are walked from `primitives` to primitives + count x
/// stride bytes; each starts with
///
///   | offset | type | field                                   |
///   |--------|------|-----------------------------------------|
///   | 0      | S16  | start: first entry in the index list    |
///   | 2      | S16  | number of indices                       |
///   | 4..    |      | the caller's own (ignored here)         |
///
/// Mask layout: a row holds maskSize / 32 U32 words (integer division); row y
/// starts at word (maskSize / 32) x y; pixel (x, y) is bit x mod 32 of word
/// x / 32 of its row.  Points must lie inside the mask (0 <= x < maskSize,
/// 0 <= y < rows): the caller guarantees this.
///
/// Triangles whose signed area (Q - P) x (R - P) is positive (back-facing) are
/// skipped; zero-area triangles are filled (one row of a flat one is a span
/// from its smallest to its largest x).  Every covered row sets the bits from
/// the left edge's x to the right edge's x inclusive.
namespace BitRender
{
   /// Each record is one triangle strip; a step whose three indices are not
   /// all different gives no triangle and the strip goes on.
   void renderStrips(const U8* primitives, S32 count, S32 stride, const U16* indices, const Point2I* points,
                     S32 maskSize, U32* mask);
   /// Each record is a list of independent triangles, three indices each (a
   /// remainder of one or two indices is ignored).
   void renderTriangles(const U8* primitives, S32 count, S32 stride, const U16* indices, const Point2I* points,
                        S32 maskSize, U32* mask);
   /// One triangle (P, Q, R) after culling, as the two renderers hand it on
   /// (exposed for the tests).
   void fillTriangle(const Point2I& p, const Point2I& q, const Point2I& r, S32 maskSize, U32* mask);
}
