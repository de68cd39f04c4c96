// bitRender.cpp -- integer scan-line filling of projected triangles into one-bit masks.
#include "dgl/bitRender.h"

namespace
{
   /// Bits b..31 and 0..b of a word, for the two ends of a span.
   struct SpanMasks
   {
      U32 left[32];
      U32 right[32];
      SpanMasks()
      {
         for (U32 b = 0; b < 32; ++b)
         {
            left[b] = 0xFFFFFFFFu << b;
            right[b] = b == 31 ? 0xFFFFFFFFu : (2u << b) - 1u;
         }
      }
   };
   const SpanMasks gMasks;

   /// One edge walked a row at a time: x advances by quotient, and by one more
   /// step of `sign` whenever the remainder's error reaches dy.
   struct Edge
   {
      S32 x = 0;
      S32 quotient = 0;
      S32 remainder = 0;
      S32 sign = 1;
      S32 dy = 0;
      S32 error = 0;

      /// New step values from the edge a -> b; x and error carry on.
      void setStep(const Point2I& a, const Point2I& b)
      {
         const S32 dx = b.x - a.x;
         dy = b.y - a.y;
         if (dy <= 0)
         {
            quotient = 0;
            remainder = 0;
            sign = 1;
            return;
         }
         quotient = dx / dy;   // truncates toward zero
         remainder = dx - quotient * dy;
         if (remainder < 0)
            remainder = -remainder;
         sign = dx > 0 ? 1 : -1;
      }
      void start(const Point2I& a, const Point2I& b)
      {
         x = a.x;
         error = 0;
         setStep(a, b);
      }
      void step()
      {
         x += quotient;
         error += remainder;
         if (dy > 0 && error >= dy)
         {
            error -= dy;
            x += sign;
         }
      }
   };

   void setSpan(U32* row, S32 left, S32 right)
   {
      // Rounding of two edges never crosses on a front-facing triangle; a
      // crossed span would otherwise fill whole words between its ends.
      if (left > right)
         return;
      const S32 leftWord = left >> 5;
      const S32 rightWord = right >> 5;
      if (leftWord == rightWord)
      {
         row[leftWord] |= gMasks.left[left & 31] & gMasks.right[right & 31];
         return;
      }
      row[leftWord] |= gMasks.left[left & 31];
      for (S32 word = leftWord + 1; word < rightWord; ++word)
         row[word] = 0xFFFFFFFFu;
      row[rightWord] |= gMasks.right[right & 31];
   }

   /// Rows first..last (inclusive) between the two edges, stepping both after each row.
   void fillRows(S32 first, S32 last, Edge& left, Edge& right, S32 wordsPerRow, U32* mask)
   {
      U32* row = mask + wordsPerRow * first;
      for (S32 y = first; y <= last; ++y)
      {
         setSpan(row, left.x, right.x);
         left.step();
         right.step();
         row += wordsPerRow;
      }
   }

   /// Culls back-facing triangles, then fills.
   void emit(const Point2I& p, const Point2I& q, const Point2I& r, S32 maskSize, U32* mask)
   {
      const S64 cross = S64(q.x - p.x) * S64(r.y - p.y) - S64(q.y - p.y) * S64(r.x - p.x);
      if (cross > 0)
         return;
      BitRender::fillTriangle(p, q, r, maskSize, mask);
   }

   S16 readS16(const U8* bytes)
   {
      return S16(U16(bytes[0]) | U16(bytes[1]) << 8);
   }
}

namespace BitRender
{
   void fillTriangle(const Point2I& a, const Point2I& b, const Point2I& c, S32 maskSize, U32* mask)
   {
      // The top vertex first, cyclic order kept; on a shared top row the one
      // whose successor lies lower leads, so a flat top always ends at R.
      const Point2I* v[3] = {&a, &b, &c};
      S32 first = 0;
      const S32 top = a.y < b.y ? (a.y < c.y ? a.y : c.y) : (b.y < c.y ? b.y : c.y);
      for (S32 i = 0; i < 3; ++i)
         if (v[i]->y == top && v[(i + 1) % 3]->y != top)
         {
            first = i;
            break;
         }
      const Point2I& p = *v[first];
      const Point2I& q = *v[(first + 1) % 3];
      const Point2I& r = *v[(first + 2) % 3];

      const S32 wordsPerRow = maskSize / 32;
      Edge left, right;

      if (r.y == p.y)
      {
         if (q.y == p.y)
         {
            S32 lo = p.x < q.x ? p.x : q.x;
            S32 hi = p.x > q.x ? p.x : q.x;
            lo = r.x < lo ? r.x : lo;
            hi = r.x > hi ? r.x : hi;
            setSpan(mask + wordsPerRow * p.y, lo, hi);
            return;
         }
         left.start(p, q);
         right.start(r, q);
         fillRows(p.y, q.y, left, right, wordsPerRow, mask);
         return;
      }

      left.start(p, q);
      right.start(p, r);
      if (r.y < q.y)
      {
         fillRows(p.y, r.y - 1, left, right, wordsPerRow, mask);
         right.setStep(r, q);
         fillRows(r.y, q.y, left, right, wordsPerRow, mask);
      }
      else
      {
         fillRows(p.y, q.y - 1, left, right, wordsPerRow, mask);
         left.setStep(q, r);
         fillRows(q.y, r.y, left, right, wordsPerRow, mask);
      }
   }

   void renderStrips(const U8* primitives, S32 count, S32 stride, const U16* indices, const Point2I* points,
                     S32 maskSize, U32* mask)
   {
      for (S32 n = 0; n < count; ++n)
      {
         const U8* record = primitives + S64(n) * stride;
         const S32 start = readS16(record);
         const S32 number = readS16(record + 2);
         const U16* strip = indices + start;
         for (S32 k = 2; k < number; ++k)
         {
            const U16 i0 = strip[k - 2], i1 = strip[k - 1], i2 = strip[k];
            if (i0 == i1 || i1 == i2 || i0 == i2)
               continue;
            // Every other triangle of a strip turns the other way: swap its
            // first two points so all share one orientation.
            if (k & 1)
               emit(points[i0], points[i1], points[i2], maskSize, mask);
            else
               emit(points[i1], points[i0], points[i2], maskSize, mask);
         }
      }
   }

   void renderTriangles(const U8* primitives, S32 count, S32 stride, const U16* indices, const Point2I* points,
                        S32 maskSize, U32* mask)
   {
      for (S32 n = 0; n < count; ++n)
      {
         const U8* record = primitives + S64(n) * stride;
         const S32 start = readS16(record);
         const S32 number = readS16(record + 2);
         const U16* list = indices + start;
         for (S32 k = 0; k + 2 < number; k += 3)
            emit(points[list[k]], points[list[k + 2]], points[list[k + 1]], maskSize, mask);
      }
   }
}
