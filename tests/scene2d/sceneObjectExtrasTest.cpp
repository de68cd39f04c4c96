// sceneObjectExtrasTest.cpp -- the rarely used parts of scene objects and bodies, made on first use: defaults, round trips, copies, files, mounts and deletion.
#include "../support/gameFolder.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

namespace
{
   // Checks that the optional parts of an object and of its body come into being when something is
   // stored in them, not when they are read or cleared, and that their data survives copying,
   // saving, mounting and deletion. The object and its body each answer hasExtras for themselves,
   // so tests ask both. Plain is the object that starts with nothing optional; tests add richer
   // objects beside it in the same scene. The game member is constructed before SetUp runs its
   // script, and it also supplies the file paths and the captured messages.
   class ExtrasTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         eval("new qelSceneGraph(Scene);"
              "new qelSceneObject(Plain) { scenegraph = Scene; Position = \"1 2\"; Size = \"4 4\"; };");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(scene, nullptr);
         plain = object("Plain");
         ASSERT_NE(plain, nullptr);
      }
      static void eval(const char* text) { Con::evaluate(text, false, "test.cs"); }
      static std::string result(const char* text) { return Con::evaluate(text, false, "test.cs"); }
      static qelSceneObject* object(const char* name) { return dynamic_cast<qelSceneObject*>(Sim::findObject(name)); }
      // Floats are compared exactly, because a target that is copied or saved and read back is
      // expected to come through without rounding.
      static bool sameTarget(const qelPhysics::PositionTarget& a, const qelPhysics::PositionTarget& b)
      {
         return a.active == b.active && a.target == b.target && a.autoStop == b.autoStop && a.callback == b.callback &&
                a.snap == b.snap && a.margin == b.margin;
      }
      static bool sameTarget(const qelPhysics::RotationTarget& a, const qelPhysics::RotationTarget& b)
      {
         return a.active == b.active && a.target == b.target && a.autoStop == b.autoStop && a.callback == b.callback &&
                a.snap == b.snap && a.margin == b.margin;
      }

      GameFolder game;
      qelSceneGraph* scene = nullptr;
      qelSceneObject* plain = nullptr;
   };
}

// Every read, and every clearing call, answers the defaults without making the part.
TEST_F(ExtrasTest, DefaultsReadBackBeforeFirstUse)
{
   // The first pass reads a fresh object; the second repeats the reads after the clearing calls
   // and a tick, so a clearing call that left other values behind would show.
   for (int pass = 0; pass < 2; pass++)
   {
      SCOPED_TRACE(pass);
      EXPECT_TRUE(plain->getLinkPoints().empty());
      EXPECT_EQ(plain->findLinkPoint(1), nullptr);
      EXPECT_EQ(plain->getMountLinkId(), 0);
      EXPECT_TRUE(plain->getMountChildren().empty());
      EXPECT_EQ(plain->getCameraWindow(), nullptr);
      EXPECT_EQ(plain->getAttachedToPath(), nullptr);
      EXPECT_FALSE(plain->hasAttachedGui());
      EXPECT_EQ(plain->getAttachedGui(), nullptr);
      EXPECT_EQ(result("return Plain.LinkPoints;"), "");
      EXPECT_EQ(result("return Plain.getAttachedToPath();"), "0");
      const qelPhysics& body = plain->getBody();
      EXPECT_TRUE(sameTarget(body.getPositionTarget(), qelPhysics::PositionTarget()));
      EXPECT_TRUE(sameTarget(body.getRotationTarget(), qelPhysics::RotationTarget()));
      EXPECT_TRUE(body.getContactHistory().empty());
      // Clearing what is not there makes nothing either.
      plain->setCameraWindow(nullptr);
      plain->setAttachedToPath(nullptr);
      plain->detachGui();
      plain->removeAllLinkPoints();
      plain->releaseMountChildren();
      plain->getBody().setPositionTargetOff();
      plain->getBody().setRotationTargetOff();
      plain->getBody().clearContactHistory();
      // A tick is part of the pass because ordinary stepping must not create the parts either.
      scene->stepFixedTick();
   }
   EXPECT_FALSE(plain->hasExtras());
   EXPECT_FALSE(plain->getBody().hasExtras());

   // The inverse rotation is the transpose, at every angle.
   plain->setRotation(33.3f);
   // A 2x2 transpose swaps elements 1 and 2 and leaves the diagonal alone. The exact comparison
   // means the inverse has to hold the very same numbers, not a close approximation.
   const RotationMatrix2 inverse = plain->getBody().getInverseRotationMatrix();
   const RotationMatrix2& rotation = plain->getBody().getRotationMatrix();
   EXPECT_EQ(inverse.m[0], rotation.m[0]);
   EXPECT_EQ(inverse.m[1], rotation.m[2]);
   EXPECT_EQ(inverse.m[2], rotation.m[1]);
   EXPECT_EQ(inverse.m[3], rotation.m[3]);

   // A missing link point is reported the same with or without the part.
   GameFolder::lines().clear();
   plain->removeLinkPoint(7);
   // The message names removeMountNode although the call is removeLinkPoint, so a search for the
   // method's own name would miss it.
   EXPECT_TRUE(game.saw("qelSceneObject::removeMountNode() - Couldn't find mount-ID (7)"));
   EXPECT_FALSE(plain->hasExtras());
}

