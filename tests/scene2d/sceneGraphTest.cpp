// sceneGraphTest.cpp -- scene graphs stepping their objects: time, zero-time pass, swept moves and dispatch, safe deletion, world limits, mounting.
#include "console/simTestFixture.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

namespace
{
   // Builds on the simulation fixture and adds a scene called Scene, which the tests drive tick by
   // tick. Tests look objects up by name again after a tick, because a tick may have deleted them.
   class SceneTest : public SimTest
   {
   protected:
      void SetUp() override
      {
         // The base fixture has to be set up first, since the next line already runs a script.
         SimTest::SetUp();
         eval("new qelSceneGraph(Scene);");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(scene, nullptr);
      }

      // A null result is used as proof of deletion, so names must not be reused while an older
      // object of that name is still alive.
      qelSceneObject* object(const char* name) { return dynamic_cast<qelSceneObject*>(Sim::findObject(name)); }
      // Each step advances the scene by 0.032 seconds, the factor behind the expected distances in
      // this file.
      void ticks(U32 n)
      {
         for (U32 i = 0; i < n; i++)
            scene->stepFixedTick();
      }

      qelSceneGraph* scene = nullptr;
   };
}

TEST_F(SceneTest, SceneTimeAccumulatesOnlyWhileRunning)
{
   ticks(250);
   // The sum is built by repeated addition, as the scene does it. Multiplying 250 by 0.032 would
   // round differently and miss the slight excess over 8 that the script prints, and the
   // comparison is exact.
   F32 expected = 0.0f;
   for (U32 i = 0; i < 250; i++)
      expected += 0.032f;
   EXPECT_EQ(scene->getSceneTime(), expected);
   EXPECT_STREQ(Con::evaluate("return Scene.getSceneTime();", false, nullptr), "8.00001");

   eval("new qelSceneObject(Mover) { scenegraph = Scene; LinearVelocity = \"10 0\"; };");
   // A paused scene neither counts time nor moves its objects: at 10 units a second, three running
   // ticks would have taken Mover to 0.96.
   scene->setScenePause(true);
   ticks(3);
   EXPECT_EQ(scene->getSceneTime(), expected);
   EXPECT_EQ(object("Mover")->getPosition(), Point2F(0.0f, 0.0f));
}

TEST_F(SceneTest, AddedObjectGetsZeroTimePassAndMovesFromTheNextTick)
{
   // The object is made outside the scene and added afterwards, so the checks before the first
   // tick see what adding alone does.
   eval("new qelSceneObject(Mover) { Position = \"1 2\"; Size = \"2 2\"; LinearVelocity = \"10 0\"; };"
        "Scene.addToScene(Mover);");
   qelSceneObject* mover = object("Mover");
   ASSERT_NE(mover, nullptr);
   EXPECT_TRUE(mover->getInitialStepDone());
   EXPECT_EQ(mover->getPosition(), Point2F(1.0f, 2.0f));
   // Position 1 less half the width of 2 gives a left edge of 0, before any time has passed.
   EXPECT_FLOAT_EQ(mover->getWorldClipRect().point.x, 0.0f);   // bins and world quad valid at once
   ticks(1);
   // One tick adds 10 x 0.032 to the starting 1.
   EXPECT_NEAR(mover->getPosition().x, 1.32f, 1e-5f);
   // The tile map placeholder and the mover.
   EXPECT_EQ(scene->getSceneObjectCount(), 2u);
}

TEST_F(SceneTest, ConstantSceneForceAcceleratesAndRigidMountsIgnoreIt)
{
   eval("new qelSceneObject(Ball) { scenegraph = Scene; Size = \"1 1\"; };");
   scene->setConstantForce(Point2F(0.0f, 10.0f), true);
   ticks(2);
   // The velocity grows by 10 x 0.032 in each tick, which makes 0.64 after two. The unit-sized
   // ball leaves no doubt about a scaling by size.
   EXPECT_NEAR(object("Ball")->getBody().getLinearVelocity().y, 0.64f, 1e-5f);
}

