// polygonShapeTest.cpp -- borders and fills of the quad, percent quad and triangle, read from the recording GL table.
#include "meshShapeTestSupport.h"

#include "meshShapes/m2dPercentQuad.h"
#include "meshShapes/m2dQuad.h"
#include "meshShapes/m2dTriangle.h"

using namespace meshTest;

namespace
{
   // A 10 x 4 area about the origin: C0 (-5, -2), C1 (5, -2), C2 (5, 2), C3 (-5, 2).
   const char* const Area = "Position = \"0 0\"; Size = \"10 4\";";
   const ColorF Grey(64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1.0f);
   const ColorF Yellow(1.0f, 1.0f, 0.0f, 1.0f);
}

TEST_F(MeshShapeTest, QuadBorderBandsLieInsideTheOutlineAndTheFillCoversTheRest)
{
   m2dQuad* quad = make<m2dQuad>("m2dQuad", "Q", Area);
   ASSERT_NE(quad, nullptr);
   eval("Q.setLineColourMode(fill); Q.setBlendColourLine(\"255 0 0\"); Q.setBlendColour(0, 0, 1);");
   draw(quad);
   const auto& p = recorder.primitives();
   ASSERT_EQ(p.size(), 5u);
   for (const auto& primitive : p)
      EXPECT_EQ(primitive.mode, GLenum(GL_QUADS));
   expectVertices(p[0], {{-5, -2}, {5, -2}, {5, -1}, {-5, -1}});   // top, full width
   expectVertices(p[1], {{4, -1}, {5, -1}, {5, 1}, {4, 1}});       // right, between top and bottom
   expectVertices(p[2], {{-5, 1}, {5, 1}, {5, 2}, {-5, 2}});       // bottom
   expectVertices(p[3], {{-5, -1}, {-4, -1}, {-4, 1}, {-5, 1}});   // left
   expectVertices(p[4], {{-4, -1}, {4, -1}, {4, 1}, {-4, 1}});     // fill
   for (size_t i = 0; i < 4; i++)
      EXPECT_TRUE(same(p[i].colours[0], Red)) << i;
   EXPECT_TRUE(same(p[4].colours[0], Blue));

   // Line width 0: four empty bands and a fill over the whole area; without a border the same fill.
   eval("Q.setLineWidth(0);");
   draw(quad);
   ASSERT_EQ(recorder.primitives().size(), 5u);
   expectVertices(recorder.primitives()[4], {{-5, -2}, {5, -2}, {5, 2}, {-5, 2}});
   eval("Q.setLineWidth(1); Q.setLineColourMode(none);");
   draw(quad);
   ASSERT_EQ(recorder.primitives().size(), 1u);
   expectVertices(recorder.primitives()[0], {{-5, -2}, {5, -2}, {5, 2}, {-5, 2}});
}

TEST_F(MeshShapeTest, GradientsColourEachVertexByItsCorner)
{
   m2dQuad* quad = make<m2dQuad>("m2dQuad", "Q", Area);
   ASSERT_NE(quad, nullptr);
   eval("Q.setLineColourMode(GRADIENT); Q.setFillColourMode(GRADIENT);"
        "for (%i = 0; %i < 4; %i++) { Q.setBlendColourLineGradient(%i * 60 SPC 0 SPC 0, %i);"
        "Q.setBlendColourFillGradient(0 SPC %i * 60 SPC 0, %i); }");
   draw(quad);
   const auto& p = recorder.primitives();
   ASSERT_EQ(p.size(), 5u);
   const auto g = [](S32 i) { return ColorF(i * 60 / 255.0f, 0.0f, 0.0f, 1.0f); };
   const auto f = [](S32 i) { return ColorF(0.0f, i * 60 / 255.0f, 0.0f, 1.0f); };
   const S32 expected[4][4] = { {0, 1, 1, 0}, {1, 1, 2, 2}, {3, 2, 2, 3}, {0, 0, 3, 3} };
   for (size_t band = 0; band < 4; band++)
      for (size_t v = 0; v < 4; v++)
         EXPECT_TRUE(same(p[band].colours[v], g(expected[band][v]))) << "band " << band << " vertex " << v;
   for (S32 v = 0; v < 4; v++)
      EXPECT_TRUE(same(p[4].colours[size_t(v)], f(v))) << "fill vertex " << v;
}

TEST_F(MeshShapeTest, RaiseAndDropPairTheirColoursOppositeWaysOnQuadAndPercentQuad)
{
   // Bands in drawn order with their colours: the quad draws top, left, right, bottom.
   struct Case
   {
      const char* className;
      const char* mode;
      ColorF topLeft;
      ColorF bottomRight;
   } cases[] = {
      {"m2dQuad", "RAISE", Yellow, Grey},
      {"m2dQuad", "DROP", Grey, Yellow},
      {"m2dPercentQuad", "RAISE", Grey, Yellow},
      {"m2dPercentQuad", "DROP", Yellow, Grey},
   };
   for (const Case& c : cases)
   {
      qelSceneObject* shape = make<qelSceneObject>(c.className, "S", Area);
      ASSERT_NE(shape, nullptr);
      eval((std::string("S.setLineColourMode(") + c.mode + ");"
            "S.setBlendColourLineGradient(\"64 64 64\", 0); S.setBlendColourLineGradient(\"255 255 0\", 1);")
              .c_str());
      draw(shape);
      const auto& p = recorder.primitives();
      ASSERT_GE(p.size(), 4u) << c.className << " " << c.mode;
      EXPECT_TRUE(same(p[0].colours[0], c.topLeft)) << c.className << " " << c.mode << " top";
      expectVertices(p[1], {{-5, -1}, {-4, -1}, {-4, 1}, {-5, 1}});   // the left band comes second
      EXPECT_TRUE(same(p[1].colours[0], c.topLeft)) << c.className << " " << c.mode << " left";
      EXPECT_TRUE(same(p[2].colours[0], c.bottomRight)) << c.className << " " << c.mode << " right";
      EXPECT_TRUE(same(p[3].colours[0], c.bottomRight)) << c.className << " " << c.mode << " bottom";
      eval("S.delete();");
   }
}

