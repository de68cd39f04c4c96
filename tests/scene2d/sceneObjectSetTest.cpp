// sceneObjectSetTest.cpp -- scene object sets moved, sized, turned and flipped as one; groups and how they share a scene.
#include "console/simTestFixture.h"
#include "core/memStream.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelSceneObjectGroup.h"

namespace
{
   // Drives a scene named Scene through script and then checks from C++ what the calls left
   // behind: positions, sizes, flags, membership and printed messages. Each test builds its
   // objects with eval, finds them again by name and compares them. A plain set may hold an object
   // that is also held elsewhere, while an object has one group at a time, and that group carries
   // it from scene to scene. Steps inside a test build on one another, so the expected numbers of
   // a later check depend on the calls before it.
   class SetTest : public SimTest
   {
   protected:
      // The base fixture comes first because eval needs the console it prepares. A failed
      // assertion here is fatal, so gtest skips the test body and no test runs with a null scene.
      void SetUp() override
      {
         SimTest::SetUp();
         eval("new qelSceneGraph(Scene);");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(scene, nullptr);
      }
      // Gives null when the name is unknown or belongs to another type. The tests use the result
      // at once, so a misspelt name ends in a null access and not in a failed check.
      static qelSceneObject* object(const char* name) { return dynamic_cast<qelSceneObject*>(Sim::findObject(name)); }
      static qelSceneObjectGroup* group(const char* name)
      {
         return dynamic_cast<qelSceneObjectGroup*>(Sim::findObject(name));
      }
      static std::string result(const char* script) { return Con::evaluate(script, false, nullptr); }
      // Compares with a small tolerance because turned positions come out of floating-point sines
      // and cosines.
      static void expectPoint(const Point2F& actual, F32 x, F32 y)
      {
         EXPECT_NEAR(actual.x, x, 1e-4f);
         EXPECT_NEAR(actual.y, y, 1e-4f);
      }

      qelSceneGraph* scene = nullptr;
   };
}

TEST_F(SetTest, SetMovesAndSizesItsObjectsAsOne)
{
   eval("new qelSceneObject(A) { scenegraph = Scene; Position = \"10 10\"; Size = \"4 2\"; };"
        "new qelSceneObjectSet(Pair); Pair.add(A);");
   // With a single member the set's box is the object's own, so position and size read back
   // unchanged.
   EXPECT_EQ(result("return Pair.getPosition() SPC Pair.getSize();"), "10.000000 10.000000 4.000000 2.000000");
   eval("Pair.setPositionX(0);");
   expectPoint(object("A")->getPosition(), 0.0f, 10.0f);
   // The left edge is 0 - 4 / 2 = -2, which shows that the clip rectangle follows the set's move
   // without a tick in between.
   EXPECT_FLOAT_EQ(object("A")->getWorldClipRect().point.x, -2.0f);   // re-binned at once

   eval("Pair.setWidth(8);");
   // Only the width is scaled, from 4 to 8; the height stays 2.
   expectPoint(object("A")->getSize(), 8.0f, 2.0f);
   // Turned by 90 degrees, the object's height spans the set's width.
   eval("A.setSize(4, 2); A.setRotation(90); Pair.setWidth(4);");
   // Turned, the 4 x 2 object covers 2 across. Going to a set width of 4 is a factor of 2, and it
   // lands on the object's own height: 2 becomes 4 while its width stays 4.
   expectPoint(object("A")->getSize(), 4.0f, 4.0f);

   // Members that moved on their own are measured where they are now.
   eval("A.setRotation(0); A.setPosition(100, 0); Pair.setPositionY(5);");
   // The x of 100 survives only if the set measures its members again; a remembered box would
   // still have its centre at x = 0.
   expectPoint(object("A")->getPosition(), 100.0f, 5.0f);

   // Two objects: each keeps its place relative to the others.
   eval("new qelSceneObject(B) { Position = \"-10 0\"; Size = \"2 2\"; }; A.setSize(2, 2); A.setPosition(10, 0);"
        "Pair.add(B); Pair.setWidth(44);");
   // Objects 2 wide at 10 and -10 span -11 to 11, so the set is 22 wide. A width of 44 doubles the
   // distances from the centre at 0 as well as the widths, but not the heights.
   expectPoint(object("A")->getPosition(), 20.0f, 0.0f);
   expectPoint(object("B")->getPosition(), -20.0f, 0.0f);
   expectPoint(object("A")->getSize(), 4.0f, 2.0f);
}

