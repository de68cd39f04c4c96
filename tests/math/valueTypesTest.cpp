// valueTypesTest.cpp -- points, rectangles, colours, boxes and matrices.
#include "math/box.h"
#include "math/color.h"
#include "math/matrix.h"
#include "math/rect.h"

#include <gtest/gtest.h>

#include <climits>

// Checks the small value types by hand-worked numbers: rectangle overlap and edges, point lengths
// and tolerances, colour conversion, box centres and matrix products. Several of the methods
// change the object they are called on and return something else, such as an overlap flag or the
// former length, so the tests check both the return value and the object afterwards.
TEST(RectI, IntersectCases)
{
   struct Case
   {
      RectI a, b;
      bool overlaps;
      RectI result;
   };
   // The result runs from the larger of the two starts to the smaller of the two ends, even
   // without overlap. For the gap row, x starts at 15 and ends at 10, giving -5, and y starts at
   // 20 and ends at 10, giving -10. In the last row the right edges lie beyond INT_MAX, so adding
   // position and extent in 32 bits would overflow; the true width is 5 + 2 = 7.
   const Case cases[] = {
      { { 0, 0, 10, 10 }, { 5, 5, 10, 10 }, true, { 5, 5, 5, 5 } },
      { { 0, 0, 10, 10 }, { 2, 3, 4, 5 }, true, { 2, 3, 4, 5 } },
      { { 0, 0, 10, 10 }, { 10, 0, 10, 10 }, false, { 10, 0, 0, 10 } },   // touching edge
      { { 0, 0, 10, 10 }, { 0, 10, 10, 10 }, false, { 0, 10, 10, 0 } },
      { { 0, 0, 10, 10 }, { 15, 20, 5, 5 }, false, { 15, 20, -5, -10 } }, // extent tells the gap
      { { 9, 9, 1, 1 }, { 0, 0, 10, 10 }, true, { 9, 9, 1, 1 } },
      { { INT_MAX - 5, 0, 10, 10 }, { INT_MAX - 2, 0, 100, 10 }, true, { INT_MAX - 2, 0, 7, 10 } },
   };
   for (const Case& c : cases)
   {
      // Works on a copy because intersect overwrites its rectangle with the result.
      RectI r = c.a;
      EXPECT_EQ(r.intersect(c.b), c.overlaps) << c.b.point.x << "," << c.b.point.y;
      EXPECT_EQ(r, c.result) << r.point.x << " " << r.point.y << " " << r.extent.x << " " << r.extent.y;
   }
}

// The start edges belong to the rectangle and the end edges, 10 + 5 = 15 and 20 + 5 = 25, do not,
// so adjoining rectangles never share a point.
TEST(RectI, ContainsPointIsHalfOpen)
{
   RectI r(10, 20, 5, 5);
   EXPECT_TRUE(r.containsPoint(Point2I(10, 20)));
   EXPECT_TRUE(r.containsPoint(Point2I(14, 24)));
   EXPECT_FALSE(r.containsPoint(Point2I(15, 20)));
   EXPECT_FALSE(r.containsPoint(Point2I(10, 25)));
   EXPECT_FALSE(r.containsPoint(Point2I(9, 22)));
}

TEST(RectF, IntersectAndValidity)
{
   RectF r(0.0f, 0.0f, 2.0f, 2.0f);
   EXPECT_TRUE(r.intersect(RectF(1.0f, 0.5f, 4.0f, 1.0f)));
   EXPECT_EQ(r, RectF(1.0f, 0.5f, 1.0f, 1.0f));
   RectF touching(0.0f, 0.0f, 1.0f, 1.0f);
   EXPECT_FALSE(touching.intersect(RectF(1.0f, 0.0f, 1.0f, 1.0f)));
   // One empty side is enough to make a rectangle invalid, whatever the other measures.
   EXPECT_FALSE(RectF(0, 0, 0, 5).isValidRect());
}