TEST_F(ExtrasTest, SetAndGetRoundTrips)
{
   // Ids start at 1. Adding an offset that is already there returns its existing id, and only a
   // new offset gets the next one.
   EXPECT_EQ(plain->addLinkPoint(Point2F(0.5f, -0.5f)), 1);
   EXPECT_TRUE(plain->hasExtras());
   EXPECT_EQ(plain->addLinkPoint(Point2F(0.5f, -0.5f)), 1);   // the same offset: one more reference
   EXPECT_EQ(plain->addLinkPoint(Point2F(-1.0f, 1.0f)), 2);
   // Changing a point keeps its id and its place in the list. An unknown id returns false and adds
   // no point, which the two-point text below confirms.
   EXPECT_TRUE(plain->setLinkPoint(2, Point2F(-0.25f, 1.0f)));
   EXPECT_FALSE(plain->setLinkPoint(9, Point2F(0.0f, 0.0f)));
   EXPECT_EQ(result("return Plain.LinkPoints;"), "0.500 -0.500 -0.250 1.000");
   // Placed at the body: position (1, 2) plus the offset times the half size (2, 2).
   EXPECT_EQ(plain->findLinkPoint(2)->worldPosition, Point2F(0.5f, 4.0f));
   // Point 1 was added twice, so the first removal only drops a reference and both points remain;
   // the second one takes it out of the list.
   plain->removeLinkPoint(1);
   EXPECT_EQ(plain->getLinkPoints().size(), 2u);
   plain->removeLinkPoint(1);
   EXPECT_EQ(plain->getLinkPoints().size(), 1u);
   // Assigning the field replaces the list, so the point with id 2 that was still there is gone
   // afterwards.
   eval("Plain.LinkPoints = \"1 1 0 -1\";");
   EXPECT_EQ(result("return Plain.LinkPoints;"), "1.000 1.000 0.000 -1.000");
   plain->removeAllLinkPoints();
   EXPECT_EQ(result("return Plain.LinkPoints;"), "");

   eval("new SimObject(Route);");
   plain->setAttachedToPath(Sim::findObject("Route"));
   EXPECT_EQ(result("return Plain.getAttachedToPath() == Route.getId();"), "1");
   plain->setAttachedToPath(nullptr);
   EXPECT_EQ(plain->getAttachedToPath(), nullptr);

   qelPhysics& body = plain->getBody();
   // The angle is stored wrapped into one turn: -30 + 360 = 330.
   body.setRotationTarget(-30.0f, true, false, true, 2.0f);
   EXPECT_TRUE(body.hasExtras());
   EXPECT_TRUE(body.getRotationTarget().active);
   EXPECT_EQ(body.getRotationTarget().target, 330.0f);
   // Both targets belong to the body's optional part, so creating it for the rotation target must
   // leave the position target inactive.
   EXPECT_FALSE(body.getPositionTarget().active);
   // Turned off, a target keeps its settings.
   body.setRotationTargetOff();
   EXPECT_FALSE(body.getRotationTarget().active);
   EXPECT_EQ(body.getRotationTarget().margin, 2.0f);
}