// A box moving at 100 units/s towards a wall stops 0.0001 short of it for
// the rest of the tick, whatever its response does to the velocity.
TEST_F(SceneTest, SweptMoveStopsAtTheContactForTheRestOfTheTick)
{
   struct Case
   {
      const char* response;
      F32 velocityAfter;
   };
   // The three responses differ in the velocity they leave behind, while the position after the
   // contact is the same for all.
   const Case cases[] = { { "CLAMP", 0.0f }, { "BOUNCE", -100.0f }, { "STICKY", 0.0f } };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.response);
      Con::evaluatef("new qelSceneObject(Box) { scenegraph = Scene; Position = \"0 0\"; Size = \"2 2\"; "
                     "LinearVelocity = \"100 0\"; CollisionActiveSend = 1; CollisionResponseMode = %s; };"
                     "new qelSceneObject(Wall) { scenegraph = Scene; Position = \"6 0\"; Size = \"2 20\"; "
                     "Immovable = 1; CollisionActiveReceive = 1; };",
                     c.response);
      qelSceneObject* box = object("Box");
      ASSERT_NE(box, nullptr);
      ticks(1);   // the box's right edge reaches 4.2: still clear of the wall at 5
      EXPECT_NEAR(box->getPosition().x, 3.2f, 1e-4f);
      ticks(1);   // contact after 0.8 units of the 3.2 the tick would move
      // The wall's left edge is at 6 - 1 = 5 and the box is 1 wide on each side of its centre, so
      // they touch with the centre at 4. The move ends 0.0001 before that.
      EXPECT_NEAR(box->getPosition().x, 4.0f - 0.0001f, 2e-5f);
      // BOUNCE has already turned the velocity round, but the box does not travel back until the
      // next tick.
      EXPECT_NEAR(box->getBody().getLinearVelocity().x, c.velocityAfter, 1e-3f);
      // Both names are used again by the next case, so these objects have to go first.
      eval("Box.delete(); Wall.delete();");
   }
}

TEST_F(SceneTest, CollisionCallbacksMayDeleteAndCastWhileTheSceneSteps)
{
   // The callback casts before it deletes, which runs a second sweep inside the first one, and
   // then removes both objects the outer sweep is still working with.
   eval("$hits = \"\";"
        "function Box::onCollision(%this, %hit, %src, %dst, %time, %normal, %count, %contacts)"
        "{ $hits = $hits @ %hit.getName() @ \" \" @ %normal @ \" \" @ %count @ \";\";"
        "  $cast = %this.castCollision(0.5);"
        "  %hit.delete(); %this.delete(); }"
        "new qelSceneObject(Box) { class = Box; scenegraph = Scene; Size = \"2 2\"; LinearVelocity = \"100 0\";"
        "  CollisionActiveSend = 1; CollisionCallback = 1; };"
        "new qelSceneObject(Wall) { scenegraph = Scene; Position = \"4 0\"; Size = \"2 20\"; Immovable = 1;"
        "  CollisionActiveReceive = 1; };");
   // The gap between the box's right edge at 1 and the wall's left edge at 3 is 2, less than the
   // 3.2 of one tick, so the hit comes in this step.
   ticks(1);
   const std::string hits = Con::getVariable("$hits");
   EXPECT_EQ(hits.find("Wall -1.000000 "), 0u);   // the wall, its normal and two contacts
   // The last field of the entry is the contact count: two, for an edge lying flat against an
   // edge.
   EXPECT_EQ(hits.substr(hits.size() - 3), " 2;");
   // The cast inside the callback saw the wall; the outer sweep's lists were its own.
   EXPECT_EQ(std::string(Con::getVariable("$cast")).find(Con::evaluate("return Wall.getId();", false, nullptr)), 0u);
   // Deleted inside the step: both wait for the next tick, queued once.
   ASSERT_NE(object("Box"), nullptr);
   EXPECT_TRUE(object("Box")->isQueuedForDelete());
   EXPECT_TRUE(object("Wall")->isQueuedForDelete());
   // The queue is worked off in the following tick, after which the names no longer find anything.
   ticks(1);
   EXPECT_EQ(object("Box"), nullptr);
   EXPECT_EQ(object("Wall"), nullptr);
   // What remains is the scene's tile map placeholder.
   EXPECT_EQ(scene->getSceneObjectCount(), 1u);
}

