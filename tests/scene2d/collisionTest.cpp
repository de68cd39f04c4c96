// collisionTest.cpp -- swept collision between bodies, checked on known cases and against a sub-stepping oracle.
#include "console/consoleCapture.h"
#include "scene2d/physics/qelCollisionTests.h"
#include "scene2d/qelGeometry.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
   // Bodies here are initialised without an owner, since these tests only detect collisions and do
   // not resolve them. The default is a 10 x 10 square, so its faces lie 5 units from the centre.
   struct CollisionBody : qelPhysics
   {
      CollisionBody(S32 mode, Point2F position, Point2F size = Point2F(10.0f, 10.0f), U32 edges = 4, F32 rotation = 0.0f)
      {
         initialise(nullptr, "body");
         setSize(size);
         // With this off, a 2 x 2 body has a collision radius of 1, and the worked figures in the
         // circle tests rely on that.
         setCollisionCircleSuperscribed(false);
         setCollisionPolyPrimitive(edges);
         setCollisionDetection(mode);
         setPosition(position);
         setRotation(rotation);
      }
   };

   // Runs the source's collision test against the destination. The hit flag goes out by reference
   // so that the caller also gets the status to inspect. Nothing is resolved, so the bodies stay
   // where the test placed them and can be reused.
   qelCollisionStatus test(CollisionBody& src, CollisionBody& dst, F32 elapsed, bool& hit)
   {
      qelCollisionStatus status;
      status.srcPhysics = &src;
      status.dstPhysics = &dst;
      hit = src.calculateCollision(elapsed, status);
      return status;
   }

   F32 dot(const Point2F& a, const Point2F& b) { return a.x * b.x + a.y * b.y; }

   // Gives the vertices as they stand at time t, with rotation applied before translation. Only
   // linear velocity is extrapolated; the rotation is held fixed, which suits these bodies because
   // none is given an angular velocity.
   std::vector<Point2F> worldPolygon(const qelPhysics& b, F32 t)
   {
      std::vector<Point2F> out;
      for (const Point2F& p : b.getScaledPolygon())
         out.push_back(b.getRotationMatrix().apply(p) + b.getPosition() + b.getLinearVelocity() * t);
      return out;
   }

   /// The largest gap between the two polygons over their edge normals: a
   /// lower bound of their distance, negative while they overlap.
   F32 polygonGap(const std::vector<Point2F>& a, const std::vector<Point2F>& b)
   {
      // Starts far below any real gap so that the first edge normal replaces it.
      F32 gap = -1e30f;
      for (int pass = 0; pass < 2; pass++)
      {
         // The second pass swaps the roles, because a separating direction may be an edge normal
         // of either polygon.
         const std::vector<Point2F>& p = pass ? b : a;
         const std::vector<Point2F>& q = pass ? a : b;
         for (size_t i = 0; i < p.size(); i++)
         {
            // For vertices in counter-clockwise order, (e.y, -e.x) points outwards: a bottom edge
            // running along (1, 0) gives (0, -1). Normalising makes the projections below true
            // distances.
            Point2F e = p[(i + 1) % p.size()] - p[i];
            Point2F n(e.y, -e.x);
            n.normalise();
            F32 maxP = -1e30f, minQ = 1e30f;
            for (const Point2F& v : p)
               maxP = std::max(maxP, dot(v, n));
            for (const Point2F& v : q)
               minQ = std::min(minQ, dot(v, n));
            // Along an outward normal, the gap runs from p's furthest point to q's nearest. For 10
            // x 10 squares 11 apart it is 6 - 5 = 1. One direction with a positive gap is enough
            // to prove the shapes apart, hence the maximum.
            gap = std::max(gap, minQ - maxP);
         }
      }
      return gap;
   }

   /// Distance from the circle's edge to the polygon, negative inside.
   F32 circlePolygonGap(const Point2F& c, F32 r, const std::vector<Point2F>& poly)
   {
      F32 best = 1e30f;
      bool inside = true;
      for (size_t i = 0; i < poly.size(); i++)
      {
         const Point2F& a = poly[i];
         const Point2F& b = poly[(i + 1) % poly.size()];
         // The distance is taken to the edge as a segment and not as an endless line, so corners
         // are measured correctly.
         best = std::min(best, (c - closestPointOnSegment(c, a, b)).len());
         Point2F e = b - a;
         // The cross product is negative when the centre lies to the right of the edge. With
         // counter-clockwise vertices that is outside, and a single such edge settles it.
         if (e.x * (c.y - a.y) - e.y * (c.x - a.x) < 0.0f)
            inside = false;
      }
      // For a centre inside, the distance to the nearest edge adds to the overlap: 0.5 deep with
      // radius 1 gives -1.5. Outside, the radius is simply taken off.
      return inside ? -best - r : best - r;
   }

   // The oracle's signed distance between two bodies at time t, worked out without calling the
   // collision code under test. The shapes are chosen by detection mode, and positions are
   // extrapolated along the velocities without moving the bodies.
   F32 gapAt(const qelPhysics& s, const qelPhysics& d, F32 t)
   {
      bool sCircle = s.getCollisionDetection() == qelPhysics::DetectCircle;
      bool dCircle = d.getCollisionDetection() == qelPhysics::DetectCircle;
      Point2F sc = s.getPosition() + s.getLinearVelocity() * t;
      Point2F dc = d.getPosition() + d.getLinearVelocity() * t;
      if (sCircle && dCircle)
         return (dc - sc).len() - s.getCollisionCircleRadius() - d.getCollisionCircleRadius();
      if (sCircle)
         return circlePolygonGap(sc, s.getCollisionCircleRadius(), worldPolygon(d, t));
      if (dCircle)
         return circlePolygonGap(dc, d.getCollisionCircleRadius(), worldPolygon(s, t));
      return polygonGap(worldPolygon(s, t), worldPolygon(d, t));
   }
}

