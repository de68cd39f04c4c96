// polygonTest.cpp -- a body's polygon points: kept through every change of size, inside the body or on the heap.
#include "scene2d/physics/qelPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
   void fill(qelPolygon& polygon, U32 count, F32 base)
   {
      polygon.setSize(count);
      for (U32 i = 0; i < count; i++)
         polygon[i].set(base + F32(i), -F32(i));
   }

   /// The first `count` points are base + i, -i.
   void expectPoints(const qelPolygon& polygon, U32 count, F32 base)
   {
      for (U32 i = 0; i < count; i++)
      {
         EXPECT_EQ(polygon[i].x, base + F32(i)) << i;
         EXPECT_EQ(polygon[i].y, -F32(i)) << i;
      }
   }
}

TEST(Polygon, ResizingKeepsTheFirstPointsAndZeroesNewOnes)
{
   // Inside to inside, inside to heap, heap to larger heap, heap to smaller heap, heap to inside, to none.
   const U32 steps[][2] = { { 3, 4 }, { 4, 9 }, { 9, 64 }, { 64, 5 }, { 5, 2 }, { 2, 0 } };
   for (const auto& step : steps)
   {
      qelPolygon polygon;
      fill(polygon, step[0], 10.0f);
      polygon.setSize(step[1]);
      ASSERT_EQ(polygon.size(), step[1]);
      EXPECT_EQ(polygon.empty(), step[1] == 0);
      const U32 kept = std::min(step[0], step[1]);
      expectPoints(polygon, kept, 10.0f);
      for (U32 i = kept; i < step[1]; i++)
         EXPECT_EQ(polygon[i], Point2F(0.0f, 0.0f)) << step[0] << " to " << step[1] << ", point " << i;
      U32 walked = 0;
      for (const Point2F& p : polygon)
         EXPECT_EQ(&p, &polygon[walked++]);
      EXPECT_EQ(walked, step[1]);
   }
}

TEST(Polygon, CopiesOwnTheirPoints)
{
   for (U32 count : { 0u, 4u, 7u })
   {
      qelPolygon source;
      fill(source, count, 1.0f);
      qelPolygon copy(source);
      qelPolygon assigned;
      fill(assigned, 12, 50.0f);
      assigned = source;
      fill(source, count, 100.0f);   // changing the source changes neither copy
      ASSERT_EQ(copy.size(), count);
      ASSERT_EQ(assigned.size(), count);
      expectPoints(copy, count, 1.0f);
      expectPoints(assigned, count, 1.0f);
      qelPolygon& alias = assigned;
      assigned = alias;
      expectPoints(assigned, count, 1.0f);
   }
}