// Copies, clones, copy files and scene files carry the rarely used data
// when an object has it, and make none when it has not.
TEST_F(ExtrasTest, CopiesAndFilesWithAndWithoutTheExtras)
{
   // Rich gets a link point and both targets while Plain has none, so each way of copying below is
   // tried with and without optional data.
   eval("new qelSceneObject(Rich) { scenegraph = Scene; Position = \"-5 5\"; Size = \"2 6\"; };");
   qelSceneObject* rich = object("Rich");
   rich->addLinkPoint(Point2F(0.25f, 0.75f));
   rich->getBody().setPositionTarget(Point2F(40.0f, 50.0f), false, true, true, 3.0f);
   // The flags and margin differ from those of the position target, so a copy that mixed up the
   // two would be noticed.
   rich->getBody().setRotationTarget(90.0f, true, true, false, 1.5f);

   qelSceneObject* plainClone = plain->clone(false);
   ASSERT_NE(plainClone, nullptr);
   EXPECT_FALSE(plainClone->hasExtras());
   EXPECT_FALSE(plainClone->getBody().hasExtras());

   // A clone goes through the object's record (targets, no link points);
   // a field copy takes the link points.
   qelSceneObject* richClone = rich->clone(false);
   ASSERT_NE(richClone, nullptr);
   EXPECT_TRUE(richClone->getLinkPoints().empty());
   eval("new qelSceneObject(Copied); new qelSceneObject(PlainCopy);");
   rich->copyTo(object("Copied"));
   ASSERT_EQ(object("Copied")->getLinkPoints().size(), 1u);
   EXPECT_EQ(object("Copied")->getLinkPoints()[0].localOffset, Point2F(0.25f, 0.75f));
   plain->copyTo(object("PlainCopy"));
   EXPECT_FALSE(object("PlainCopy")->hasExtras());
   EXPECT_TRUE(sameTarget(richClone->getBody().getPositionTarget(), rich->getBody().getPositionTarget()));
   EXPECT_TRUE(sameTarget(richClone->getBody().getRotationTarget(), rich->getBody().getRotationTarget()));

   ASSERT_TRUE(plain->saveCopy(game.path("plain.copy").c_str()));
   ASSERT_TRUE(rich->saveCopy(game.path("rich.copy").c_str()));
   eval("new qelSceneObject(A) { scenegraph = Scene; }; new qelSceneObject(B) { scenegraph = Scene; };");
   ASSERT_TRUE(object("A")->loadCopy(game.path("plain.copy").c_str()));
   EXPECT_FALSE(object("A")->getBody().hasExtras());
   // Shows that the file's data did arrive, so the missing optional part is not just the result of
   // nothing having been read.
   EXPECT_EQ(object("A")->getPosition(), Point2F(1.0f, 2.0f));
   ASSERT_TRUE(object("B")->loadCopy(game.path("rich.copy").c_str()));
   EXPECT_TRUE(sameTarget(object("B")->getBody().getPositionTarget(), rich->getBody().getPositionTarget()));
   EXPECT_TRUE(sameTarget(object("B")->getBody().getRotationTarget(), rich->getBody().getRotationTarget()));

   // A scene file read into another scene writes the same bytes, mount,
   // link points and targets included.
   ASSERT_NE(object("A")->mountAtOffset(rich, Point2F(-0.5f, 0.5f), 2.0f, false, true, true, true), -1);
   // The scene is saved, loaded into a second scene and saved again. Comparing the two files
   // covers whatever they hold, including values no getter here reads.
   ASSERT_TRUE(scene->saveScene(game.path("one.scn").c_str()));
   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   ASSERT_TRUE(other->loadScene(game.path("one.scn").c_str()));
   ASSERT_TRUE(other->saveScene(game.path("two.scn").c_str()));
   EXPECT_EQ(game.read("one.scn"), game.read("two.scn"));
   Vector<qelSceneObject*> loaded;
   other->collectSceneObjects(loaded);
   // Equal files alone would also result if both saves left the same thing out, so the loaded
   // objects are counted too. Each bool adds 0 or 1; the one mounted object is A.
   U32 mounted = 0, withTargets = 0;
   for (qelSceneObject* o : loaded)
   {
      mounted += o->isMounted();
      withTargets += o->getBody().getRotationTarget().active;
   }
   EXPECT_EQ(mounted, 1u);
   EXPECT_EQ(withTargets, 3u);   // Rich, its clone and B
}

