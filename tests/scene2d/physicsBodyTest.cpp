// physicsBodyTest.cpp -- the physics body: shape and mass, settings, speed limits, forces, targets and tick positions.
#include "console/consoleCapture.h"
#include "scene2d/physics/qelPhysics.h"
#include "scene2d/qelGeometry.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace
{
   // The flags are plain fields, so changing one notifies nobody: a test must call
   // rebuildCollisionPolygon afterwards for the body's polygon to follow.
   struct FlipOwner : qelPhysicsOwner
   {
      bool flipX = false, flipY = false;
      bool getFlipX() const override { return flipX; }
      bool getFlipY() const override { return flipY; }
   };

   const F32 Inf = std::numeric_limits<F32>::infinity();

   // Runs initialise in the constructor, so each test starts with a ready body. The name given
   // here is the "(body)" that ends the expected polygon messages.
   struct Body : qelPhysics
   {
      explicit Body(qelPhysicsOwner* owner = nullptr) { initialise(owner, "body"); }
   };

   // Checks each axis on its own within a tolerance, for values that went through a root, a sine
   // or a scale.
   void expectPoint(const Point2F& actual, F32 x, F32 y, F32 tolerance = 1e-4f)
   {
      EXPECT_NEAR(actual.x, x, tolerance);
      EXPECT_NEAR(actual.y, y, tolerance);
   }
}

// The numbers belong to a 10 by 10 square of mass 1: the inertia is 1 * (10² + 10²) / 12 =
// 16.6667, and the circle around the corners has the half diagonal, 5 * sqrt(2), as its radius.
TEST(QelPhysicsBody, DefaultsAfterInitialise)
{
   Body body;
   EXPECT_TRUE(body.isInitialised());
   EXPECT_NEAR(body.getMass(), 1.0f, 1e-5f);
   EXPECT_NEAR(body.getInertialMoment(), 16.6667f, 1e-3f);
   EXPECT_EQ(body.getScaledPolygon().size(), 4u);
   EXPECT_NEAR(body.getCollisionCircleRadius(), 5.0f * mathSqrt(2.0f), 1e-5f);
   EXPECT_EQ(body.getCollisionDetection(), qelPhysics::DetectPolygon);
   EXPECT_EQ(body.getCollisionResponse(), qelPhysics::ResponseClamp);
   EXPECT_FLOAT_EQ(body.getFriction(), 0.3f);
   EXPECT_FLOAT_EQ(body.getRestitution(), 1.0f);
   EXPECT_FLOAT_EQ(body.getMaxLinearVelocity(), 10000.0f);

   // Without superscribing, the circle touches the sides instead of the corners, so its radius is
   // half a side.
   body.setCollisionCircleSuperscribed(false);
   EXPECT_FLOAT_EQ(body.getCollisionCircleRadius(), 5.0f);
   // Zero and negative components both rise to the same small positive minimum, so a size never
   // collapses or turns inside out.
   body.setSize(Point2F(0.0f, -3.0f));
   EXPECT_EQ(body.getSize(), Point2F(0.0002f, 0.0002f));
}

