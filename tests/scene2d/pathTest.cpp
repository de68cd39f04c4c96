// pathTest.cpp -- paths: node lengths and bounds, objects moved node to node with loops and turns, guarded indices, script-text round trips.
#include "../support/gameFolder.h"
#include "core/stringTable.h"
#include "scene2d/paths/qelPath.h"
#include "scene2d/qelSceneGraph.h"

#include <cmath>
#include <string>

namespace
{
   class PathTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         eval("new qelSceneGraph(Scene);"
              "$log = \"\";"
              "function Track::onReachNode(%this, %obj, %node, %end) { $log = $log @ %obj.getName() @ \":\" @ %node @ "
              "(%end ? \"E\" : \"\") @ \" \"; }"
              "function Track::onPathFinished(%this, %obj, %node) { $log = $log @ %obj.getName() @ \":done\" @ %node @ \" \"; }"
              "new qelPath(Track) { scenegraph = Scene; };"
              "new qelSceneObject(Mover) { scenegraph = Scene; };");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         path = dynamic_cast<qelPath*>(Sim::findObject("Track"));
         ASSERT_NE(path, nullptr);
      }
      static void eval(const char* text) { Con::evaluate(text, false, "test.cs"); }
      static std::string result(const char* text) { return Con::evaluate(text, false, "test.cs"); }
      static qelSceneObject* object(const char* name) { return dynamic_cast<qelSceneObject*>(Sim::findObject(name)); }
      void ticks(U32 n)
      {
         for (U32 i = 0; i < n; i++)
            scene->stepFixedTick();
      }
      static std::string log() { return Con::getVariable("$log"); }

      GameFolder game;
      qelSceneGraph* scene = nullptr;
      qelPath* path = nullptr;
   };

   bool finite(const Point2F& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}

TEST_F(PathTest, NodesKeepLengthsAndBounds)
{
   EXPECT_EQ(path->addNode(Point2F(5.0f, 6.0f), 0.0f, 10.0f), 1);
   EXPECT_EQ(path->getSize(), Point2F(10.0f, 10.0f));
   EXPECT_EQ(path->getPosition(), Point2F(5.0f, 6.0f));
   path->removeNode(0);
   // A square with straight Bezier handles (weight 0): every curve is its chord.
   for (const Point2F& p : { Point2F(0, 0), Point2F(10, 0), Point2F(10, 10), Point2F(0, 10) })
      path->addNode(p, 0.0f, 0.0f);
   EXPECT_EQ(path->getPosition(), Point2F(5.0f, 5.0f));
   EXPECT_NEAR(path->getNodeRecord(3).bezierLength, 10.0f, 0.05f);   // the seam back to node 0
   EXPECT_GT(path->getNodeRecord(0).catmullLength, 10.0f);            // the spline bulges outward

   // Inserting before node 1 and removing it again gives the same lengths back.
   const F32 before = path->getNodeRecord(0).catmullLength;
   EXPECT_EQ(path->addNode(Point2F(5.0f, -5.0f), 0.0f, 0.0f, 1), 5);
   EXPECT_EQ(path->getNodeRecord(1).position, Point2F(5.0f, -5.0f));
   EXPECT_EQ(path->removeNode(1), 4);
   EXPECT_NEAR(path->getNodeRecord(0).catmullLength, before, 1e-4f);

   // Twice the size doubles every node's offset and every length.
   path->setSize(Point2F(20.0f, 20.0f));
   EXPECT_EQ(path->getNodeRecord(2).position, Point2F(15.0f, 15.0f));
   EXPECT_NEAR(path->getNodeRecord(0).catmullLength, 2.0f * before, 1e-3f);
   path->setPosition(Point2F(0.0f, 0.0f));
   EXPECT_EQ(path->getNodeRecord(0).position, Point2F(-10.0f, -10.0f));

   EXPECT_EQ(result("return Track.getNode(99);"), result("return Track.getNode(0);"));
}

// Three Bezier nodes: at node 0 the seam segment's handle and the first
// segment's handle lie on opposite sides, so the curve passes straight through.
TEST_F(PathTest, BezierCurvesAreSmoothAcrossTheSeam)
{
   path->setPathType(qelPath::Bezier);
   path->addNode(Point2F(0, 0), 0.0f, 5.0f);
   path->addNode(Point2F(20, 0), 0.0f, 5.0f);
   path->addNode(Point2F(10, 20), 0.0f, 5.0f);
   F32 fromSign, toSign;
   path->forwardSigns(2, fromSign, toSign);
   EXPECT_EQ(fromSign, 1.0f);
   EXPECT_EQ(toSign, -1.0f);
   path->forwardSigns(0, fromSign, toSign);
   const Point2F intoSeam = path->bezierPoint(2, 0, 1.0f, -1.0f, 1.0f) - path->bezierPoint(2, 0, 1.0f, -1.0f, 0.999f);
   const Point2F outOfSeam = path->bezierPoint(0, 1, fromSign, toSign, 0.001f) - path->bezierPoint(0, 1, fromSign, toSign, 0.0f);
   const F32 cross = intoSeam.x * outOfSeam.y - intoSeam.y * outOfSeam.x;
   EXPECT_NEAR(cross / (intoSeam.len() * outOfSeam.len()), 0.0f, 0.01f);
   EXPECT_GT(intoSeam.x * outOfSeam.x + intoSeam.y * outOfSeam.y, 0.0f);
}