TEST(QelCollision, CircleCases)
{
   // Two radii of 1 with centres 1.5 apart overlap by 0.5. For an overlap, the time of impact
   // holds the negative depth, not a time.
   CollisionBody s(qelPhysics::DetectCircle, Point2F(0, 0), Point2F(2, 2));
   CollisionBody d(qelPhysics::DetectCircle, Point2F(1.5f, 0), Point2F(2, 2));
   bool hit;
   qelCollisionStatus st = test(s, d, 0.5f, hit);
   ASSERT_TRUE(hit);
   EXPECT_TRUE(st.overlapped);
   EXPECT_FLOAT_EQ(st.timeOfImpact, -0.5f);
   EXPECT_TRUE(pointsEqual(st.normal, Point2F(-1, 0)));   // from the destination towards the source

   // Closing at 10 each over a gap of 4: the gap closes at 20, so at 0.2 s.
   d.setPosition(Point2F(6.0f, 0.0f));
   s.setLinearVelocity(Point2F(10, 0));
   d.setLinearVelocity(Point2F(-10, 0));
   st = test(s, d, 1.0f, hit);
   ASSERT_TRUE(hit);
   EXPECT_FALSE(st.overlapped);
   EXPECT_NEAR(st.timeOfImpact, 0.2f, 1e-5f);
   // After 0.2 s at speed 10 the source's centre is at 2, and its radius puts the contact at 3.
   EXPECT_TRUE(pointsEqual(st.srcContacts[0], Point2F(3, 0)));
   // A destination moving away is never met past the interval.
   d.setLinearVelocity(Point2F(9, 0));
   // The source now gains only 1 per second on a gap of 4, so they would meet after 4 s, well past
   // the 1 s tested.
   st = test(s, d, 1.0f, hit);
   EXPECT_FALSE(hit);

   // A source at rest finds nothing; the flying destination's own test does.
   s.setLinearVelocity(Point2F(0, 0));
   d.setLinearVelocity(Point2F(-10, 0));
   st = test(s, d, 1.0f, hit);
   EXPECT_FALSE(hit);
}