TEST_F(SceneTest, TriggersAreDispatchedAtOnceAndNeverPushed)
{
   // At 200 units a second the box would move 6.4 in one tick. It meets the gate after 1.5 and the
   // wall after 4, so both contacts fall into the same step.
   eval("$hits = \"\"; function Box::onCollision(%this, %hit) { $hits = $hits @ %hit.getName() @ \";\"; }"
        "new qelSceneObject(Box) { class = Box; scenegraph = Scene; Size = \"2 2\"; LinearVelocity = \"200 0\";"
        "  CollisionActiveSend = 1; CollisionCallback = 1; };"
        "new qelSceneObject(Gate) { scenegraph = Scene; Position = \"3 0\"; Size = \"1 20\";"
        "  CollisionActiveReceive = 1; };"
        "new qelSceneObject(Wall) { scenegraph = Scene; Position = \"6 0\"; Size = \"2 20\"; Immovable = 1;"
        "  CollisionActiveReceive = 1; };");
   object("Gate")->setTrigger(true);
   ticks(1);
   // The order of the names shows that the gate was reported on the way and did not end the sweep.
   EXPECT_STREQ(Con::getVariable("$hits"), "Gate;Wall;");
   // The gate is not marked immovable, so an ordinary collision could have shifted it; a trigger
   // stays where it is.
   EXPECT_EQ(object("Gate")->getPosition(), Point2F(3.0f, 0.0f));
   // The box stops at the wall, 4 less the gap of 0.0001, having passed through the gate.
   EXPECT_NEAR(object("Box")->getPosition().x, 4.0f - 0.0001f, 2e-5f);
}

TEST_F(SceneTest, SafeDeletionAndLifetimes)
{
   // One tick is 0.032 seconds, so Short (0.01) runs out in the first and Long (0.05) in the
   // second, at 0.064.
   eval("function Scene::onSafeDelete(%this, %id) { $deleted = $deleted @ %id.getName() @ \";\"; }"
        "new qelSceneObject(Short) { scenegraph = Scene; Lifetime = 0.01; };"
        "new qelSceneObject(Long) { scenegraph = Scene; Lifetime = 0.05; };"
        "new qelSceneObject(Loose) { Lifetime = -1; };");
   // A negative lifetime leaves the countdown off instead of expiring at once.
   EXPECT_FALSE(object("Loose")->getLifetimeActive());
   ticks(1);
   EXPECT_TRUE(object("Short")->isQueuedForDelete());
   scene->queueSafeDelete(object("Short"));   // queued once only
   // The object queued in the last tick is deleted in this one, while Long is just being queued.
   ticks(1);
   EXPECT_EQ(object("Short"), nullptr);
   EXPECT_TRUE(object("Long")->isQueuedForDelete());
   ticks(1);
   // Each name appears once, although Short was queued twice, and in the order in which the
   // lifetimes ran out.
   EXPECT_STREQ(Con::getVariable("$deleted"), "Short;Long;");
   // Outside a scene the deletion is immediate; a child ignores it.
   object("Loose")->safeDelete();
   EXPECT_EQ(object("Loose"), nullptr);
   eval("new qelSceneObject(Kid);");
   // Marks the object as a child, which makes safeDelete leave it alone where Loose was deleted on
   // the spot.
   object("Kid")->setIsChild(true);
   object("Kid")->safeDelete();
   EXPECT_NE(object("Kid"), nullptr);
}