TEST_F(PathTest, ObjectsRunNodeToNodeLoopAndFinish)
{
   eval("Track.addNode(\"0 0\"); Track.addNode(\"10 0\"); Track.addNode(\"10 10\");"
        "Track.attachObject(Mover, 100, 1, 0, 0, \"WRAP\", 2);");
   qelSceneObject* mover = object("Mover");
   ASSERT_EQ(mover->getAttachedToPath(), path);
   EXPECT_EQ(mover->getPosition(), Point2F(0.0f, 0.0f));
   // 3.2 units a tick: the start node (also the end node) counts the first loop at once.
   ticks(1);
   EXPECT_EQ(log(), "Mover:0E ");
   ticks(30);
   EXPECT_EQ(log(), "Mover:0E Mover:1 Mover:2 Mover:done0 ");
   EXPECT_TRUE(path->getFinished());
   EXPECT_EQ(mover->getBody().getLinearVelocity(), Point2F(0.0f, 0.0f));
   // Finished objects stay put; a setter restarts them.
   eval("Track.setSpeed(Mover, 50);");
   EXPECT_EQ(mover->getPosition(), Point2F(0.0f, 0.0f));
   EXPECT_EQ(result("return Track.getSpeed(Mover);"), "50");
   eval("Track.detachObject(Mover);");
   EXPECT_EQ(mover->getAttachedToPath(), nullptr);
   EXPECT_EQ(result("return Track.getLoops(Mover);"), "-1");
}

TEST_F(PathTest, ReverseTurnsAtTheEndAndSwapsStartAndEnd)
{
   eval("Track.addNode(\"0 0\"); Track.addNode(\"10 0\"); Track.addNode(\"20 0\");"
        "Track.attachObject(Mover, 200, 1, 0, -1, \"REVERSE\", 0, true);");
   ticks(12);
   EXPECT_EQ(log().substr(0, 25), "Mover:0 Mover:1 Mover:2E ");
   // The end node -1 moved into the start node; the walk back still stays on the path.
   EXPECT_EQ(result("return Track.getStartNode(Mover);"), "-1");
   EXPECT_EQ(result("return Track.getEndNode(Mover);"), "0");
   EXPECT_EQ(result("return Track.getMoveForward(Mover);"), "0");
   EXPECT_NE(log().find("Mover:1 Mover:0E Mover:1 Mover:2E"), std::string::npos) << log();
   // A restart from the -1 start node goes to the last node.
   eval("Track.setFollowMode(Mover, RESTART);");
   EXPECT_EQ(object("Mover")->getPosition(), Point2F(20.0f, 0.0f));
}

// Indices a record may hold that are not on the path, and segments of no length.
TEST_F(PathTest, BadIndicesAndEmptySegmentsStayOnThePath)
{
   eval("Track.addNode(\"0 0\"); Track.addNode(\"10 0\"); Track.addNode(\"10 0\");");
   eval("Track.attachObject(Mover, 100, 1, 7, 9);");
   EXPECT_EQ(result("return Track.getStartNode(Mover);"), "0");
   EXPECT_EQ(result("return Track.getEndNode(Mover);"), "-1");
   EXPECT_TRUE(game.saw("qelPath::attachObject - Start node 7 is not on the path (3 nodes); using node 0."));

   for (S32 type : { qelPath::Linear, qelPath::Bezier, qelPath::Catmull, qelPath::Custom })
   {
      SCOPED_TRACE(type);
      path->setPathType(type);
      eval("Track.setSpeed(Mover, 100);");
      ticks(20);
      EXPECT_TRUE(finite(object("Mover")->getPosition()));
      EXPECT_TRUE(std::isfinite(object("Mover")->getRotation()));
   }
   // Removing the node the object travels to: the destination is the new last node.
   path->setPathType(qelPath::Linear);
   eval("Track.setSpeed(Mover, 1);");
   ticks(2);
   EXPECT_EQ(path->removeNode(2), 2);
   ticks(3);
   EXPECT_TRUE(finite(object("Mover")->getPosition()));
   EXPECT_EQ(result("return Track.getEndNode(Mover);"), "1");

   // Removing every node detaches everything, with a message; ticks then do nothing.
   path->removeNode(0);
   path->removeNode(0);
   EXPECT_TRUE(game.saw("qelPath has no nodes. Detaching all objects."));
   EXPECT_EQ(object("Mover")->getAttachedToPath(), nullptr);
   // A path with objects but no nodes yet leaves them where they are.
   eval("Track.attachObject(Mover, 100, 1, 3, 4);");
   object("Mover")->setPosition(Point2F(1.0f, 2.0f));
   ticks(3);
   EXPECT_EQ(object("Mover")->getPosition(), Point2F(1.0f, 2.0f));
   eval("Track.addNode(\"5 5\");");
   ticks(3);
   EXPECT_TRUE(finite(object("Mover")->getPosition()));
   EXPECT_EQ(result("return Track.getNode(0);"), "5.000000 5.000000 0.000000 10.000000");
   eval("Track.attachObject(Track, 1); Track.attachObject(Nothing, 1); Track.detachObject(Nothing);");
   EXPECT_TRUE(game.saw("Invalid qelSceneObject passed to Path::attachObject."));
   EXPECT_TRUE(game.saw("Invalid object passed to qelPath::detachObject."));
}