TEST(QelPhysicsBody, PolygonPrimitivesAndCustomPolygons)
{
   ConsoleCapture capture;
   Body body;
   // Corners lie on the unit circle 120 degrees apart, starting at 180; the last one, 300 + 120 =
   // 420, wraps to 60.
   body.setCollisionPolyPrimitive(3);
   const qelPolygon& basis = body.getBasisPolygon();
   ASSERT_EQ(basis.size(), 3u);
   expectPoint(basis[0], -1.0f, 0.0f);                                   // 180 degrees
   expectPoint(basis[1], 0.5f, -mathSqrt(3.0f) / 2.0f);                  // 300
   expectPoint(basis[2], 0.5f, mathSqrt(3.0f) / 2.0f);                   // 60

   body.setCollisionPolyPrimitive(65);
   EXPECT_TRUE(capture.saw("qelPhysics::setCollisionPolyPrimitive() - Cannot generate a 65 edged collision polygon.  Maximum is 64!"));
   EXPECT_EQ(body.getBasisPolygon().size(), 3u);

   // Zero edges empties only the basis, so the basis and scaled polygons can differ in size; don't
   // index one by the other's count.
   body.setCollisionPolyPrimitive(0);
   EXPECT_EQ(body.getBasisPolygon().size(), 0u);
   EXPECT_EQ(body.getScaledPolygon().size(), 3u);   // left as it was

   // The first two edges, (0, 2) and (2, 0), have the cross product 0 * 0 - 2 * 2 = -4, a negative
   // winding. Reversing the list makes it positive and puts the last input point, (1, -1), first.
   const Point2F clockwise[] = { { -1, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 } };
   body.setCollisionPolyCustom(4, clockwise);
   expectPoint(body.getBasisPolygon()[0], 1.0f, -1.0f);                  // stored reversed

   struct Refusal
   {
      std::vector<Point2F> points;
      const char* message;
   };
   // The first shape is an L whose corner at (1, 1) turns the opposite way from the others, the
   // second lies on one line and has no area, and the third has an infinite coordinate, which is
   // reported as degenerate too.
   const std::vector<Refusal> refusals = {
      { { { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } },
        "qelPhysics::setCollisionPolyCustom() - Polygon is not convex!  Defaulting to Quad! (body)" },
      { { { 0, 0 }, { 1, 1 }, { 2, 2 } },
        "qelPhysics::setCollisionPolyCustom() - Polygon is degenerate!  Defaulting to Quad! (body)" },
      { { { 0, 0 }, { 1, 0 }, { 0, Inf } },
        "qelPhysics::setCollisionPolyCustom() - Polygon is degenerate!  Defaulting to Quad! (body)" },
   };
   for (const Refusal& r : refusals)
   {
      // Starting from a triangle makes the later count of 4 show that the default quad replaced
      // it, and clearing the capture ties the message to this case.
      body.setCollisionPolyPrimitive(3);
      capture.clear();
      body.setCollisionPolyCustom(U32(r.points.size()), r.points.data());
      EXPECT_TRUE(capture.saw(r.message)) << r.message;
      EXPECT_EQ(body.getBasisPolygon().size(), 4u);
   }

   // Too many points: refused before anything is touched.
   std::vector<Point2F> many(65, Point2F(1.0f, 1.0f));
   // These 65 points are all equal, so the polygon would be degenerate as well; the expected
   // message is the one about the count.
   capture.clear();
   body.setCollisionPolyCustom(65, many.data());
   EXPECT_TRUE(capture.saw("qelPhysics::setCollisionPolyCustom() - Cannot generate a 65 edged collision polygon.  Maximum is 64!"));
   EXPECT_EQ(body.getBasisPolygon().size(), 4u);
}

// A single flip mirrors the polygon and reverses its winding, so the point order is reversed to
// make it positive again; two flips cancel out. With x flipped, the scaled points (0, -5), (5, 5),
// (-5, 5) become (0, -5), (-5, 5), (5, 5), and reversing them puts (5, 5) first.
TEST(QelPhysicsBody, FlipsKeepPositiveWinding)
{
   FlipOwner owner;
   Body body(&owner);
   const Point2F tri[] = { { 0, -1 }, { 1, 1 }, { -1, 1 } };
   body.setCollisionPolyCustom(3, tri);
   struct Case
   {
      bool x, y;
      Point2F first;
   };
   const Case cases[] = {
      { false, false, { 0.0f, -5.0f } },
      { true, false, { 5.0f, 5.0f } },     // reversed order, x mirrored
      { false, true, { -5.0f, -5.0f } },
      { true, true, { 0.0f, 5.0f } },      // order kept
   };
   for (const Case& c : cases)
   {
      owner.flipX = c.x;
      owner.flipY = c.y;
      body.rebuildCollisionPolygon();
      const qelPolygon& p = body.getScaledPolygon();
      expectPoint(p[0], c.first.x, c.first.y);
      // Cross product of the first two edges, positive for the required winding; unflipped it is 5
      // * 0 - 10 * -10 = 100. One corner is enough, because all corners of a triangle turn the
      // same way.
      F32 turn = (p[1].x - p[0].x) * (p[2].y - p[1].y) - (p[1].y - p[0].y) * (p[2].x - p[1].x);
      EXPECT_GT(turn, 0.0f) << c.x << c.y;
   }
}