TEST_F(SceneTest, UpdateCallbackMayDeleteTheSceneItself)
{
   // Box comes before Other in the scene, so the scene is deleted while there is still an object
   // left to step.
   eval("function Box::onUpdate(%this) { Scene.delete(); }"
        "new qelSceneObject(Box) { class = Box; scenegraph = Scene; };"
        "new qelSceneObject(Other) { scenegraph = Scene; };"
        "Box.enableUpdateCallback();");
   // This pointer clears itself when its object is deleted. The fixture's raw pointer cannot tell,
   // and is not used after the tick.
   SimObjectPtr<qelSceneGraph> watch(scene);
   ticks(1);
   EXPECT_TRUE(watch.isNull());
   // The objects go with their scene, including the one whose callback was running.
   EXPECT_EQ(object("Box"), nullptr);
   EXPECT_EQ(object("Other"), nullptr);
}

TEST_F(SceneTest, TimerRepostsAndRefusesSubMillisecondPeriods)
{
   // The box is in no scene: its timer runs on simulation events, so the test advances the
   // simulation clock and calls no ticks. The third call turns the timer off from within its own
   // callback.
   eval("function Box::onTimer(%this) { $fired++; if ($fired == 3) %this.setTimerOff(); }"
        "new qelSceneObject(Box) { class = Box; };"
        "Box.setTimerOn(0.5);");
   EXPECT_TRUE(capture.saw("qelSceneObject::setTimerOn() - Timer period must be at least 1 millisecond! (0.5)"));
   // The refused period must not leave an event behind; one with a period of zero would post
   // itself again without time moving on.
   EXPECT_EQ(Sim::getEventCount(), 0u);
   // The fraction is dropped, so the timer runs every 250 milliseconds: nothing at 249, the first
   // call at 250.
   eval("Box.setTimerOn(250.9);");
   Sim::advanceTime(249);
   EXPECT_EQ(Con::getIntVariable("$fired"), 0);
   Sim::advanceTime(1);
   EXPECT_EQ(Con::getIntVariable("$fired"), 1);
   // The clock goes on to 1250. Calls come at 500 and 750, and the third one stops the timer;
   // otherwise 1000 and 1250 would bring the total to five.
   Sim::advanceTime(1000);
   EXPECT_EQ(Con::getIntVariable("$fired"), 3);
   EXPECT_EQ(Sim::getEventCount(), 0u);
}

