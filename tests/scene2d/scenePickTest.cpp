// scenePickTest.cpp -- picks by point, line, rectangle and radius in front-to-back order, and the draw-order commands.
#include "console/simTestFixture.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

#include <algorithm>

namespace
{
   // Fills one scene with small named boxes, picks among them or reorders them, and compares the
   // names in the resulting order. The scene keeps the results of its last pick and picked() reads
   // them, so it has to be called before the next pick. layerOrder() does not depend on picks: it
   // collects the scene's objects and sorts one layer by draw key. Layer 0 is the front and layer
   // 31 the back, and within a layer a higher key is drawn later, so picks list objects in the
   // reverse of drawing order.
   class ScenePickTest : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         eval("new qelSceneGraph(Scene);");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(scene, nullptr);
         // The scene's own tile map sits at the origin: out of the way of the picks.
         scene->removeFromScene(scene->getGlobalTileMap());
      }
      /// A 2 x 2 object (unless a size is given) in the scene.
      qelSceneObject* add(const char* name, F32 x, F32 y, S32 layer, const char* more = "")
      {
         // The extra text comes last in the block, so a field set there is assigned after the
         // defaults.
         std::string text = std::string("new qelSceneObject(") + name + ") { scenegraph = Scene; Position = \"" +
                            std::to_string(x) + " " + std::to_string(y) + "\"; Size = \"2 2\"; Layer = " +
                            std::to_string(layer) + "; " + more + " };";
         eval(text.c_str());
         return dynamic_cast<qelSceneObject*>(Sim::findObject(name));
      }
      /// The names of the last pick's results, in order.
      std::string picked() const
      {
         std::string names;
         // An unnamed object shows as "?", so an unexpected hit still makes the comparison fail.
         for (qelSceneObject* o : scene->getPickResults())
            names += std::string(names.empty() ? "" : " ") + (o->getName() ? o->getName() : "?");
         return names;
      }
      /// The names of the objects of a layer, back to front.
      std::string layerOrder(S32 layer) const
      {
         Vector<qelSceneObject*> all;
         scene->collectSceneObjects(all);
         std::vector<qelSceneObject*> in;
         for (qelSceneObject* o : all)
            if (o->getLayer() == layer && o->getName())
               in.push_back(o);
         // Collection order says nothing about drawing, so the key decides; the smallest is
         // furthest back.
         std::sort(in.begin(), in.end(),
                   [](qelSceneObject* a, qelSceneObject* b) { return a->getLayerOrderKey() < b->getLayerOrderKey(); });
         std::string names;
         for (qelSceneObject* o : in)
            names += std::string(names.empty() ? "" : " ") + o->getName();
         return names;
      }

      qelSceneGraph* scene = nullptr;
      // A mask with each of its 32 bits set, so no layer or group is filtered out.
      static constexpr U32 All = 0xFFFFFFFF;
   };
}

TEST_F(ScenePickTest, PointPicksFrontLayerFirstAndLaterObjectsFirstWithinALayer)
{
   add("Back", 0, 0, 5);
   add("Lower", 0.5f, 0, 1);
   add("Upper", -0.5f, 0, 1);   // added later: drawn over Lower
   add("Aside", 10, 0, 0);
   // At the origin Back covers -1 to 1, Lower -0.5 to 1.5 and Upper -1.5 to 0.5 in x. Aside is on
   // the front layer but starts at x = 9.
   EXPECT_EQ(scene->pickPointObjects(Point2F(0, 0), All, All, false, nullptr, false), 3u);
   EXPECT_EQ(picked(), "Upper Lower Back");

   // Masks, the excluded object and visibility filter the same point.
   scene->pickPointObjects(Point2F(0, 0), All, 1u << 5, false, nullptr, false);
   // The third argument is the layer mask: bit 5 lets through layer 5 alone.
   EXPECT_EQ(picked(), "Back");
   scene->pickPointObjects(Point2F(0, 0), All, All, false, dynamic_cast<qelSceneObject*>(Sim::findObject("Upper")),
                           false);
   EXPECT_EQ(picked(), "Lower Back");
   eval("Lower.setVisible(false);");
   scene->pickPointObjects(Point2F(0, 0), All, All, false, nullptr, false);
   EXPECT_EQ(picked(), "Upper Back");
   // The fourth argument lets hidden objects in, and Lower returns to its old place in the order.
   scene->pickPointObjects(Point2F(0, 0), All, All, true, nullptr, false);
   EXPECT_EQ(picked(), "Upper Lower Back");
   // Nothing at all: an empty result.
   EXPECT_EQ(scene->pickPointObjects(Point2F(50, 50), All, All, true, nullptr, false), 0u);
   // The results of the pick before must not linger after a miss.
   EXPECT_EQ(picked(), "");
}

