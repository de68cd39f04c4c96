// sceneObjectMethodsTest.cpp -- scene object script methods: custom polygons, targets and turning, sort points and look-ups.
#include "console/simTestFixture.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

namespace
{
   // Calls script methods on a single object, Box, and reads the outcome from its C++ body, from
   // script getters or from captured messages. Box starts outside any scene; tests that need time
   // to pass create one, add Box to it and advance it with stepFixedTick. Arrival at a target is
   // observed through script callbacks that count or log into global variables, which tells both
   // whether they ran and when. The table-driven tests share Box between rows, so each row first
   // puts it back into a known state.
   class MethodsTest : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         eval("new qelSceneObject(Box);");
         box = dynamic_cast<qelSceneObject*>(Sim::findObject("Box"));
         ASSERT_NE(box, nullptr);
      }
      static std::string result(const char* script) { return Con::evaluate(script, false, nullptr); }

      qelSceneObject* box = nullptr;
   };
}

TEST_F(MethodsTest, CustomPolygonTakesThreeArgumentShapes)
{
   // Vertices may come as one "x y" string each, as separate numbers, or as a single string
   // holding the whole list.
   struct Case
   {
      const char* call;
      U32 points;            ///< the polygon's point count afterwards (4: unchanged quad)
      const char* message;   ///< expected message, or null
   };
   // What the messages count depends on the shape: separate numbers and a single list are counted
   // as items, two per edge, so three edges expect 6, while strings per vertex are counted as
   // vertices. An empty list is reported as an edge count of 0, even though 3 was passed. An edge
   // count of 65 is refused for exceeding 64, although its two numbers would not fill it anyway.
   const Case cases[] = {
      { "Box.setCollisionPolyCustom(3, \"-1 -1\", \"1 -1\", \"0 1\");", 3, nullptr },
      { "Box.setCollisionPolyCustom(3, -1, -1, 1, -1, 0, 1);", 3, nullptr },
      { "Box.setCollisionPolyCustom(3, \"-1 -1 1 -1 0 1\");", 3, nullptr },
      { "Box.setCollisionPolyCustom(3, -1, -1, 1, -1, 0);", 4,
        "qelSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '5'; expected '6'!" },
      { "Box.setCollisionPolyCustom(3, \"-1 -1\", \"1 -1\");", 4,
        "qelSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon '2'; expected '3'!" },
      { "Box.setCollisionPolyCustom(3, \"-1 -1\", \"1 -1 4\", \"0 1\");", 4,
        "qelSceneObject::setCollisionPolyCustom() - Invalid vertex found at vertex '1'" },
      { "Box.setCollisionPolyCustom(3, \"-1 -1 1 -1\");", 4,
        "qelSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '4'; expected '6'!" },
      { "Box.setCollisionPolyCustom(3, \"\");", 4,
        "qelSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '0' (>0)." },
      { "Box.setCollisionPolyCustom(0, 1, 1);", 4,
        "qelSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '0' (>0)." },
      { "Box.setCollisionPolyCustom(65, 1, 1);", 4,
        "qelSceneObject::setCollisionPolyCustom() - Cannot generate a 65 edged collision polygon.  Maximum is 64!" },
      { "Box.setCollisionPolyCustom(3, \"-1 -1\", \"1.0001 -1\", \"0 1\");", 4,
        "qelSceneObject::setCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! "
        "'(1.000100,-1.000000)'" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      capture.clear();
      // Back to four points before each row, so that 4 afterwards means the call was refused and
      // the old polygon kept. Without it the triangle of an earlier row would remain.
      eval("Box.setCollisionPolyPrimitive(4);");
      eval(c.call);
      EXPECT_EQ(box->getBody().getBasisPolygon().size(), c.points);
      if (c.message)
      {
         EXPECT_TRUE(capture.saw(c.message));
      }
   }
   // The text has five decimals and keeps a space after the last number, which scripts comparing
   // it have to allow for.
   eval("Box.setCollisionPolyCustom(3, \"-1 -1\", \"1 -1\", \"0 1\");");
   EXPECT_EQ(result("return Box.getCollisionPoly();"), "-1.00000 -1.00000 1.00000 -1.00000 0.00000 1.00000 ");
}

// rotateTo turns the short way round, at the speed's magnitude; a target
// the object already faces is reached at the next tick, as a position target
// under it is.
TEST_F(MethodsTest, RotateToTurnsTheShortWay)
{
   // The object has to be in the scene for its ticks to reach it, and the callback counts
   // arrivals.
   eval("new qelSceneGraph(Scene); Box.addToScene(Scene);"
        "function Box::onRotationTarget(%this) { $turned++; }");
   qelSceneGraph* scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
   ASSERT_NE(scene, nullptr);
   struct Case
   {
      F32 from;
      const char* call;
      F32 velocity;
      bool reachedNextTick;
   };
   // From 350 to 10 the short way is +20 across zero, not -340; from 10 to 350 it is -20. The
   // target -90 is 270, exactly 180 from 90. A speed of -20 still turns by its magnitude, though
   // with a message. 405 is 45 plus a full turn, so nothing is left to turn and the velocity is 0.
   const Case cases[] = {
      { 350.0f, "Box.rotateTo(10, 30, true, true);", 30.0f, false },
      { 10.0f, "Box.rotateTo(350, 30, true, true);", -30.0f, false },
      { 90.0f, "Box.rotateTo(-90, 30, true, true);", -30.0f, false },   // half a turn either way: the decreasing one
      { 0.0f, "Box.rotateTo(45, -20, true, true);", 20.0f, false },
      { 45.0f, "Box.rotateTo(405, 20, true, true);", 0.0f, true },   // already there
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      box->setRotation(c.from);
      // Starting with a spin of 5, and an automatic rotation of 7 on the next line, shows that
      // rotateTo replaces the one and stops the other instead of adding to them.
      box->getBody().setAngularVelocity(5.0f);
      box->getBody().setAutoRotation(7.0f);
      eval("$turned = 0;");
      eval(c.call);
      EXPECT_FLOAT_EQ(box->getBody().getAngularVelocity(), c.velocity);
      EXPECT_FLOAT_EQ(box->getBody().getAutoRotation(), 0.0f);
      EXPECT_TRUE(box->getBody().getRotationTarget().active);
      EXPECT_EQ(result("return $turned;"), "0");   // never inside the call
      // Three ticks are too few for the turning rows to arrive, so their target must still be
      // active, and enough to show that an arrival is counted once.
      for (int i = 0; i < 3; i++)
         scene->stepFixedTick();
      EXPECT_EQ(box->getBody().getRotationTarget().active, !c.reachedNextTick);
      EXPECT_EQ(result("return $turned;"), c.reachedNextTick ? "1" : "0");
      if (c.reachedNextTick)
      {
         EXPECT_FLOAT_EQ(box->getRotation(), box->getBody().getRotationTarget().target);   // snapped
      }
      // Stops the turn before the next row, and after the last row leaves the body at rest for the
      // check that follows the loop.
      eval("Box.setRotationTargetOff(); Box.setAngularVelocity(0);");
   }
   // The loop does not clear the capture, so the message from the row with speed -20 can still be
   // found here.
   EXPECT_TRUE(capture.saw("qelSceneObject::rotateTo() - 'angularSpeed' must be greater than zero!"));

   // setRotationTarget within the margin of a body at rest arrives the same way.
   box->setRotation(120.0f);
   // The object stands 0.05 short of the target, close enough to count as arrived, and the tick
   // then moves it onto 120.05 exactly.
   eval("$turned = 0; Box.setRotationTarget(120.05, true, true);");
   EXPECT_EQ(result("return $turned;"), "0");
   scene->stepFixedTick();
   EXPECT_FALSE(box->getBody().getRotationTarget().active);
   EXPECT_EQ(result("return $turned;"), "1");
   EXPECT_FLOAT_EQ(box->getRotation(), 120.05f);
}

TEST_F(MethodsTest, TargetsTakeTheirOptions)
{
   eval("Box.setPositionTarget(\"10 20\", false, true, false, 0.5);");
   // Take this reference only after the first target is set. Before that, reading answers defaults
   // without creating the stored target, and the reference would not follow the later calls.
   const qelPhysics::PositionTarget& position = box->getBody().getPositionTarget();
   EXPECT_TRUE(position.active);
   EXPECT_EQ(position.target, Point2F(10.0f, 20.0f));
   EXPECT_FALSE(position.autoStop);
   EXPECT_TRUE(position.callback);
   EXPECT_FALSE(position.snap);
   EXPECT_FLOAT_EQ(position.margin, 0.5f);
   // Options left out return to their defaults, here auto stop on, callback off and a margin of
   // 0.1, rather than keeping what the call before had set.
   eval("Box.setPositionTarget(3, 4);");
   EXPECT_EQ(position.target, Point2F(3.0f, 4.0f));
   EXPECT_TRUE(position.autoStop);
   EXPECT_FALSE(position.callback);
   EXPECT_FLOAT_EQ(position.margin, 0.1f);
   eval("Box.setPositionTarget(3);");
   EXPECT_TRUE(capture.saw("qelSceneObject::setPositionTarget() - Invalid number of parameters!"));

   eval("Box.setRotationTarget(45, true, true);");
   EXPECT_TRUE(box->getBody().getRotationTarget().active);
   EXPECT_TRUE(box->getBody().getRotationTarget().callback);
   eval("Box.setRotationTargetOff(); Box.setPositionTargetOff();");
   EXPECT_FALSE(box->getBody().getRotationTarget().active);
   EXPECT_FALSE(position.active);
}

// A target the object already stands on (or within the margin of) is
// reached at the next tick: once, with the target cleared, and never inside
// the call that set it, so "onPositionTarget" may set the next one freely.
TEST_F(MethodsTest, TargetUnderTheObjectIsReachedAtTheNextTick)
{
   eval("new qelSceneGraph(Scene); Box.addToScene(Scene); Box.setPosition(3, 4);"
        "function Box::onPositionTarget(%this) { $log = $log @ \"arrived \"; }");
   qelSceneGraph* scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
   ASSERT_NE(scene, nullptr);
   const qelPhysics& body = box->getBody();
   struct Case
   {
      const char* call;
      Point2F at;   ///< where the object stands afterwards
   };
   // The first two rows stand exactly on the target, in string and in number form. The last two
   // are 0.05 away, inside the default margin of 0.1: with snapping the object moves onto the
   // target, and with the final false it stays at (3, 4).
   const Case cases[] = {
      { "Box.moveTo(\"3 4\", 5, true, true);", Point2F(3.0f, 4.0f) },
      { "Box.moveTo(3, 4, 5, true, true, false);", Point2F(3.0f, 4.0f) },
      { "Box.setPositionTarget(\"3.05 4\", true, true);", Point2F(3.05f, 4.0f) },   // snapped
      { "Box.setPositionTarget(3, 4.05, true, true, false);", Point2F(3.0f, 4.0f) },   // left where it was
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      eval("Box.setPosition(3, 4); $log = \"\";");
      eval(c.call);
      // Records the order of events. Had the callback run inside the call, the log would read
      // "arrived set " instead.
      eval("$log = $log @ \"set \";");
      EXPECT_TRUE(body.getPositionTarget().active);
      scene->stepFixedTick();
      EXPECT_EQ(result("return $log;"), "set arrived ");
      EXPECT_FALSE(body.getPositionTarget().active);
      EXPECT_EQ(body.getLinearVelocity(), Point2F(0.0f, 0.0f));
      EXPECT_EQ(box->getPosition(), c.at);
      // Further ticks must not report the same arrival again.
      for (int i = 0; i < 3; i++)
         scene->stepFixedTick();
      EXPECT_EQ(result("return $log;"), "set arrived ");
   }

   // Setting the same point again from the callback arrives once a tick, without recursion.
   eval("$n = 0; function Box::onPositionTarget(%this) { $n++; %this.moveTo(%this.getPosition(), 5, true, true); }"
        "Box.moveTo(Box.getPosition(), 5, true, true);");
   // Each arrival sets the target again, and that one is reached on the following tick, so five
   // ticks give five calls. A callback run from within moveTo would call itself without end.
   for (int i = 0; i < 5; i++)
      scene->stepFixedTick();
   EXPECT_EQ(result("return $n;"), "5");

   // A waypoint follower whose path starts on its own cell and repeats a point gets to the end.
   eval("Box.setPosition(3, 4); $wp[0] = \"3 4\"; $wp[1] = \"3 4\"; $wp[2] = \"6 4\"; $wp[3] = \"6 8\"; $next = 0;"
        "function Box::onPositionTarget(%this) { if ($next < 4) %this.moveTo($wp[$next++], 50, true, true); }"
        "Box.onPositionTarget();");
   // The script started the walk by calling the callback itself. Twelve ticks cover the arrivals
   // without movement as well as the legs of 3 and 4 units at speed 50. The last arrival finds
   // $next at 4 and sets no further target, which is why none is active at the end.
   for (int i = 0; i < 12; i++)
      scene->stepFixedTick();
   EXPECT_EQ(result("return $next;"), "4");
   EXPECT_EQ(box->getPosition(), Point2F(6.0f, 8.0f));
   EXPECT_FALSE(body.getPositionTarget().active);
}

TEST_F(MethodsTest, SmallAccessors)
{
   // Setting only x must leave the y of -0.5 from the call before.
   eval("Box.setSortPoint(0.5, -0.5); Box.setSortPointX(0.25); Box.setConstantForce(\"3 4\");");
   EXPECT_EQ(result("return Box.getSortPointX() SPC Box.getSortPointY();"), "0.25 -0.5");
   eval("Box.setSortPointY(1);");
   EXPECT_EQ(box->getSortPoint(), Point2F(0.25f, 1.0f));
   EXPECT_EQ(result("return Box.getConstantForceX() SPC Box.getConstantForceY();"), "3 4");
   EXPECT_EQ(result("return Box.getAttachedToPath();"), "0");
   eval("new SimObject(Route);");
   box->setAttachedToPath(Sim::findObject("Route"));
   EXPECT_EQ(result("return Box.getAttachedToPath() == Route.getId();"), "1");
   // Deleting the path object while it is attached makes the object forget it, so the getter
   // answers 0 and not a stale id.
   eval("Route.delete();");
   EXPECT_EQ(result("return Box.getAttachedToPath();"), "0");

   eval("new BehaviorTemplate(Mover); new BehaviorTemplate(Spinner); $m = Mover.createInstance();"
        "$s = Spinner.createInstance(); Box.addBehavior($m); Box.addBehavior($s);");
   // The look-up goes by the template's name but answers the instance added to this object, and
   // gives 0 for a name that matches none.
   EXPECT_EQ(result("return Box.behavior(Spinner) == $s && Box.behavior(Mover) == $m;"), "1");
   EXPECT_EQ(result("return Box.behavior(Nothing);"), "0");
}