TEST(QelCollision, SquaresFaceToFace)
{
   // The facing sides are at 5 and 6, a gap of 1, which speed 10 closes in 0.1 s. At that moment
   // both faces are at x = 6, where the contacts are expected.
   CollisionBody s(qelPhysics::DetectPolygon, Point2F(0, 0));
   CollisionBody d(qelPhysics::DetectPolygon, Point2F(11, 0));
   s.setLinearVelocity(Point2F(10, 0));
   bool hit;
   qelCollisionStatus st = test(s, d, 1.0f, hit);
   ASSERT_TRUE(hit);
   EXPECT_NEAR(st.timeOfImpact, 0.1f, 1e-5f);
   EXPECT_NEAR(st.timeFraction, 0.1f, 1e-5f);
   EXPECT_TRUE(pointsEqual(st.normal, Point2F(-1, 0)));
   // Parallel faces meet along a whole edge, so there are two contacts, one at each corner. The
   // absolute value of y below leaves their order open.
   ASSERT_EQ(st.contactCount, 2u);
   for (U32 i = 0; i < 2; i++)
   {
      EXPECT_NEAR(st.srcContacts[i].x, 6.0f, 1e-4f);
      EXPECT_NEAR(st.dstContacts[i].x, 6.0f, 1e-4f);
      EXPECT_NEAR(std::fabs(st.srcContacts[i].y), 5.0f, 1e-4f);
   }

   // Overlapping at rest: the least penetration along an edge normal.
   s.setLinearVelocity(Point2F(0, 0));
   // The centres are now 8 apart in x and 1 in y, so the squares overlap by 2 and by 9. The
   // smaller one is reported, as -2, together with its axis.
   s.setPosition(Point2F(3, 1));
   d.setPosition(Point2F(11, 0));
   st = test(s, d, 1.0f, hit);
   ASSERT_TRUE(hit);
   EXPECT_TRUE(st.overlapped);
   EXPECT_NEAR(st.timeOfImpact, -2.0f, 1e-5f);
   EXPECT_TRUE(pointsEqual(st.normal, Point2F(-1, 0)));
}

TEST(QelCollision, PolygonSourceAgainstCircleFacesTheSource)
{
   // The circle's near edge is at 10 - 2 = 8 and the polygon's face at 5, so speed 10 covers the
   // gap of 3 in 0.3 s. The normal must point at the polygon, because that is the source here.
   CollisionBody s(qelPhysics::DetectPolygon, Point2F(0, 0));
   CollisionBody d(qelPhysics::DetectCircle, Point2F(10, 0), Point2F(4, 4));
   s.setLinearVelocity(Point2F(10, 0));
   bool hit;
   qelCollisionStatus st = test(s, d, 1.0f, hit);
   ASSERT_TRUE(hit);
   EXPECT_NEAR(st.timeOfImpact, 0.3f, 1e-4f);
   EXPECT_TRUE(pointsEqual(st.normal, Point2F(-1, 0)));
   EXPECT_NEAR(st.srcContacts[0].x, 5.0f, 1e-4f);   // on the polygon's face
}

// A circle whose centre has crossed into a polygon is carried out through
// the nearest face, whether the centre is less or more than a radius deep,
// and in both orders of source and destination.
TEST(QelCollision, CircleCentreInsidePolygonSeparatesThroughTheNearestFace)
{
   struct Case
   {
      Point2F centre;
      Point2F outward;   ///< the nearest face's normal
   };
   // The ball has radius 1 and the box has its faces 5 from the centre. The third centre is only
   // 0.1 behind the lower face.
   const Case cases[] = { { { 4.5f, 0.0f }, { 1, 0 } },     // half a radius behind the right face
                          { { -2.0f, 1.0f }, { -1, 0 } },   // three radii behind the left face
                          { { 0.5f, -4.9f }, { 0, -1 } } };
   for (const Case& c : cases)
      for (bool circleIsSource : { true, false })
      {
         SCOPED_TRACE(::testing::Message() << c.centre.x << "," << c.centre.y << (circleIsSource ? " circle" : " polygon")
                                           << " source");
         CollisionBody ball(qelPhysics::DetectCircle, c.centre, Point2F(2, 2));
         CollisionBody box(qelPhysics::DetectPolygon, Point2F(0, 0));
         bool hit;
         qelCollisionStatus st = circleIsSource ? test(ball, box, 0.032f, hit) : test(box, ball, 0.032f, hit);
         ASSERT_TRUE(hit);
         EXPECT_TRUE(st.overlapped);
         // The normal points from destination to source, so it matches the face's outward normal
         // only when the ball is the source.
         EXPECT_TRUE(pointsEqual(st.normal, circleIsSource ? c.outward : -c.outward));
         // Separation moves the source by (destination contact - source contact):
         // the circle ends a radius outside the face.
         Point2F push = st.dstContacts[0] - st.srcContacts[0];
         // The push is meant for the source. When the box is the source, moving the ball the
         // opposite way gives the same relative separation.
         Point2F ballMove = circleIsSource ? push : -push;
         // Measures how far the centre ends up beyond the face. From 4.5 the ball must move by 1.5
         // to reach 6, and 6 - 5 equals its radius of 1.
         F32 faceDistance = dot(c.centre + ballMove, c.outward) - 5.0f;
         EXPECT_NEAR(faceDistance, 1.0f, 1e-4f);
      }
}