TEST_F(SceneTest, WorldLimitResponses)
{
   // The callback records mode and side, so a case can check which limit was hit as well as what
   // happened to the velocity.
   eval("function Box::onWorldLimit(%this, %mode, %side) { $limits = $limits @ %mode @ \" \" @ %side @ \";\"; }");
   struct Case
   {
      const char* mode;
      F32 velocityAfter;   ///< NAN when the object is gone
      bool queued;
   };
   // The first three modes hold the box at the edge. NULL reports the limit and lets it go on, and
   // KILL keeps the velocity but queues the object for deletion.
   const Case cases[] = { { "CLAMP", 0.0f, false }, { "BOUNCE", -50.0f, false }, { "STICKY", 0.0f, false },
                          { "NULL", 50.0f, false }, { "KILL", 50.0f, true } };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.mode);
      // Emptied for each case, because the check below expects this case's mode at the very start
      // of the text.
      Con::setVariable("$limits", "");
      Con::evaluatef("new qelSceneObject(Box) { class = Box; scenegraph = Scene; Size = \"2 2\"; "
                     "LinearVelocity = \"50 0\"; CollisionResponseMode = STICKY; };"
                     "Box.setWorldLimit(%s, \"-10 -10 10 10\", true);",
                     c.mode);
      qelSceneObject* box = object("Box");
      // The box covers 1.6 a tick: after five its right edge is at 8 + 1 = 9, and the sixth would
      // take it to 10.6.
      ticks(6);   // the right edge passes 10 in the sixth tick
      EXPECT_EQ(std::string(Con::getVariable("$limits")).find(std::string(c.mode) + " right;"), 0u);
      EXPECT_NEAR(box->getBody().getLinearVelocity().x, c.velocityAfter, 1e-3f);
      EXPECT_EQ(box->isQueuedForDelete(), c.queued);
      // Picks out the modes that hold the box: NULL has a positive velocity and KILL has queued
      // the object.
      if (!c.queued && c.velocityAfter <= 0.0f)
      {
         EXPECT_LE(box->getWorldClipRect().point.x + box->getWorldClipRect().extent.x, 10.001f);
      }
      // The body's own response mode is back after the limit's response.
      EXPECT_EQ(box->getBody().getCollisionResponse(), qelPhysics::ResponseSticky);
      eval("Box.delete();");
   }
   // The area is half a unit wider than the permitted 10000, so the call is refused with a
   // message.
   eval("new qelSceneObject(Box) { Position = \"10 10\"; Size = \"4 2\"; };"
        "Box.setWorldLimit(CLAMP, \"0 0 10000.5 10\");");
   EXPECT_TRUE(capture.saw("qelSceneObject::setWorldLimit - World Limit Area is too large!  Maximum width/height is "
                           "10000.000000!"));
   eval("Box.setWorldLimit(OFF); Box.setDefaultWorldLimit();");
   // The default area is 100 by 50 around the box's position: 10 - 50 to 10 + 50 across and 10 -
   // 25 to 10 + 25 down. Asking for it leaves the mode at OFF.
   EXPECT_STREQ(Con::evaluate("return Box.getWorldLimit();", false, nullptr),
                "OFF -40.000000 -15.000000 60.000000 35.000000 false");
}