TEST_F(MeshShapeTest, PercentQuadCutsItsFillFromTheStartSide)
{
   m2dPercentQuad* bar = make<m2dPercentQuad>("m2dPercentQuad", "Bar", Area);
   ASSERT_NE(bar, nullptr);
   struct Case
   {
      S32 side;
      const char* percent;
      Point2F fill[4];
   } cases[] = {
      {3, "0.5", {{-5, -2}, {0, -2}, {0, 2}, {-5, 2}}},     // from the left, half
      {2, "0.25", {{-5, 1}, {5, 1}, {5, 2}, {-5, 2}}},      // the lowest quarter
      {0, "1", {{-5, -2}, {5, -2}, {5, 2}, {-5, 2}}},       // all of it
      {1, "0", {{5, -2}, {5, -2}, {5, 2}, {5, 2}}},         // nothing wide, at the right edge
   };
   for (const Case& c : cases)
   {
      eval(("Bar.setStartSide(" + std::to_string(c.side) + "); Bar.setPercent(" + c.percent + ");").c_str());
      for (const char* bounding : {"0", "1"})   // without a border the bounding plays no part
      {
         eval((std::string("Bar.setLineBounding(") + bounding + ");").c_str());
         draw(bar);
         ASSERT_EQ(recorder.primitives().size(), 1u) << c.side;
         expectVertices(recorder.primitives()[0], {c.fill[0], c.fill[1], c.fill[2], c.fill[3]});
      }
   }
}

TEST_F(MeshShapeTest, PercentQuadWithoutBoundingFillsTheUncutPartWithItsBorder)
{
   m2dPercentQuad* bar = make<m2dPercentQuad>("m2dPercentQuad", "Bar", Area);
   ASSERT_NE(bar, nullptr);
   eval("Bar.setLineBounding(0); Bar.setLineColourMode(FILL); Bar.setBlendColourLine(\"255 0 0\");");
   draw(bar);
   const auto& p = recorder.primitives();
   ASSERT_EQ(p.size(), 5u);
   expectVertices(p[1], {{0, -1}, {5, -1}, {5, 1}, {0, 1}});   // the right band reaches the cut edge
   EXPECT_TRUE(same(p[1].colours[0], Red));
   expectVertices(p[4], {{-4, -1}, {0, -1}, {0, 1}, {-4, 1}});

   // RAISE and DROP are not fills of the percent quad.
   eval("Bar.setFillColourMode(RAISE);");
   draw(bar);
   EXPECT_EQ(recorder.primitives().size(), 4u);
}

TEST_F(MeshShapeTest, TriangleJoinsItsAnchorsAndMovesItsInnerVerticesAlongTheMedians)
{
   m2dTriangle* triangle = make<m2dTriangle>("m2dTriangle", "T", Area);
   ASSERT_NE(triangle, nullptr);
   // Default anchors: top middle (0, -2), lower right (5, 2), lower left (-5, 2); line width 5.
   EXPECT_EQ(call("return T.getLineWidth();"), "5");
   eval("T.setLineWidth(1); T.setLineColourMode(FILL);");
   draw(triangle);
   const auto& p = recorder.primitives();
   ASSERT_EQ(p.size(), 4u);
   // Each inner vertex lies one line width from its corner, towards the middle of the opposite side.
   const Point2F corner[3] = { {0, -2}, {5, 2}, {-5, 2} };
   const Point2F inner[3] = { {0, -1}, {5 - 7.5f / mathSqrt(60.25f), 2 - 2 / mathSqrt(60.25f)},
                              {-5 + 7.5f / mathSqrt(60.25f), 2 - 2 / mathSqrt(60.25f)} };
   expectVertices(p[0], {corner[0], corner[1], inner[1], inner[0]});
   expectVertices(p[1], {corner[1], corner[2], inner[2], inner[1]});
   expectVertices(p[2], {corner[2], corner[0], inner[0], inner[2]});
   EXPECT_EQ(p[3].mode, GLenum(GL_TRIANGLES));
   expectVertices(p[3], {inner[0], inner[1], inner[2]});

   // Anchors 0, 1, 2 cover the upper-right half of the area.
   eval("T.setLineColourMode(NONE); T.setSide(0, 0); T.setSide(1, 1); T.setSide(2, 2);");
   draw(triangle);
   ASSERT_EQ(recorder.primitives().size(), 1u);
   expectVertices(recorder.primitives()[0], {{-5, -2}, {5, -2}, {5, 2}});
}