TEST(QelCollision, DispatchRefusals)
{
   ConsoleCapture capture;
   CollisionBody s(qelPhysics::DetectPolygon, Point2F(0, 0));
   // The two squares overlap heavily, so a miss below can only be a refusal and not a matter of
   // geometry.
   CollisionBody d(qelPhysics::DetectPolygon, Point2F(1, 0));
   qelPhysics raw;
   bool hit;
   test(s, d, -1.0f, hit);
   EXPECT_FALSE(hit);
   EXPECT_TRUE(capture.saw("qelPhysics::calculateCollision() - Cannot process negative elapsed time! (-1.000000)"));
   // The status is filled in by hand because test() takes only CollisionBody, whose constructor
   // initialises the body, and raw must stay uninitialised.
   qelCollisionStatus st;
   st.srcPhysics = &s;
   st.dstPhysics = &raw;
   EXPECT_FALSE(s.calculateCollision(1.0f, st));
   EXPECT_TRUE(capture.saw("qelPhysics::calculateCollision() - Cannot proceed without initialisation!"));
   d.setCollisionDetection(qelPhysics::DetectCustom);
   test(s, d, 1.0f, hit);
   EXPECT_FALSE(hit);
}

// Checks random pairs against a brute-force search that moves both shapes in small steps and
// measures their gap each time.
TEST(QelCollision, MatchesSubSteppingOracle)
{
   // The fixed seed repeats the same trials from run to run of one build. Another compiler or
   // library may produce different ones, since the distribution's algorithm and the order in which
   // constructor arguments are evaluated are not fixed by the standard.
   std::mt19937 rng(20240611);
   std::uniform_real_distribution<F32> unit(0.0f, 1.0f);
   auto range = [&](F32 lo, F32 hi) { return lo + (hi - lo) * unit(rng); };
   const S32 modes[2] = { qelPhysics::DetectCircle, qelPhysics::DetectPolygon };
   const F32 elapsed = 1.0f;
   const int steps = 1000;
   // Gaps between -0.02 and 0.02 count as undecided, so that rounding in either method cannot turn
   // a graze into a failure.
   const F32 margin = 0.02f;
   int hits = 0, misses = 0;
   for (int trial = 0; trial < 800; trial++)
   {
      // The two expressions run through all four pairings of circle and polygon in every four
      // trials.
      S32 sMode = modes[trial % 2], dMode = modes[(trial / 2) % 2];
      // Gives polygons of 3 to 8 edges.
      U32 sEdges = 3 + U32(unit(rng) * 6), dEdges = 3 + U32(unit(rng) * 6);
      CollisionBody s(sMode, Point2F(range(-20, 20), range(-20, 20)), Point2F(range(1, 8), range(1, 8)), sEdges, range(0, 360));
      CollisionBody d(dMode, Point2F(range(-20, 20), range(-20, 20)), Point2F(range(1, 8), range(1, 8)), dEdges, range(0, 360));
      s.setLinearVelocity(Point2F(range(-40, 40), range(-40, 40)));
      if (trial % 3 == 0)
         d.setLinearVelocity(Point2F(range(-20, 20), range(-20, 20)));
      if (gapAt(s, d, 0.0f) < margin)
         continue;   // overlapping or touching at the start: covered by the cases above

      // First sub-step where the shapes overlap by more than the margin, and
      // the first where they come within the margin.
      F32 deep = -1.0f, near = -1.0f;
      for (int i = 0; i <= steps; i++)
      {
         F32 t = elapsed * F32(i) / F32(steps);
         F32 gap = gapAt(s, d, t);
         // Recorded once, at the first sample inside the margin. It is tested before the deep case
         // so that near is set, and is no later than deep, whenever an overlap is found.
         if (near < 0.0f && gap < margin)
            near = t;
         if (gap < -margin)
         {
            deep = t;
            break;
         }
      }
      bool hit;
      qelCollisionStatus st = test(s, d, elapsed, hit);
      SCOPED_TRACE(::testing::Message() << "trial " << trial << " modes " << sMode << "/" << dMode);
      // A clear overlap demands a hit, and a pair that stays outside the margin demands a miss. A
      // pair that comes within the margin without overlapping clearly is checked for neither.
      if (deep >= 0.0f)
      {
         ASSERT_TRUE(hit);
         EXPECT_FALSE(st.overlapped);
         // The tolerance is one sub-step, 1/1000 s. Contact must come before the clear overlap and
         // no more than one sample ahead of the first close approach.
         EXPECT_LE(st.timeOfImpact, deep + 1e-3f);
         EXPECT_GE(st.timeOfImpact, near - 1e-3f);
         EXPECT_NEAR(st.normal.len(), 1.0f, 1e-4f);
         Point2F relative = s.getLinearVelocity() - d.getLinearVelocity();
         // The normal points towards the source, so a source closing in has a relative velocity
         // against it and the product is negative or zero.
         EXPECT_LE(dot(relative, st.normal), 1e-3f);   // approaching along the normal
         hits++;
      }
      else if (near < 0.0f)
      {
         EXPECT_FALSE(hit);
         misses++;
      }
   }
   // Both outcomes must be well represented for the comparison to mean anything.
   EXPECT_GT(hits, 50);
   EXPECT_GT(misses, 100);
}