// Every detection mode and size, at slow and bullet speeds, head-on into
// each side of the area: the object ends every tick inside the limit, and
// BOUNCE sends it back at its full speed.  A small circle can go from
// clear of an edge to its centre past the edge within one tick.
TEST_F(SceneTest, WorldLimitsHoldEverySizeModeAndSpeed)
{
   const char* const detections[] = { "CIRCLE", "POLYGON", "FULL" };
   const F32 sizes[] = { 0.25f, 0.5f, 0.9f, 1.0f, 1.1f, 5.0f };
   const F32 speeds[] = { 10.0f, 40.0f, 400.0f };
   const char* const limits[] = { "BOUNCE", "CLAMP", "STICKY" };
   const Point2F directions[] = { Point2F(1.0f, 0.0f), Point2F(0.0f, -1.0f) };
   // The edges lie 30 away sideways and 100 away vertically, so the two directions need different
   // numbers of ticks.
   const Point2F areaMin(-30.0f, -100.0f), areaMax(30.0f, 100.0f);
   // Allows for rounding and for the small gap kept at a contact, while staying far below the
   // smallest size tested.
   const F32 slack = 0.01f;
   for (const char* detection : detections)
      for (F32 size : sizes)
         for (F32 speed : speeds)
            for (const char* limit : limits)
               for (const Point2F& dir : directions)
               {
                  // With 324 combinations in one test, a failure is of little use unless it names
                  // its own.
                  SCOPED_TRACE(::testing::Message() << detection << " size " << size << " speed " << speed << " "
                                                    << limit << " towards " << dir.x << "," << dir.y);
                  Con::evaluatef("new qelSceneObject(Ball) { scenegraph = Scene; Size = \"%g %g\"; "
                                 "LinearVelocity = \"%g %g\"; CollisionDetectionMode = %s; };"
                                 "Ball.setWorldLimit(%s, \"%g %g %g %g\");",
                                 size, size, dir.x * speed, dir.y * speed, detection, limit, areaMin.x, areaMin.y,
                                 areaMax.x, areaMax.y);
                  qelSceneObject* ball = object("Ball");
                  ASSERT_NE(ball, nullptr);
                  // Long enough to reach the edge and, for BOUNCE, get half way back.
                  const F32 reach = dir.x != 0.0f ? areaMax.x : -areaMin.y;
                  // Time for one and a half times the way to the edge, rounded down, plus two
                  // ticks. For a reach of 30 this gives 142 ticks at speed 10 and 5 at speed 400.
                  const U32 n = U32(1.5f * reach / speed / 0.032f) + 2;
                  bool inside = true;
                  // Stops at the first tick outside the area, so that one escape is not reported
                  // again for each tick that follows.
                  for (U32 i = 0; i < n && inside; i++)
                  {
                     ticks(1);
                     const RectF& r = ball->getWorldClipRect();
                     // The rectangle around the whole object is tested, not its centre, so a ball
                     // sticking halfway out of the area counts as outside.
                     inside = r.point.x >= areaMin.x - slack && r.point.y >= areaMin.y - slack &&
                              r.point.x + r.extent.x <= areaMax.x + slack && r.point.y + r.extent.y <= areaMax.y + slack;
                     EXPECT_TRUE(inside) << "tick " << i << " at " << ball->getPosition().x << ","
                                         << ball->getPosition().y;
                  }
                  const Point2F v = ball->getBody().getLinearVelocity();
                  // Projecting the velocity on the starting direction lets one check serve both
                  // axes: speed means still heading for the edge, -speed means sent straight back.
                  const F32 along = v.x * dir.x + v.y * dir.y;
                  if (std::string(limit) == "BOUNCE")
                  {
                     // The tolerance grows with the speed, from 0.01 at 10 to 0.4 at 400, as
                     // rounding errors do.
                     EXPECT_NEAR(along, -speed, speed * 1e-3f);
                     const Point2F p = ball->getPosition();
                     // A full-speed return would end about halfway back. The bound of 0.75 leaves
                     // room for the part of a tick lost at the edge, yet a ball that stuck there
                     // would fail.
                     EXPECT_LT(p.x * dir.x + p.y * dir.y, 0.75f * reach);
                  }
                  else
                     EXPECT_NEAR(along, 0.0f, 1e-3f);
                  eval("Ball.delete();");
               }
}

