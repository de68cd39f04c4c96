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
   ~qelPolygon()
   {
      if (onHeap())
         delete[] heapPoints();
   }

   U32 size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   Point2F* address() { return onHeap() ? heapPoints() : mInline; }
   const Point2F* address() const { return onHeap() ? heapPoints() : mInline; }
   Point2F& operator[](U32 index) { return address()[index]; }
   const Point2F& operator[](U32 index) const { return address()[index]; }
   const Point2F* begin() const { return address(); }
   const Point2F* end() const { return address() + mCount; }

   void setSize(U32 count)
   {
      if (count == mCount)
         return;
      const bool wasOnHeap = onHeap();
      Point2F* from = address();
      const U32 kept = count < mCount ? count : mCount;
      if (count > InlinePoints)
      {
         Point2F* to = new Point2F[count];
         std::memmove(static_cast<void*>(to), from, kept * sizeof(Point2F));
         for (U32 i = kept; i < count; i++)
            to[i].set(0.0f, 0.0f);
         if (wasOnHeap)
            delete[] from;
         setHeapPoints(to);
      }
      else
      {
         // The inline points share their storage with the heap pointer:
         // the kept points are copied out before they are written.
         Point2F keptPoints[InlinePoints];
         std::memcpy(static_cast<void*>(keptPoints), from, kept * sizeof(Point2F));
         if (wasOnHeap)
            delete[] from;
         for (U32 i = 0; i < count; i++)
         {
            if (i < kept)
               mInline[i] = keptPoints[i];
            else
               mInline[i].set(0.0f, 0.0f);
         }
      }
      mCount = count;
   }

private:
   /// More than InlinePoints points live in a heap block of exactly their number.
   bool onHeap() const { return mCount > InlinePoints; }
   void assign(const qelPolygon& other)
   {
      setSize(other.mCount);
      std::memcpy(static_cast<void*>(address()), other.address(), mCount * sizeof(Point2F));
   }

   // The heap pointer is kept in the bytes of the inline points (copied in
   // and out, not a union member): the polygon stays four-byte aligned, so
   // the fields after it in a body leave no padding.
   Point2F* heapPoints() const
   {
      Point2F* points;
      std::memcpy(static_cast<void*>(&points), mInline, sizeof(points));
      return points;
   }
   void setHeapPoints(Point2F* points) { std::memcpy(static_cast<void*>(mInline), &points, sizeof(points)); }

   Point2F mInline[InlinePoints];
   U32 mCount = 0;
};
