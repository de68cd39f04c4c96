// box.h -- an axis-aligned box in three dimensions.
#pragma once

#include "math/point.h"

/// Invariant kept by callers, not enforced: min <= max on every axis.
class Box3F
{
public:
   Point3F min;
   Point3F max;

   constexpr Box3F() = default;
   constexpr Box3F(const Point3F& inMin, const Point3F& inMax) : min(inMin), max(inMax) {}

   void set(const Point3F& inMin, const Point3F& inMax) { min = inMin; max = inMax; }
   Point3F getCenter() const
   {
      return Point3F((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
   }
   Point3F getExtents() const { return max - min; }
   bool isContained(const Point3F& p) const
   {
      return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
   }

   bool operator==(const Box3F& b) const { return min == b.min && max == b.max; }
   bool operator!=(const Box3F& b) const { return !(*this == b); }
};

static_assert(sizeof(Box3F) == 24, "a box is six plain floats");