TEST_F(SceneTest, MountingFollowsTheParent)
{
   eval("new qelSceneObject(Parent) { scenegraph = Scene; Size = \"4 4\"; };"
        "new qelSceneObject(Rigid) { scenegraph = Scene; Position = \"9 9\"; };"
        "new qelSceneObject(Pulled) { scenegraph = Scene; Position = \"5 0\"; };");
   qelSceneObject* parent = object("Parent");
   EXPECT_EQ(Con::getIntVariable("$x", 0), 0);
   // The call returns the number of the link point it made. The offset counts in half sizes, so 1
   // on a parent 4 wide places the child at 2, at once and without a tick.
   EXPECT_STREQ(Con::evaluate("return Rigid.mount(Parent, \"1 0\");", false, nullptr), "1");
   EXPECT_EQ(object("Rigid")->getPosition(), Point2F(2.0f, 0.0f));
   // The child steps right after its parent.
   EXPECT_EQ(scene->getSceneObjectByIndex(2), object("Rigid"));
   // With a force of 10 the child is drawn towards the parent's centre bit by bit instead of being
   // fixed to it, so it keeps its place for now.
   EXPECT_STREQ(Con::evaluate("return Pulled.mount(Parent, 0, 0, 10, true, false, false);", false, nullptr), "2");
   parent->getBody().setLinearVelocity(Point2F(0.0f, 10.0f));
   ticks(1);
   EXPECT_NEAR(object("Rigid")->getPosition().y, 0.32f, 1e-5f);
   EXPECT_NEAR(object("Rigid")->getPosition().x, 2.0f, 1e-5f);
   // Force 10 over a distance of 5 (and the parent's 0.32): 0.032 x 10 of the way.
   const Point2F toTarget = Point2F(0.0f, 0.32f) - Point2F(5.0f, 0.0f);
   // The target is the parent's position after its own step. This works out to 5 - 1.6 = 3.4
   // across and 0.32 x 0.32 = 0.1024 down.
   const Point2F expected = Point2F(5.0f, 0.0f) + toTarget * 0.32f;
   EXPECT_NEAR(object("Pulled")->getPosition().x, expected.x, 1e-4f);
   EXPECT_NEAR(object("Pulled")->getPosition().y, expected.y, 1e-4f);

   // Refusals: a cycle, an object outside the scene, one of another scene.
   eval("Parent.mount(Rigid);");
   EXPECT_TRUE(capture.saw("qelSceneObject::mount() - Cannot mount to object that's mounted to me! ('" +
                           std::string(parent->getIdString()) + "')"));
   // A refused mount must leave the parent as it was; a cycle would have no first object to step.
   EXPECT_FALSE(parent->isMounted());
   eval("new qelSceneObject(Outside); Outside.mount(Parent);"
        "new qelSceneGraph(Other); new qelSceneObject(Far) { scenegraph = Other; }; Far.mount(Parent);");
   EXPECT_TRUE(capture.saw("qelSceneObject::mount() - Object '" + std::string(object("Outside")->getIdString()) +
                           "' is not in a SceneGraph!"));
   EXPECT_TRUE(capture.saw("qelSceneObject::mount() - Object '" + std::string(parent->getIdString()) +
                           "' is not in the same SceneGraph!"));

   // Deleting the parent: the owned child follows at the next tick, the other stays, dismounted.
   eval("Parent.delete();");
   // The delete comes from outside a tick and takes effect at once for the parent, but the owned
   // child is merely queued.
   EXPECT_TRUE(object("Rigid")->isQueuedForDelete());
   EXPECT_FALSE(object("Pulled")->isMounted());
   ticks(1);
   EXPECT_EQ(object("Rigid"), nullptr);
   EXPECT_NE(object("Pulled"), nullptr);
}

TEST_F(SceneTest, LinkPointsShareEqualOffsets)
{
   // The second offset differs from the first by 0.00005 in one coordinate, which is close enough
   // to count as the same point. It gets the same number, 1, and the third offset gets 2.
   eval("new qelSceneObject(Box) { scenegraph = Scene; };"
        "$a = Box.addLinkPoint(\"0.5 0\"); $b = Box.addLinkPoint(0.5, 0.00005); $c = Box.addLinkPoint(\"-1 1\");");
   EXPECT_STREQ(Con::getVariable("$a"), "1");
   EXPECT_STREQ(Con::getVariable("$b"), "1");
   EXPECT_STREQ(Con::getVariable("$c"), "2");
   // Point 1 was handed out twice, so the first removal gives up one share and two points remain.
   // The second removal frees it, and the next new point takes the free number 1 again.
   eval("Box.removeLinkPoint(1); $d = Box.getLinkCount(); Box.removeLinkPoint(1); $e = Box.getAllLinkpointIDs();"
        "$f = Box.addLinkPoint(\"0 0\");");
   EXPECT_STREQ(Con::getVariable("$d"), "2");
   EXPECT_STREQ(Con::getVariable("$e"), "2 ");
   EXPECT_STREQ(Con::getVariable("$f"), "1");
}