TEST_F(ScenePickTest, PointPickWithAreaNeedsThePointStrictlyInsideTheBounds)
{
   add("Box", 0, 0, 0, "Rotation = 45;");   // bounds about +-1.414; the body itself is a diamond
   // The last argument switches to the bounds. The point (1.2, 1.2) is within 1.414 on both axes,
   // but the diamond ends where |x| + |y| reaches 1.414 and here the sum is 2.4.
   EXPECT_EQ(scene->pickPointObjects(Point2F(1.2f, 1.2f), All, All, false, nullptr, true), 1u);
   EXPECT_EQ(scene->pickPointObjects(Point2F(1.2f, 1.2f), All, All, false, nullptr, false), 0u);
   EXPECT_EQ(scene->pickPointObjects(Point2F(1.5f, 0), All, All, false, nullptr, true), 0u);
}

TEST_F(ScenePickTest, LinePickListsTheEarliestHitFirst)
{
   // The layers run against the distances: sorting by layer would give Far, Near, Middle, so the
   // check below can only pass when hits are ordered along the line.
   add("Near", 10, 0, 3);
   add("Far", 30, 0, 0);
   add("Middle", 20, 0, 7);
   EXPECT_EQ(scene->pickLineObjects(Point2F(0, 0), Point2F(40, 0), All, All, false, nullptr), 3u);
   EXPECT_EQ(picked(), "Near Middle Far");
   // Swapping the ends reverses the list, as distance counts from the first point.
   scene->pickLineObjects(Point2F(40, 0), Point2F(0, 0), All, All, false, nullptr);
   EXPECT_EQ(picked(), "Far Middle Near");
   // The boxes reach from -1 to 1 in y, so a line at 5 passes them by.
   EXPECT_EQ(scene->pickLineObjects(Point2F(0, 5), Point2F(40, 5), All, All, false, nullptr), 0u);
}

TEST_F(ScenePickTest, RectAndRadiusPicksTestTheShapes)
{
   add("Left", 0, 0, 2);
   add("Right", 10, 0, 1);
   add("Diamond", 5, 10, 0, "Rotation = 45;");
   // The corners are given in reverse, and the pick has to sort them into -2 to 12 by -2 to 2.
   // Diamond starts at about y = 8.59 and stays out.
   EXPECT_EQ(scene->pickRectObjects(Point2F(12, 2), Point2F(-2, -2), All, All, false, nullptr, false), 2u);
   // Right is on layer 1 and Left on layer 2, so Right comes first whatever the order of creation.
   EXPECT_EQ(picked(), "Right Left");
   // The diamond's bounds reach the rectangle's corner, its shape does not.
   EXPECT_EQ(scene->pickRectObjects(Point2F(6.2f, 11.2f), Point2F(8, 13), All, All, false, nullptr, false), 0u);
   // The bounds reach to about (6.41, 11.41), past the corner at (6.2, 11.2), so the same
   // rectangle hits once the shape is left out of the test.
   EXPECT_EQ(scene->pickRectObjects(Point2F(6.2f, 11.2f), Point2F(8, 13), All, All, false, nullptr, true), 1u);

   struct Case
   {
      Point2F centre;
      F32 radius;
      const char* expected;
   } cases[] = {
      {Point2F(5, 0), 3.0f, ""},              // the gap between the two boxes
      {Point2F(5, 0), 4.2f, "Right Left"},    // reaches both edges at 4
      {Point2F(0, 0), 0.5f, "Left"},          // inside one box
      {Point2F(5, 10), 0.1f, "Diamond"},
   };
   for (const Case& c : cases)
   {
      // The facing edges lie at x = 1 and x = 9, both 4 away from the centre of the first two
      // cases. The third circle touches no edge at all, so being inside a box must count as a hit.
      scene->pickRadius(c.centre, c.radius, All, All, false, nullptr);
      EXPECT_EQ(picked(), c.expected) << c.centre.x << "," << c.centre.y << " r " << c.radius;
   }
}