TEST(QelCollision, CastLine)
{
   // A quarter turn leaves a square's outline unchanged, so the expected faces stay at 2 while the
   // cast still has to deal with a rotation.
   CollisionBody box(qelPhysics::DetectPolygon, Point2F(0, 0), Point2F(4, 4), 4, 90.0f);
   CollisionBody ball(qelPhysics::DetectCircle, Point2F(0, 0), Point2F(4, 4));
   struct Case
   {
      qelPhysics* body;
      Point2F start, end;
      bool hit;
      F32 time;
      Point2F normal;
   };
   // Times are fractions of the line: from -10 to the face at -2 is 8 of 20, or 0.4. For the ball,
   // the line at y = 1 is closest to the centre halfway along. The last line, extended, passes
   // through the centre, where the closest point gives no direction, and the expected normal is
   // the perpendicular on the line's left.
   const Case cases[] = {
      { &box, { -10, 0 }, { 10, 0 }, true, 0.4f, { -1, 0 } },
      { &box, { 0, 10 }, { 0, -10 }, true, 0.4f, { 0, 1 } },
      { &box, { -10, 3 }, { 10, 3 }, false, 0, {} },
      { &box, { -10, 0 }, { -3, 0 }, false, 0, {} },
      { &box, { 0.5f, 0 }, { 10, 0 }, true, 0.0f, { 0, 0 } },   // starts inside
      { &ball, { -10, 1 }, { 10, 1 }, true, 0.5f, { 0, 1 } },   // time of the closest approach
      { &ball, { -10, 3 }, { 10, 3 }, false, 0, {} },
      { &ball, { 1, 1 }, { 10, 10 }, true, 0.0f, { -0.70710678f, 0.70710678f } },
   };
   for (const Case& c : cases)
   {
      Point2F normal;
      F32 time = -1.0f;
      bool hit = c.body->castLine(c.start, c.end, normal, time);
      EXPECT_EQ(hit, c.hit) << c.start.x << "," << c.start.y;
      // Time and normal are compared only when a hit was both expected and reported; a mismatch
      // has already been recorded above.
      if (hit && c.hit)
      {
         EXPECT_NEAR(time, c.time, 1e-5f);
         EXPECT_TRUE(pointsEqual(normal, c.normal)) << normal.x << "," << normal.y;
      }
   }
}

TEST(QelCollision, QuadraticRootsStayFinite)
{
   F32 root = -1.0f;
   // t^2 - 3t + 2 has roots 1 and 2, both within the limit of 5, and the smaller one is wanted.
   EXPECT_TRUE(solveQuadratic(1.0f, -3.0f, 2.0f, 5.0f, root));
   EXPECT_FLOAT_EQ(root, 1.0f);
   // The limit of 1.5 rules out the root 2 but must still let 1 through.
   EXPECT_TRUE(solveQuadratic(1.0f, -3.0f, 2.0f, 1.5f, root) && root == 1.0f);
   EXPECT_TRUE(solveQuadratic(0.0f, 2.0f, -1.0f, 1.0f, root));   // linear: 2t - 1
   EXPECT_FLOAT_EQ(root, 0.5f);
   // With all coefficients zero there is no single root to return, so the call reports failure.
   // The next equation, t^2 + 1, has no real root.
   EXPECT_FALSE(solveQuadratic(0.0f, 0.0f, 0.0f, 1.0f, root));
   EXPECT_FALSE(solveQuadratic(1.0f, 0.0f, 1.0f, 1.0f, root));
}