TEST(QelPhysicsBody, MassZeroMakesImmovable)
{
   Body body;
   // No density means no mass, and the inverse mass is then exactly 0 instead of the result of a
   // division by zero. Immovability follows the mass, so a positive density lifts it again.
   body.setDensity(0.0f);
   EXPECT_TRUE(body.isImmovable());
   EXPECT_EQ(body.getInverseMass(), 0.0f);
   body.setDensity(0.01f);
   EXPECT_FALSE(body.isImmovable());

   // A segment through the origin has no area: its inertia is the rod's, never 0/0.
   body.setCollisionPolyPrimitive(2);
   EXPECT_NEAR(body.getMass(), 0.05f, 1e-6f);
   EXPECT_TRUE(body.getInertialMoment() > 0.0f && qelIsFinite(body.getInertialMoment()));

   // Back to the quad with mass 1, so an impulse of 3 changes the velocity by 3 / 1.
   body.setCollisionPolyPrimitive(4);
   body.addImpulse(Point2F(3.0f, 0.0f));
   EXPECT_EQ(body.getLinearVelocity(), Point2F(3.0f, 0.0f));
   // Making the body immovable keeps the velocity it has but ignores later pushes: a counted
   // second impulse would give 6, and a counted force would stay pending.
   body.setImmovable(true);
   body.addImpulse(Point2F(3.0f, 0.0f));
   body.addForce(Point2F(3.0f, 0.0f));
   EXPECT_EQ(body.getLinearVelocity(), Point2F(3.0f, 0.0f));
   EXPECT_FALSE(body.getForcePending());
}

TEST(QelPhysicsBody, SpeedLimitsRotationWrapAndBadValues)
{
   ConsoleCapture capture;
   Body body;
   // The limit applies to the length and keeps the direction: (30, 40) has length 50, so it is
   // scaled by 5 / 50 to (3, 4).
   body.setMaxLinearVelocity(5.0f);
   body.setLinearVelocity(Point2F(30.0f, 40.0f));
   expectPoint(body.getLinearVelocity(), 3.0f, 4.0f);
   // Speeds under the minimum drop to zero and are not raised to it: (1, 1) has length 1.41, below
   // 2.
   body.setMinLinearVelocity(2.0f);
   body.setLinearVelocity(Point2F(1.0f, 1.0f));
   EXPECT_EQ(body.getLinearVelocity(), Point2F(0.0f, 0.0f));
   EXPECT_FALSE(body.getLinearMoving());
   body.setMaxAngularVelocity(90.0f);
   body.setAngularVelocity(-400.0f);
   EXPECT_FLOAT_EQ(body.getAngularVelocity(), -90.0f);

   // Angles are kept in [0, 360): -30 becomes 330, and two whole turns become 0.
   body.setRotation(-30.0f);
   EXPECT_FLOAT_EQ(body.getRotation(), 330.0f);
   body.setRotation(720.0f);
   EXPECT_FLOAT_EQ(body.getRotation(), 0.0f);
   // Exact comparisons: a whole turn must leave no rounding residue in the matrices.
   EXPECT_EQ(body.getRotationMatrix().m[0], 1.0f);
   EXPECT_EQ(body.getInverseRotationMatrix().m[2], 0.0f);
   // Adding 360 to so small a negative angle rounds to exactly 360 in F32, so wrapping once is not
   // enough to stay below the upper bound.
   body.setRotation(-1e-9f);
   EXPECT_LT(body.getRotation(), 360.0f);

   // Non-finite input is refused and the old value stays. The final count of 3 is one message per
   // refused call, which also means that the clamping and wrapping above logged nothing.
   body.setPosition(Point2F(1.0f, 2.0f));
   body.setPosition(Point2F(Inf, 0.0f));
   body.setLinearVelocity(Point2F(0.0f, -Inf));
   body.setRotation(Inf);
   EXPECT_EQ(body.getPosition(), Point2F(1.0f, 2.0f));
   EXPECT_EQ(body.getLinearVelocity(), Point2F(0.0f, 0.0f));
   EXPECT_FLOAT_EQ(body.getRotation(), 0.0f);
   EXPECT_EQ(capture.count(), 3u);
}

