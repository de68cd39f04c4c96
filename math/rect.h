// rect.h -- integer and float rectangles stored as position and extent.
#pragma once

#include "math/point.h"

/// A rectangle covering x in [point.x, point.x + extent.x) and likewise for y.
class RectI
{
public:
   Point2I point;  ///< top-left corner
   Point2I extent; ///< width and height

   constexpr RectI() = default;
   constexpr RectI(const Point2I& inPoint, const Point2I& inExtent) : point(inPoint), extent(inExtent) {}
   constexpr RectI(S32 x, S32 y, S32 width, S32 height) : point(x, y), extent(width, height) {}

   void set(S32 x, S32 y, S32 width, S32 height) { point.set(x, y); extent.set(width, height); }
   void set(const Point2I& inPoint, const Point2I& inExtent) { point = inPoint; extent = inExtent; }

   bool isValidRect() const { return extent.x > 0 && extent.y > 0; }
   /// Half-open: the right and bottom edges are outside.
   bool containsPoint(const Point2I& p) const
   {
      return p.x >= point.x && p.x < point.x + extent.x && p.y >= point.y && p.y < point.y + extent.y;
   }
   /// Replaces this rectangle by its overlap with `r`.  False when the overlap
   /// has no positive width or height; the rectangle then keeps the
   /// non-positive extent so callers can tell by how much they missed.
   bool intersect(const RectI& r);

   bool operator==(const RectI& r) const { return point == r.point && extent == r.extent; }
   bool operator!=(const RectI& r) const { return !(*this == r); }
};

class RectF
{
public:
   Point2F point;
   Point2F extent;

   constexpr RectF() = default;
   constexpr RectF(const Point2F& inPoint, const Point2F& inExtent) : point(inPoint), extent(inExtent) {}
   constexpr RectF(F32 x, F32 y, F32 width, F32 height) : point(x, y), extent(width, height) {}

   void set(const RectF& r) { *this = r; }
   void set(F32 x, F32 y, F32 width, F32 height) { point.set(x, y); extent.set(width, height); }
   void set(const Point2F& inPoint, const Point2F& inExtent) { point = inPoint; extent = inExtent; }

   bool isValidRect() const { return extent.x > 0.0f && extent.y > 0.0f; }
   bool containsPoint(const Point2F& p) const
   {
      return p.x >= point.x && p.x < point.x + extent.x && p.y >= point.y && p.y < point.y + extent.y;
   }
   /// Replaces this rectangle by its overlap with `r`; returns isValidRect() of it.
   bool intersect(const RectF& r);

   bool operator==(const RectF& r) const { return point == r.point && extent == r.extent; }
   bool operator!=(const RectF& r) const { return !(*this == r); }
};

static_assert(sizeof(RectI) == 16 && sizeof(RectF) == 16, "rectangles are four plain numbers");