TEST(Point2F, LengthAndNormalise)
{
   Point2F p(3.0f, 4.0f);
   EXPECT_FLOAT_EQ(p.len(), 5.0f);
   // Returns the length from before the change, here 5, while the point itself becomes a unit
   // vector.
   EXPECT_FLOAT_EQ(p.normalise(), 5.0f);
   EXPECT_FLOAT_EQ(p.x, 0.6f);
   EXPECT_FLOAT_EQ(p.y, 0.8f);

   Point2F zero;
   EXPECT_EQ(zero.normalise(), 0.0f);
   EXPECT_EQ(zero, Point2F::zero); // no division by a zero length

   Point2F q(0.0f, -2.0f);
   // The direction stays and the length becomes 10: -2 is scaled by 10 / 2 to -10, and the old
   // length 2 is returned.
   EXPECT_FLOAT_EQ(q.normaliseTo(10.0f), 2.0f);
   EXPECT_FLOAT_EQ(q.y, -10.0f);
   EXPECT_EQ(Point2F(1.0f, 2.0f).perp(), Point2F(-2.0f, 1.0f));
}

TEST(Point2F, TolerancesAndSnapping)
{
   EXPECT_TRUE(Point2F(0.009f, 0.0f).isZero());   // squared length 8.1e-5
   EXPECT_FALSE(Point2F(0.011f, 0.0f).isZero());
   // The tolerance applies to each component by itself. Both differ by 0.5, while the straight
   // distance of about 0.707 would be too far.
   EXPECT_TRUE(Point2F(1.0f, 1.0f).equalsTol(Point2F(1.5f, 0.5f), 0.5f)); // inclusive
   EXPECT_FALSE(Point2F(1.0f, 1.0f).equalsTol(Point2F(1.5f, 0.5f), 0.49f));
   Point2F s(0.00009f, -0.00009f);
   s.snapZero();
   EXPECT_EQ(s, Point2F(0.0f, 0.0f));
   Point2F kept(0.0002f, 1.0f);
   kept.snapZero();
   EXPECT_EQ(kept.x, 0.0002f);

   // Unlike the Point2F test, this one goes by component: the squared length here is 2e-4, more
   // than the 1.21e-4 that Point2F rejects above.
   EXPECT_TRUE(Point3F(0.01f, -0.01f, 0.0f).isZero());
   EXPECT_FALSE(Point3F(0.0f, 0.0f, 0.011f).isZero());
}

TEST(Color, Conversions)
{
   // Channels are rounded, not cut off: 0.5 * 255 is 127.5 and becomes 128.
   EXPECT_EQ(ColorF(1.0f, 0.5f, 0.0f, 0.2f).toColorI(), ColorI(255, 128, 0, 51));
   // Out-of-range channels saturate instead of wrapping the byte.
   EXPECT_EQ(ColorF(1.2f, -0.3f, 2.0f, 1.0f).toColorI(), ColorI(255, 0, 255, 255));
   ColorF f = ColorI(255, 0, 51, 255).toColorF();
   EXPECT_FLOAT_EQ(f.red, 1.0f);
   EXPECT_FLOAT_EQ(f.blue, 0.2f);
   ColorF c(1.5f, -1.0f, 0.5f, 3.0f);
   c.clamp();
   EXPECT_EQ(c, ColorF(1.0f, 0.0f, 0.5f, 1.0f));
}

TEST(Box3F, Center)
{
   Box3F b(Point3F(-1.0f, 0.0f, 2.0f), Point3F(3.0f, 4.0f, 2.0f));
   EXPECT_EQ(b.getCenter(), Point3F(1.0f, 2.0f, 2.0f));
}

TEST(MatrixF, TransformsAndProductOrder)
{
   MatrixF translate(true);
   translate.setPosition(Point3F(10.0f, 20.0f, 30.0f));
   MatrixF scale(true);
   scale.scale(Point3F(2.0f, 3.0f, 4.0f));

   Point3F p;
   translate.transformPoint(Point3F(1.0f, 1.0f, 1.0f), p);
   EXPECT_EQ(p, Point3F(11.0f, 21.0f, 31.0f));
   // A vector is a direction, so the translation must leave it alone.
   translate.transformVector(Point3F(1.0f, 1.0f, 1.0f), p);
   EXPECT_EQ(p, Point3F(1.0f, 1.0f, 1.0f));

   // this := this x other: the other matrix acts on points first.
   MatrixF m = translate;
   // The point is scaled to 2 3 4 and then moved to 12 23 34. The opposite order would give 22 63
   // 124, so the check below tells the two apart.
   m.mul(scale);
   p.set(1.0f, 1.0f, 1.0f);
   m.transformPointInPlace(p);
   EXPECT_EQ(p, Point3F(12.0f, 23.0f, 34.0f));
   EXPECT_TRUE(MatrixF(true).isIdentity());
   EXPECT_FALSE(m.isIdentity());
}