TEST(QelPhysicsBody, ForcesDampingAndIntegration)
{
   Body body;   // mass 1
   // Force 10 times scale 2, over mass 1, for 0.5 seconds gives a speed of 10. Integration uses
   // the force up, so the next step doesn't apply it again.
   body.setForceScale(2.0f);
   body.addForce(Point2F(10.0f, 0.0f));
   body.integrateForces(0.5f);
   expectPoint(body.getLinearVelocity(), 10.0f, 0.0f);
   EXPECT_FALSE(body.getForcePending());

   // Damping scales both velocities by 1 - damping * time, here 0.5. With damping 4 that factor
   // would be -3 and reverse the motion, so it stops at zero.
   body.setDamping(0.5f);
   body.setAngularVelocity(-100.0f);
   body.applyDamping(1.0f);
   expectPoint(body.getLinearVelocity(), 5.0f, 0.0f);
   EXPECT_FLOAT_EQ(body.getAngularVelocity(), -50.0f);
   body.setDamping(4.0f);
   body.applyDamping(1.0f);   // never past a stop
   EXPECT_FALSE(body.getLinearMoving());
   EXPECT_FALSE(body.getAngularMoving());

   // The speed of 3 is kept and only its direction changes, before the position moves; otherwise
   // the body would end at (0, 3).
   body.setRotation(90.0f);
   body.setForwardMovementOnly(true);
   body.setLinearVelocity(Point2F(0.0f, 3.0f));
   body.integrate(1.0f);
   expectPoint(body.getLinearVelocity(), 3.0f, 0.0f);   // re-aimed along the facing (right)
   expectPoint(body.getPosition(), 3.0f, 0.0f);

   // Auto-rotation adds 45 * 2 = 90 degrees. With forward movement off, the velocity stays (3, 0)
   // while the body turns, so x goes from 3 to 3 + 3 * 2 = 9.
   body.setForwardMovementOnly(false);
   body.setAutoRotation(45.0f);
   body.integrate(2.0f);
   EXPECT_NEAR(body.getRotation(), 180.0f, 1e-4f);
   expectPoint(body.getPosition(), 9.0f, 0.0f);
}

