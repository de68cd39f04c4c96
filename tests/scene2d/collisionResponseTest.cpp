// collisionResponseTest.cpp -- resolving collisions: separation, move to contact, the response modes and the contact history.
#include "console/consoleCapture.h"
#include "scene2d/physics/qelPhysics.h"
#include "scene2d/qelGeometry.h"

#include <gtest/gtest.h>

namespace
{
   struct Owner : qelPhysicsOwner
   {
      int deletes = 0, customs = 0;
      void safeDelete() override { deletes++; }
      void resolveCustomCollision(qelCollisionStatus&) override { customs++; }
   };

   struct ResponseBody : qelPhysics
   {
      Owner owner;
      ResponseBody(Point2F position, S32 response)
      {
         initialise(&owner, "body");
         setPosition(position);
         setCollisionResponse(response);
      }
   };

   /// Source moving right at 10 onto a destination wall 11 units away (both 10x10 squares).
   qelCollisionStatus hit(ResponseBody& src, ResponseBody& dst, bool srcFlag, bool dstFlag, F32 elapsed = 1.0f)
   {
      qelCollisionStatus status;
      status.srcPhysics = &src;
      status.dstPhysics = &dst;
      status.srcReceivesResponse = srcFlag;
      status.dstReceivesResponse = dstFlag;
      EXPECT_TRUE(src.calculateCollision(elapsed, status));
      qelPhysics::resolveCollision(status);
      return status;
   }
}

TEST(QelCollisionResponse, RigidAgainstImmovableWall)
{
   struct Case
   {
      F32 restitution, friction;
      Point2F before, after;
   };
   const Case cases[] = {
      { 1.0f, 0.0f, { 10, 0 }, { -10, 0 } },   // normal velocity reversed
      { 0.0f, 0.0f, { 10, 0 }, { 0, 0 } },     // stops along the normal
      { 0.0f, 0.0f, { 10, 4 }, { 0, 4 } },     // sliding kept without friction
      { 0.0f, 0.2f, { 10, 4 }, { 0, 2 } },     // friction takes mu x the normal impulse off the slide
   };
   for (const Case& c : cases)
   {
      ResponseBody src(Point2F(0, 0), qelPhysics::ResponseRigid);
      ResponseBody wall(Point2F(11, 0), qelPhysics::ResponseRigid);
      wall.setImmovable(true);
      wall.setRestitution(0.5f);   // the destination's material plays no part
      wall.setFriction(0.9f);
      src.setInertialMoment(0.0f); // no spin from the off-centre merged contact
      src.setRestitution(c.restitution);
      src.setFriction(c.friction);
      src.setLinearVelocity(c.before);
      qelCollisionStatus st = hit(src, wall, true, true);
      EXPECT_TRUE(st.handled);
      EXPECT_EQ(st.contactCount, 1u);   // merged
      EXPECT_TRUE(pointsEqual(src.getLinearVelocity(), c.after))
         << src.getLinearVelocity().x << "," << src.getLinearVelocity().y;
      EXPECT_NEAR(src.getPosition().x, 1.0f, 1e-3f);   // moved to the contact
      EXPECT_LE(src.getPosition().x, 1.0f);
      EXPECT_EQ(wall.getPosition(), Point2F(11, 0));
   }
}

TEST(QelCollisionResponse, BounceReflectsOnlyABodyMovingIntoTheSurface)
{
   struct Case
   {
      Point2F srcBefore, dstBefore, srcAfter, dstAfter;
   };
   const Case cases[] = {
      { { 10, 3 }, { 4, 0 }, { -10, 3 }, { 4, 0 } },    // destination already leaving
      { { 10, 3 }, { -2, 1 }, { -10, 3 }, { 2, 1 } },   // both closing: both reflect
   };
   for (const Case& c : cases)
   {
      ResponseBody src(Point2F(0, 0), qelPhysics::ResponseBounce);
      ResponseBody dst(Point2F(11, 0), qelPhysics::ResponseBounce);
      src.setLinearVelocity(c.srcBefore);
      dst.setLinearVelocity(c.dstBefore);
      hit(src, dst, true, true);
      EXPECT_TRUE(pointsEqual(src.getLinearVelocity(), c.srcAfter));
      EXPECT_TRUE(pointsEqual(dst.getLinearVelocity(), c.dstAfter))
         << dst.getLinearVelocity().x << "," << dst.getLinearVelocity().y;
   }
   // The second report of the same overlap (the other body sending) leaves
   // the reflected velocity alone.
   ResponseBody src(Point2F(0, 0), qelPhysics::ResponseBounce);
   ResponseBody dst(Point2F(11, 0), qelPhysics::ResponseBounce);
   src.setLinearVelocity(Point2F(10, 3));
   qelCollisionStatus st = hit(src, dst, true, false);
   qelPhysics::resolveCollision(st);
   EXPECT_TRUE(pointsEqual(src.getLinearVelocity(), Point2F(-10, 3)));
}