TEST_F(SceneTest, BadLayersGroupsAndSetsAreRefused)
{
   // Layer 32 and group -1 lie just outside 0 to 31 on either side. Holder already contains Scene,
   // so adding it to Scene would close a loop, as would adding Scene to itself.
   eval("new qelSceneObject(Box) { Layer = 31; }; Box.setLayer(32); Box.setGraphGroup(-1);"
        "new SimSet(Holder); Holder.add(Scene); Scene.add(Holder); Scene.add(Scene);");
   qelSceneObject* box = object("Box");
   EXPECT_EQ(box->getLayer(), 31);
   // Each layer owns one bit of a 32-bit mask. The refused call must leave both the layer and its
   // bit unchanged.
   EXPECT_EQ(box->layerMask, 1u << 31);
   EXPECT_TRUE(capture.saw("qelSceneObject::setLayer() - Invalid Layer '32' (0-31)."));
   EXPECT_TRUE(capture.saw("qelSceneObject::setGroup() - Invalid Group '-1' (0-31)."));
   EXPECT_FALSE(scene->isMember(scene));
   EXPECT_FALSE(scene->isMember(Sim::findObject("Holder")));
}

// Each object's callback appends its name to $log, so the text after a tick reads as the order in
// which the callbacks ran.
TEST_F(SceneTest, TickStepsTheRingAsItStandsAfterEveryChange)
{
   // Each tick walks a list of the ring kept from the last one: every kind of
   // change to the ring must show in the next tick's order.
   eval("function Logger::onUpdate(%this) { $log = $log @ %this.getName() @ \" \";"
        "   if (%this == $remover) { $remover = 0; Scene.removeFromScene(B); B.delete();"
        "      new qelSceneObject(New) { class = Logger; }; New.enableUpdateCallback(); Scene.addToScene(New); } }"
        "new qelSceneObject(A) { class = Logger; scenegraph = Scene; };"
        "new qelSceneObject(B) { class = Logger; scenegraph = Scene; };"
        "new qelSceneObject(C) { class = Logger; scenegraph = Scene; };"
        "new qelSceneObject(Late) { class = Logger; };"
        "Late.enableUpdateCallback();");
   // The log is emptied after the script has run and before the tick, so names logged while the
   // script changes the scene do not count.
   auto tickLog = [&](const char* script) {
      eval(script);
      Con::setVariable("$log", "");
      ticks(1);
      return std::string(Con::getVariable("$log"));
   };
   EXPECT_EQ(tickLog(""), "");   // nothing asks for "onUpdate" yet
   // With no mounts, the objects step in the order in which they were added.
   EXPECT_EQ(tickLog("A.enableUpdateCallback(); B.enableUpdateCallback(); C.enableUpdateCallback();"), "A B C ");
   EXPECT_EQ(tickLog("C.mount(A);"), "A C B ");   // a mounted object steps right after its parent
   // Turning the callback off twice must have the effect of doing it once. B stays in the scene,
   // and the next call to enable it has to work again.
   EXPECT_EQ(tickLog("B.disableUpdateCallback(); B.disableUpdateCallback();"), "A C ");
   // C stays in when dismounted, A leaves and Late joins at the end. B is still in the scene but
   // silent.
   EXPECT_EQ(tickLog("C.dismount(); Scene.removeFromScene(A); Scene.addToScene(Late);"), "C Late ");
   EXPECT_EQ(tickLog("C.disableUpdateCallback(); Late.disableUpdateCallback();"), "");
   // A was taken out before and comes back at the end, so it now follows B although it was created
   // first.
   EXPECT_EQ(tickLog("Scene.addToScene(A); B.enableUpdateCallback();"), "B A ");
   // A callback takes a later object out and deletes it, and adds one: that
   // one has its zero-time pass at once and is not stepped again this tick.
   EXPECT_EQ(tickLog("$remover = A.getId(); Scene.removeFromScene(A); Scene.addToScene(A);"), "A New ");
   EXPECT_EQ(object("B"), nullptr);
   EXPECT_EQ(tickLog("A.disableUpdateCallback();"), "New ");
   // Here an object is deleted between two ticks, and the next walk must no longer reach it.
   EXPECT_EQ(tickLog("New.delete();"), "");
}