// Reaching a target depends on the closest point of the step's path, at t = (target - start) ·
// move / |move|². For (5, 0.5) t is 0.5 and the distance 0.5, within the margin. For (10.5, 0) t
// is 1.05, so it doesn't count, although the step ends only 0.5 away.
TEST(QelPhysicsBody, PositionTargetUsesTheSweptSegment)
{
   Body body;
   struct Case
   {
      Point2F target;
      F32 margin;
      bool reached;
   };
   // From (0,0) moving (10,0) for one second.
   const Case cases[] = {
      { { 5.0f, 0.5f }, 1.0f, true },     // passed within the margin mid-step
      { { 5.0f, 2.0f }, 1.0f, false },    // passed too far away
      { { 10.5f, 0.0f }, 1.0f, false },   // beyond the step: t outside [0, 1]
      { { -0.5f, 0.0f }, 1.0f, false },   // behind the start
   };
   for (const Case& c : cases)
   {
      // The old target goes first because setPosition also tests an active target, as the end of
      // this test shows; the new one is set only after the body is placed.
      body.setPositionTargetOff();
      body.setPosition(Point2F(0.0f, 0.0f));
      body.setLinearVelocity(Point2F(10.0f, 0.0f));
      body.setPositionTarget(c.target, true, false, true, c.margin);
      body.integrate(1.0f);
      EXPECT_EQ(!body.getPositionTarget().active, c.reached) << c.target.x << "," << c.target.y;
      if (c.reached)
      {
         EXPECT_EQ(body.getPosition(), c.target);                      // snapped
         EXPECT_EQ(body.getLinearVelocity(), Point2F(0.0f, 0.0f));    // auto-stopped
      }
   }
   // A target already within the margin is reached by placing the body.
   body.setPositionTarget(Point2F(3.0f, 3.0f), false, false, false, -0.5f);
   // A negative margin is stored as its magnitude.
   EXPECT_FLOAT_EQ(body.getPositionTarget().margin, 0.5f);
   // (3.2, 3.2) is about 0.28 from the target, inside the margin of 0.5, so no integrate call is
   // needed.
   body.setPosition(Point2F(3.2f, 3.2f));
   EXPECT_FALSE(body.getPositionTarget().active);
}

TEST(QelPhysicsBody, RotationTargetWrapsAcrossZero)
{
   Body body;
   struct Case
   {
      F32 from, rate, target, margin;
      bool reached;
   };
   // A target across zero is compared after shifting it by a turn. From 350 to 370, target 20
   // counts as 380 and is missed; from 10 to -10, target 355 counts as -5 and is met, while 340
   // counts as -20 and is missed.
   const Case cases[] = {
      { 350.0f, 20.0f, 10.0f, 5.0f, true },     // 350 -> 370: 10 <= 370 + 5 - 360
      { 350.0f, 20.0f, 20.0f, 0.0f, false },
      { 10.0f, -20.0f, 355.0f, 0.0f, true },    // 10 -> -10 wraps to 350
      { 10.0f, -20.0f, 340.0f, 0.0f, false },
      { 100.0f, 10.0f, 105.0f, 0.0f, true },
      { 0.0f, 400.0f, 123.0f, 0.0f, true },     // a whole turn in one step meets every angle
   };
   for (const Case& c : cases)
   {
      body.setRotationTargetOff();
      body.setRotation(c.from);
      body.setAngularVelocity(c.rate);
      body.setRotationTarget(c.target, true, false, true, c.margin);
      body.integrate(1.0f);
      EXPECT_EQ(!body.getRotationTarget().active, c.reached) << c.from << " " << c.rate << " " << c.target;
      if (c.reached)
      {
         EXPECT_FLOAT_EQ(body.getRotation(), c.target);
         EXPECT_FALSE(body.getAngularMoving());
      }
   }
}

TEST(QelPhysicsBody, TickPositionsBlend)
{
   Body body;
   body.setPosition(Point2F(2.0f, 0.0f));
   // Starts the tick positions at (2, 0), so the next advance has a known previous position.
   body.resetTickPositions();
   body.setPosition(Point2F(4.0f, 0.0f));
   // The current position moves to previous and the body's position becomes current; rendering
   // starts from the previous one.
   body.advanceTickPositions();
   EXPECT_EQ(body.getPreviousTickPosition(), Point2F(2.0f, 0.0f));
   EXPECT_EQ(body.getCurrentTickPosition(), Point2F(4.0f, 0.0f));
   EXPECT_EQ(body.getRenderTickPosition(), Point2F(2.0f, 0.0f));
   // The factor weighs the previous position: 0.25 * 2 + 0.75 * 4 = 3.5. So 0 would show the
   // current tick and 1 the previous one.
   body.blendRenderPosition(0.25f);
   expectPoint(body.getRenderTickPosition(), 3.5f, 0.0f);
}