TEST_F(SetTest, SetTurnsAndFlipsAboutItsCentre)
{
   eval("new qelSceneObject(L) { Position = \"-1 0\"; Size = \"1 1\"; Rotation = 10; };"
        "new qelSceneObject(R) { Position = \"1 0\"; Size = \"1 1\"; Rotation = 10; };"
        "new qelSceneObjectSet(Pair); Pair.add(L); Pair.add(R); Pair.setRotation(90);");
   // The centre lies at the origin, and a positive quarter turn takes (x, y) to (-y, x): (1, 0)
   // goes to (0, 1).
   expectPoint(object("R")->getPosition(), 0.0f, 1.0f);
   expectPoint(object("L")->getPosition(), 0.0f, -1.0f);
   // The turn is added to the object's own angle: 10 + 90 = 100.
   EXPECT_NEAR(object("R")->getRotation(), 100.0f, 1e-4f);
   EXPECT_EQ(result("return Pair.getRotation();"), "90");
   // Turning to the same angle again changes nothing; an add resets the set's angle.
   eval("Pair.setRotation(90);");
   // The set turns by the difference from its current angle, here 0. Applying 90 degrees afresh
   // would have put R at (-1, 0).
   expectPoint(object("R")->getPosition(), 0.0f, 1.0f);

   eval("R.setPosition(3, 0); L.setPosition(-1, 0); Pair.setFlipX(1);");
   // The centre is now at x = 1, and mirroring gives 2 * 1 - x: 3 becomes -1 and -1 becomes 3.
   expectPoint(object("R")->getPosition(), -1.0f, 0.0f);
   expectPoint(object("L")->getPosition(), 3.0f, 0.0f);
   EXPECT_TRUE(object("R")->getFlipX());
   EXPECT_EQ(result("return Pair.getFlipX() SPC Pair.getFlipY();"), "1 0");
   // Unlike the angle, a flip is a toggle: asking for it again mirrors the objects back and clears
   // the flag on both the objects and the set.
   eval("Pair.setFlipX(1);");
   expectPoint(object("R")->getPosition(), 3.0f, 0.0f);
   EXPECT_FALSE(object("R")->getFlipX());
   EXPECT_EQ(result("return Pair.getFlipX();"), "0");
}

TEST_F(SetTest, LayersAndGroupsAreSharedOrZero)
{
   eval("new qelSceneObject(A) { Layer = 3; }; new qelSceneObject(B) { Layer = 5; GraphGroup = 2; };"
        "new qelSceneObjectSet(Inner); Inner.add(B); new qelSceneObjectSet(Outer); Outer.add(A); Outer.add(Inner);");
   // Outer sees layers 3 and 5, directly and through Inner, and reports 0 because they differ.
   // Inner has one object and reports that object's values.
   EXPECT_EQ(result("return Outer.getLayer() SPC Inner.getLayer() SPC Inner.getGraphGroup();"), "0 5 2");
   eval("Outer.setLayer(0);");   // equal to what the set last read, but the members differ
   EXPECT_EQ(object("A")->getLayer(), 0);
   EXPECT_EQ(object("B")->getLayer(), 0);
   eval("Outer.setGraphGroup(40);");
   // The refusal comes from the object itself, so B keeps its group 2.
   EXPECT_EQ(object("B")->getGraphGroup(), 2);
   EXPECT_TRUE(capture.saw("qelSceneObject::setGroup() - Invalid Group '40' (0-31)."));
   // An empty set has nothing to share and also reads 0.
   EXPECT_EQ(result("return new qelSceneObjectSet().getLayer();"), "0");
}

TEST_F(SetTest, NoSetOrGroupContainsItself)
{
   // The order matters. After the accepted adds S1 holds S2, S2 holds G1 and G1 holds G2, so the
   // last call would close a loop through two sets and two groups.
   eval("new qelSceneObjectSet(S1); new qelSceneObjectSet(S2); S1.add(S2); S2.add(S1); S1.add(S1);"
        "new qelSceneObjectGroup(G1); new qelSceneObjectGroup(G2); G1.add(G2); G2.add(G1); G1.add(G1);"
        "S2.add(G1); G2.add(S1);");
   EXPECT_FALSE(static_cast<SimSet*>(Sim::findObject("S2"))->isMember(Sim::findObject("S1")));
   EXPECT_FALSE(static_cast<SimSet*>(Sim::findObject("S1"))->isMember(Sim::findObject("S1")));
   EXPECT_FALSE(group("G2")->isMember(group("G1")));
   EXPECT_FALSE(group("G2")->isMember(Sim::findObject("S1")));
   // The id in both messages is that of the object being added, which is G1 each time.
   EXPECT_TRUE(capture.saw("qelSceneObjectGroup::addObject - (" + std::to_string(group("G1")->getId()) +
                           ") can't add parent!"));
   EXPECT_TRUE(capture.saw("qelSceneObjectGroup::addObject - (" + std::to_string(group("G1")->getId()) +
                           ") can't add self!"));
   // The sets still collect and measure.
   EXPECT_EQ(result("return S1.getSize();"), "0.000000 0.000000");
}

