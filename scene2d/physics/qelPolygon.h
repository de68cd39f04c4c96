// qelPolygon.h -- the points of a collision polygon: up to four inside the body, more on the heap at their exact count.
#pragma once

#include "math/point.h"
#include "platform/types.h"

#include <cstring>

/// A body keeps two polygons (its basis and the scaled one); nearly every
/// body is a box, so the points of a polygon of up to InlinePoints points
/// live in the object itself and larger ones take one heap block of exactly
/// their size.
///
/// Invariants: points [0, size) are set by whoever sized the polygon;
/// setSize keeps the first min(old, new) points and zeroes the new ones.
class qelPolygon
{
public:
   static constexpr U32 InlinePoints = 4;

   qelPolygon() {}
   qelPolygon(const qelPolygon& other) { assign(other); }
   qelPolygon& operator=(const qelPolygon& other)
   {
      if (this != &other)
         assign(other);
      return *this;
   }
   ~qelPolygon() { delete[] mHeap; }

   U32 size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   Point2F* address() { return mHeap ? mHeap : mInline; }
   const Point2F* address() const { return mHeap ? mHeap : mInline; }
   Point2F& operator[](U32 index) { return address()[index]; }
   const Point2F& operator[](U32 index) const { return address()[index]; }
   const Point2F* begin() const { return address(); }
   const Point2F* end() const { return address() + mCount; }

   void setSize(U32 count)
   {
      if (count == mCount)
         return;
      Point2F* from = address();
      Point2F* to = count > InlinePoints ? new Point2F[count] : mInline;
      const U32 kept = count < mCount ? count : mCount;
      if (to != from)
         std::memmove(static_cast<void*>(to), from, kept * sizeof(Point2F));
      for (U32 i = kept; i < count; i++)
         to[i].set(0.0f, 0.0f);
      if (mHeap && mHeap != to)
         delete[] mHeap;
      mHeap = to == mInline ? nullptr : to;
      mCount = count;
   }

private:
   void assign(const qelPolygon& other)
   {
      setSize(other.mCount);
      std::memcpy(static_cast<void*>(address()), other.address(), mCount * sizeof(Point2F));
   }

   Point2F mInline[InlinePoints];
   Point2F* mHeap = nullptr;
   U32 mCount = 0;
};