TEST_F(ExtrasTest, MountDismountAndDeletion)
{
   eval("new qelSceneObject(Parent) { scenegraph = Scene; Position = \"10 10\"; Size = \"4 4\"; };"
        "new qelSceneObject(Child) { scenegraph = Scene; };"
        "new qelSceneObject(Owned) { scenegraph = Scene; };");
   qelSceneObject* parent = object("Parent");
   qelSceneObject* child = object("Child");
   // The offset is in half sizes of the parent: x is 10 + 1 * 2 = 12 and y stays 10. The child is
   // placed during the call, before any tick.
   const S32 id = child->mountAtOffset(parent, Point2F(1.0f, 0.0f), 0.0f, true, true, false, true);
   ASSERT_NE(id, -1);
   EXPECT_EQ(child->getMountLinkId(), id);
   EXPECT_EQ(child->getPosition(), Point2F(12.0f, 10.0f));
   ASSERT_EQ(parent->getMountChildren().size(), 1u);
   EXPECT_EQ(parent->getMountChildren()[0].object, child);
   EXPECT_EQ(parent->getMountChildren()[0].count, 1);
   // Differs from Child's mount in one flag, the third of the four, which is true here and false
   // there. It decides what happens when Parent is deleted: Owned goes with it, Child is let go.
   ASSERT_NE(object("Owned")->mountAtOffset(parent, Point2F(1.0f, 0.0f), 0.0f, true, true, true, true), -1);
   EXPECT_EQ(parent->getLinkPoints().size(), 1u);   // both children share the point

   parent->setPosition(Point2F(20.0f, 10.0f));
   // The child follows during the tick: 20 + 1 * 2 = 22.
   scene->stepFixedTick();
   EXPECT_EQ(child->getPosition(), Point2F(22.0f, 10.0f));
   EXPECT_TRUE(child->dismount());
   EXPECT_FALSE(child->isMounted());
   // Dismounting brings the count to 0 but leaves the entry in the parent's list, so code that
   // walks the list has to look at the count.
   EXPECT_EQ(parent->getMountChildren()[0].count, 0);
   // With no mount left, a second dismount reports false.
   EXPECT_FALSE(child->dismount());
   // Mounted again so that Parent has both a free and an owned child when it is deleted.
   ASSERT_NE(child->mountAtOffset(parent, Point2F(0.0f, 1.0f), 0.0f, true, true, false, true), -1);

   // Deleting the parent lets the free child go and takes the owned one along.
   const SimObjectId ownedId = object("Owned")->getId();
   eval("Parent.delete();");
   scene->stepFixedTick();
   EXPECT_FALSE(child->isMounted());
   EXPECT_EQ(Sim::findObjectById(ownedId), nullptr);
   // An object holding link points, a target and a path is deleted cleanly.
   child->addLinkPoint(Point2F(0.0f, 0.0f));
   child->getBody().setPositionTarget(Point2F(1.0f, 1.0f), true, false, false, 0.5f);
   eval("new SimObject(Route);");
   child->setAttachedToPath(Sim::findObject("Route"));
   eval("Child.delete();");
   scene->stepFixedTick();
   EXPECT_EQ(object("Child"), nullptr);
   // Route goes after the object that was attached to it, so its deletion must not reach back to
   // Child.
   eval("Route.delete();");
}