TEST_F(SetTest, GroupMembershipIsExclusive)
{
   eval("new qelSceneObject(A); new qelSceneObjectGroup(G1); new qelSceneObjectGroup(G2);"
        "new qelSceneObjectSet(Plain); G1.add(A); Plain.add(A); G2.add(A); G1.remove(A);");
   // G2.add takes A out of G1, so the later G1.remove finds no member and must leave A's link to
   // G2 alone.
   EXPECT_EQ(object("A")->getSceneObjectGroup(), group("G2"));
   EXPECT_FALSE(group("G1")->isMember(object("A")));
   EXPECT_TRUE(group("G2")->isMember(object("A")));
   // A plain set does not take part in the exclusive ownership and keeps A throughout.
   EXPECT_TRUE(static_cast<SimSet*>(Sim::findObject("Plain"))->isMember(object("A")));
   eval("G2.delete();");
   // A outlives its group, so the link has to be cleared or it would dangle.
   EXPECT_EQ(object("A")->getSceneObjectGroup(), nullptr);
   eval("G1.add(A); A.delete();");
   EXPECT_TRUE(group("G1")->empty());
}

// A group in a scene holds its members' place in the scene's set.
TEST_F(SetTest, GroupsBringTheirMembersIntoTheirScene)
{
   eval("new qelSceneGraph(Other);"
        "new qelSceneObject(A); new qelSceneObject(B) { scenegraph = Other; };"
        "new qelSceneObjectGroup(Inner); Inner.add(B);"
        "new qelSceneObjectGroup(Fleet); Fleet.add(A); Fleet.add(Inner); Scene.add(Fleet);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   qelSceneObjectGroup* fleet = group("Fleet");
   EXPECT_EQ(object("A")->getSceneGraph(), scene);
   EXPECT_EQ(object("B")->getSceneGraph(), scene);
   EXPECT_EQ(fleet->getSceneGraph(), scene);
   EXPECT_EQ(group("Inner")->getSceneGraph(), scene);
   // Only the outermost group is a direct member of the scene; A and B belong to it through Fleet,
   // and B has left Other.
   EXPECT_TRUE(scene->isMember(fleet));
   EXPECT_FALSE(scene->isMember(object("A")));
   EXPECT_FALSE(other->isMember(object("B")));

   // An object joining a group that is in its scene stays in the scene.
   eval("new qelSceneObject(C) { scenegraph = Scene; }; Inner.add(C);");
   EXPECT_EQ(object("C")->getSceneGraph(), scene);
   EXPECT_FALSE(scene->isMember(object("C")));

   // Leaving the scene leaves the group; leaving the group keeps the scene.
   eval("Scene.removeFromScene(C); Inner.remove(B);");
   EXPECT_EQ(object("C")->getSceneObjectGroup(), nullptr);
   EXPECT_EQ(object("B")->getSceneGraph(), scene);
   // Once out of Inner, B no longer reaches the scene through a group, so it becomes a direct
   // member.
   EXPECT_TRUE(scene->isMember(object("B")));

   // The whole group moves to another scene and keeps its members.
   eval("Other.add(Fleet);");
   // The members follow their group although the script names only Fleet.
   EXPECT_EQ(object("A")->getSceneGraph(), other);
   EXPECT_FALSE(scene->isMember(fleet));
   EXPECT_TRUE(other->isMember(fleet));
   EXPECT_TRUE(fleet->isMember(object("A")));

   // Out of every scene, the members stay grouped.
   other->removeGroup(fleet);
   EXPECT_EQ(object("A")->getSceneGraph(), nullptr);
   EXPECT_EQ(fleet->getSceneGraph(), nullptr);
   EXPECT_TRUE(fleet->isMember(object("A")));
   EXPECT_TRUE(fleet->isMember(group("Inner")));
   // A second removal changes nothing and only prints the message.
   other->removeGroup(fleet);
   EXPECT_TRUE(capture.saw("qelSceneGraph::removeGroup() - Group '" + std::to_string(fleet->getId()) +
                           "' is not in a SceneGraph!."));

   // A deleted group leaves its members in the scene as direct members.
   eval("Scene.add(Fleet); Fleet.delete();");
   // A group's deletion differs from removeGroup: the objects keep their scene.
   EXPECT_EQ(object("A")->getSceneGraph(), scene);
   EXPECT_TRUE(scene->isMember(object("A")));
   EXPECT_EQ(object("A")->getSceneObjectGroup(), nullptr);
}

TEST_F(SetTest, WritingAGroupNumbersItsObjects)
{
   eval("new qelSceneObject(A); new qelSceneObject(B) { mountID = 7; }; new qelSceneObject(C);"
        "new qelSceneObjectGroup(Inner); Inner.add(C);"
        "new qelSceneObjectGroup(G); G.add(A); G.add(B); G.add(Inner);");
   std::vector<char> text(8192, 0);
   // The stream gets one byte less than the zeroed buffer, so the text always ends in a zero and
   // can be read as a C string.
   MemStream stream(U32(text.size() - 1), text.data());
   group("G")->write(stream, 0);
   EXPECT_NE(std::string(text.data()).find("new qelSceneObjectGroup(G)"), std::string::npos);
   // Writing sets the numbers as a side effect. B keeps its 7 but still takes up the second place,
   // so C, inside the nested group, gets 3 and not 2.
   EXPECT_EQ(result("return A.mountID SPC B.mountID SPC C.mountID;"), "1 7 3");
}