TEST(QelCollisionResponse, BounceClampStickyKill)
{
   {
      ResponseBody src(Point2F(0, 0), qelPhysics::ResponseBounce);
      ResponseBody dst(Point2F(11, 0), qelPhysics::ResponseBounce);
      src.setRestitution(0.5f);
      src.setLinearVelocity(Point2F(10, 3));
      qelCollisionStatus st = hit(src, dst, true, false);
      EXPECT_EQ(st.contactCount, 2u);
      EXPECT_TRUE(pointsEqual(src.getLinearVelocity(), Point2F(-5, 1.5f)));   // one reflection for two pairs
   }
   {
      ResponseBody src(Point2F(0, 0), qelPhysics::ResponseClamp);
      ResponseBody dst(Point2F(11, 0), qelPhysics::ResponseClamp);
      src.setLinearVelocity(Point2F(10, 3));
      hit(src, dst, true, true);
      EXPECT_TRUE(pointsEqual(src.getLinearVelocity(), Point2F(0, 3)));
      EXPECT_TRUE(pointsEqual(dst.getLinearVelocity(), Point2F(0, 0)));
   }
   {
      ResponseBody src(Point2F(0, 0), qelPhysics::ResponseSticky);
      ResponseBody dst(Point2F(11, 0), qelPhysics::ResponseSticky);
      src.setLinearVelocity(Point2F(10, 3));
      src.setAngularVelocity(30);
      hit(src, dst, true, false);
      EXPECT_FALSE(src.getLinearMoving());
      EXPECT_FALSE(src.getAngularMoving());
   }
   {
      ResponseBody src(Point2F(0, 0), qelPhysics::ResponseKill);
      ResponseBody dst(Point2F(11, 0), qelPhysics::ResponseKill);
      src.setLinearVelocity(Point2F(10, 0));
      hit(src, dst, false, true);
      EXPECT_EQ(src.owner.deletes, 0);
      EXPECT_EQ(dst.owner.deletes, 2);   // once per contact pair
   }
}

TEST(QelCollisionResponse, MixedModesEachAnswerForThemselves)
{
   ResponseBody src(Point2F(0, 0), qelPhysics::ResponseClamp);
   ResponseBody dst(Point2F(11, 0), qelPhysics::ResponseCustom);
   src.setLinearVelocity(Point2F(10, 3));
   hit(src, dst, true, true);
   EXPECT_TRUE(pointsEqual(src.getLinearVelocity(), Point2F(0, 3)));
   EXPECT_EQ(src.owner.customs, 0);
   EXPECT_EQ(dst.owner.customs, 2);
}

TEST(QelCollisionResponse, OverlapIsResolvedOnce)
{
   // Two 10x10 squares overlapping by half a unit along a whole face: two
   // contact pairs with the same offset, one overlap to undo.
   struct Case
   {
      bool srcFlag, dstFlag, srcImmovable, dstImmovable;
      F32 srcY, dstY;   // where they end
   };
   const Case cases[] = {
      { true, false, false, false, -0.5f, 9.5f },
      { false, true, false, false, 0.0f, 10.0f },
      { true, true, false, false, -0.25f, 9.75f },   // both give way: half each
      { true, true, true, false, 0.0f, 10.0f },      // the movable one takes it all
      { true, true, true, true, 0.0f, 9.5f },        // nothing can move
   };
   for (const Case& c : cases)
   {
      ResponseBody src(Point2F(0, 0), qelPhysics::ResponseClamp);
      ResponseBody dst(Point2F(0, 9.5f), qelPhysics::ResponseClamp);
      src.setImmovable(c.srcImmovable);
      dst.setImmovable(c.dstImmovable);
      qelCollisionStatus st = hit(src, dst, c.srcFlag, c.dstFlag, 0.032f);
      ASSERT_TRUE(st.overlapped);
      ASSERT_EQ(st.contactCount, 2u);
      EXPECT_NEAR(src.getPosition().y, c.srcY, 1e-4f) << c.srcFlag << c.dstFlag << c.srcImmovable;
      EXPECT_NEAR(dst.getPosition().y, c.dstY, 1e-4f) << c.srcFlag << c.dstFlag << c.srcImmovable;
      if (!c.dstImmovable)
      {
         EXPECT_NEAR(dst.getPosition().y - src.getPosition().y, 10.0f, 1e-4f);   // exactly touching
      }
      EXPECT_EQ(src.getPosition().x, 0.0f);
   }
}

TEST(QelCollisionResponse, ContactHistory)
{
   ConsoleCapture capture;
   Con::setVariable("$pref::QEL::contactHistoryMax", "3");
   ResponseBody body(Point2F(0, 0), qelPhysics::ResponseClamp);
   qelCollisionStatus st;
   body.recordContact(st);
   EXPECT_EQ(body.getContactHistory().size(), 0u);   // off unless enabled
   body.setContactHistoryEnabled(true);
   const F32 xs[] = { 0.0f, 0.4f, 1.0f, 2.0f, 3.0f };
   for (F32 x : xs)
   {
      st.srcContacts[0].set(x, 0.0f);
      body.recordContact(st);
   }
   const Vector<qelCollisionStatus>& history = body.getContactHistory();
   ASSERT_EQ(history.size(), 3u);   // 0.4 was within 0.5 of 0; the oldest dropped
   EXPECT_EQ(history[0].srcContacts[0].x, 1.0f);
   EXPECT_EQ(history[2].srcContacts[0].x, 3.0f);
   Con::setVariable("$pref::QEL::contactHistoryMax", "0");
   st.srcContacts[0].set(9.0f, 0.0f);
   body.recordContact(st);
   EXPECT_EQ(history.size(), 3u);
   Con::setVariable("$pref::QEL::contactHistoryMax", "");
}