// An unknown name yields a number that the matching setter refuses, 4 for detection and 7 for
// response, so a bad name leaves the body's mode unchanged. The two number ranges are separate: 4
// is a valid response, Sticky.
TEST(QelPhysicsBody, ModeNamesAndRefusals)
{
   ConsoleCapture capture;
   Body body;
   EXPECT_EQ(qelPhysics::detectionModeFromName("circle"), 1);
   EXPECT_EQ(qelPhysics::detectionModeFromName("box"), 4);
   EXPECT_EQ(qelPhysics::responseModeFromName("Sticky"), 4);
   EXPECT_EQ(qelPhysics::responseModeFromName("box"), 7);
   EXPECT_STREQ(qelPhysics::responseModeToName(7), "");
   body.setCollisionDetection(4);
   body.setCollisionResponse(7);
   EXPECT_TRUE(capture.saw("qelPhysics::setCollisionDetection() - Invalid collision-detection mode!"));
   EXPECT_TRUE(capture.saw("qelPhysics::setCollisionResponse() - Invalid collision-response mode!"));
   EXPECT_EQ(body.getCollisionDetection(), qelPhysics::DetectPolygon);
   EXPECT_EQ(body.getCollisionResponse(), qelPhysics::ResponseClamp);
}

TEST(QelPhysicsBody, EveryBodyKeepsItsOwnShape)
{
   // Boxes share one unit quad until they are given another shape: a shape
   // set on one body, in any way, never shows in another.
   Body box, other;
   auto expectUnitQuad = [](const qelPhysics& body) {
      const qelPolygon& basis = body.getBasisPolygon();
      ASSERT_EQ(basis.size(), 4u);
      expectPoint(basis[0], -1.0f, -1.0f);
      expectPoint(basis[1], 1.0f, -1.0f);
      expectPoint(basis[2], 1.0f, 1.0f);
      expectPoint(basis[3], -1.0f, 1.0f);
   };
   const Point2F wedge[] = { { -1, -1 }, { 1, -1 }, { 0, 1 } };
   const Point2F pair[] = { { 0.5f, 0.25f }, { -0.5f, -0.25f } };
   struct Change
   {
      const char* what;
      // One of the lambdas below captures wedge and another pair, so a plain function pointer
      // could not hold them.
      std::function<void(qelPhysics&)> apply;
      U32 points;
   };
   const Change changes[] = {
      { "primitive", [](qelPhysics& b) { b.setCollisionPolyPrimitive(6); }, 6 },
      { "custom", [&](qelPhysics& b) { b.setCollisionPolyCustom(3, wedge); }, 3 },
      { "from a file", [&](qelPhysics& b) { b.setBasisPolygon(2, pair); }, 2 },
      { "one point", [](qelPhysics& b) { b.setCollisionPolyPrimitive(1); }, 1 },
      { "none", [](qelPhysics& b) { b.setCollisionPolyPrimitive(0); }, 0 },
   };
   // Each change is applied to one body while the other is checked, then undone by asking for four
   // edges. A change written into the shared quad would show up in both bodies.
   for (const Change& change : changes)
   {
      change.apply(box);
      EXPECT_EQ(box.getBasisPolygon().size(), change.points) << change.what;
      expectUnitQuad(other);
      EXPECT_EQ(other.getScaledPolygon().size(), 4u) << change.what;
      box.setCollisionPolyPrimitive(4);
      expectUnitQuad(box);
      expectPoint(box.getScaledPolygon()[2], 5.0f, 5.0f);
   }
   // Scaling multiplies by the half size of 5, so (-0.5, -0.25) becomes (-2.5, -1.25); the points
   // are kept in the order given.
   box.setBasisPolygon(2, pair);
   expectPoint(box.getBasisPolygon()[1], -0.5f, -0.25f);
   expectPoint(box.getScaledPolygon()[1], -2.5f, -1.25f);
}