// Callbacks may detach, delete or clear in the middle of the path's pass.
TEST_F(PathTest, CallbacksMayDetachDeleteOrClear)
{
   const char* reactions[] = {
      "Track.detachObject(%obj); Track.detachObject(Other);",
      "%obj.delete(); Other.delete();",
      "Track.clear();",
      "Track.removeNode(0); Track.removeNode(0);",
   };
   for (const char* reaction : reactions)
   {
      SCOPED_TRACE(reaction);
      eval("Track.clear(); Track.addNode(\"0 0\"); Track.addNode(\"10 0\");"
           "if (!isObject(Mover)) new qelSceneObject(Mover) { scenegraph = Scene; };"
           "if (!isObject(Other)) new qelSceneObject(Other) { scenegraph = Scene; };"
           "Track.attachObject(Mover, 100); Track.attachObject(Other, 100);");
      eval((std::string("function Track::onReachNode(%this, %obj, %node, %end) { ") + reaction + " }").c_str());
      ticks(3);
      EXPECT_EQ(path->getAttachedCount(), 0);
      ticks(1);
   }
}

TEST_F(PathTest, ScriptTextKeepsNodesAndAttachments)
{
   eval("Track.addNode(\"0 0\"); Track.addNode(\"10 0\", -1, 4, 90); Track.addNode(\"10 10\");"
        "new qelSceneObject(Other) { scenegraph = Scene; Position = \"50 50\"; };"
        "Track.setPathType(CATMULL);"
        "Track.attachObject(Mover, 20, 1, 1, 2, RESTART, 3);"
        "Track.attachObject(Other, 30, -1, 2, 0, REVERSE);"
        "Track.setRotationOffset(Other, 45);");
   ASSERT_TRUE(scene->save(game.path("paths.cs").c_str()));
   EXPECT_STREQ(path->getDataField(StringTable::insert("nodeCount"), nullptr), "");

   eval("Scene.delete();");
   eval(("exec(\"" + game.path("paths.cs") + "\");").c_str());
   scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
   ASSERT_NE(scene, nullptr);
   scene->performPostInit();
   qelPath* loaded = dynamic_cast<qelPath*>(Sim::findObject("Track"));
   ASSERT_NE(loaded, nullptr);
   EXPECT_EQ(loaded->getNodeCount(), 3);
   EXPECT_EQ(result("return Track.getNode(1);"), "10.000000 0.000000 90.000000 4.000000");
   EXPECT_EQ(result("return Track.getPathType();"), "CATMULL");
   ASSERT_EQ(loaded->getAttachedCount(), 2);
   EXPECT_EQ(object("Mover")->getAttachedToPath(), loaded);
   EXPECT_EQ(object("Mover")->getPosition(), Point2F(10.0f, 0.0f));   // placed on its start node
   EXPECT_EQ(result("return Track.getFollowMode(Mover) SPC Track.getLoops(Mover) SPC Track.getSpeed(Mover);"),
             "RESTART 3 20");
   EXPECT_EQ(result("return Track.getRotationOffset(Other) SPC Track.getMoveForward(Other) SPC Track.getEndNode(Other);"),
             "45 0 0");
   for (const char* name : { "nodeCount", "node0", "node2", "objectCount", "object0", "object1" })
      EXPECT_STREQ(loaded->getDataField(StringTable::insert(name), nullptr), "") << name;
}