TEST_F(ScenePickTest, RadiusAtOrBelowZeroIsRefused)
{
   add("Left", 0, 0, 2);
   for (F32 radius : {0.0f, -1.0f})
   {
      // Starts each radius with an empty capture, so a message can only come from this pass.
      capture.clear();
      // Left covers the centre, so the empty result is due to the radius and not to a miss.
      EXPECT_EQ(scene->pickRadius(Point2F(0, 0), radius, All, All, false, nullptr), 0u);
      EXPECT_EQ(picked(), "");
      char expected[128];
      std::snprintf(expected, sizeof(expected), "qelSceneGraph::pickRadius() - Radius must be greater than zero! (%f)",
                    F64(radius));
      EXPECT_TRUE(capture.saw(expected)) << radius;
   }
}

TEST_F(ScenePickTest, LayerDrawOrderCommands)
{
   // Each case starts from A, B, C back to front. The result is true only when the order changed:
   // A to the front gives B, C, A, while C is already there and gives false. The mixed upper and
   // lower case checks that command names ignore it.
   struct Case
   {
      const char* object;
      const char* command;
      bool result;
      const char* order;   // back to front afterwards
   } cases[] = {
      {"A", "FRONT", true, "B C A"},    {"C", "FRONT", false, "A B C"}, {"C", "back", true, "C A B"},
      {"A", "BACK", false, "A B C"},    {"A", "forward", true, "B A C"}, {"C", "FORWARD", false, "A B C"},
      {"C", "BACKWARD", true, "A C B"}, {"A", "BACKWARD", false, "A B C"},
   };
   for (const Case& c : cases)
   {
      // The three are made together, so testing for A is enough; on the first pass there is
      // nothing to delete. Making them again restores the starting order.
      eval("if (isObject(A)) { A.delete(); B.delete(); C.delete(); }");
      add("A", 0, 0, 3);
      add("B", 0, 0, 3);
      add("C", 0, 0, 3);
      // A neighbour on layer 4, so that a layer command has another layer it must not move into.
      add("Other", 0, 0, 4);
      qelSceneObject* object = dynamic_cast<qelSceneObject*>(Sim::findObject(c.object));
      EXPECT_EQ(scene->setLayerDrawOrder(object, qelSceneGraph::drawOrderCommandFromName(c.command)), c.result)
         << c.object << " " << c.command;
      EXPECT_EQ(layerOrder(3), c.order) << c.object << " " << c.command;
      // The cleanup at the top of the loop does not cover this one, and its name is used again in
      // the next pass.
      eval("Other.delete();");
   }
   EXPECT_EQ(qelSceneGraph::drawOrderCommandFromName("sideways"), qelSceneGraph::OrderInvalid);
}

TEST_F(ScenePickTest, SceneDrawOrderCrossesLayers)
{
   qelSceneObject* x = add("X", 0, 0, 3);
   add("Y", 0, 0, 2);
   add("Z", 0, 0, 2);
   // Front-most of layer 3: forward moves it to layer 2, in front of Y only.
   EXPECT_TRUE(scene->setSceneDrawOrder(x, qelSceneGraph::OrderForward));
   EXPECT_EQ(x->getLayer(), 2);
   // X does not just enter layer 2 at its back, which would give X, Y, Z; it passes one object as
   // well.
   EXPECT_EQ(layerOrder(2), "Y X Z");
   EXPECT_TRUE(scene->setSceneDrawOrder(x, qelSceneGraph::OrderFront));
   // Front and back go to the ends of the whole range of layers, 0 and 31, even where those layers
   // hold nothing else.
   EXPECT_EQ(x->getLayer(), 0);
   EXPECT_TRUE(scene->setSceneDrawOrder(x, qelSceneGraph::OrderBack));
   EXPECT_EQ(x->getLayer(), 31);
   EXPECT_FALSE(scene->setSceneDrawOrder(x, qelSceneGraph::OrderInvalid));

   eval("new qelSceneGraph(Elsewhere); new qelSceneObject(Stray) { scenegraph = Elsewhere; };");
   capture.clear();
   // An object of another scene is refused, with exactly one message.
   EXPECT_FALSE(scene->setLayerDrawOrder(dynamic_cast<qelSceneObject*>(Sim::findObject("Stray")),
                                         qelSceneGraph::OrderFront));
   EXPECT_EQ(capture.count(), 1u);
}
