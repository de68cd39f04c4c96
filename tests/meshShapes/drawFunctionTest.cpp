// drawFunctionTest.cpp -- the global mesh drawing functions, read from the recording GL table.
#include "meshShapeTestSupport.h"

#include "meshShapes/m2dDraw.h"

using namespace meshTest;

TEST_F(MeshShapeTest, DrawFunctionsEmitTheirPrimitivesAtOnce)
{
   eval("m2dDrawQuadFill(\"0 0\", \"4 0\", \"4 2\", \"0 2\"); m2dDrawTriangleFill(\"1 1\", \"3 1\", \"2 5\");");
   ASSERT_EQ(recorder.primitives().size(), 2u);
   EXPECT_EQ(recorder.primitives()[0].mode, GLenum(GL_QUADS));
   expectVertices(recorder.primitives()[0], {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
   EXPECT_EQ(recorder.primitives()[1].mode, GLenum(GL_TRIANGLES));
   expectVertices(recorder.primitives()[1], {{1, 1}, {3, 1}, {2, 5}});

   // Radius 0.5 takes the capped step whatever the accuracy: six rim points, then angle 0 again.
   recorder.clear();
   eval("qelRenderCircle(\"10 20\", 0.5, 3);");
   ASSERT_EQ(recorder.primitives().size(), 1u);
   const auto& fan = recorder.primitives()[0];
   EXPECT_EQ(fan.mode, GLenum(GL_TRIANGLE_FAN));
   ASSERT_EQ(fan.vertices.size(), 8u);
   EXPECT_TRUE(near(fan.vertices[0], Point2F(10, 20)));
   EXPECT_TRUE(near(fan.vertices[6], Point2F(10 + 0.5f * std::cos(5.497787f), 20 + 0.5f * std::sin(5.497787f))));
   EXPECT_TRUE(near(fan.vertices[7], Point2F(10.5f, 20)));

   // Sweep -pi/2 from 0 covers 0 .. pi/2: the centre in the first colour, the rim in the second.
   recorder.clear();
   eval("m2dDrawSliceGradient(\"0 0\", 10, 0, -1.5707963, 0.5, \"255 0 0\", \"0 0 255 255\");");
   ASSERT_EQ(recorder.primitives().size(), 1u);
   const auto& slice = recorder.primitives()[0];
   EXPECT_TRUE(same(slice.colours[0], Red));
   for (size_t i = 1; i < slice.colours.size(); i++)
   {
      EXPECT_TRUE(same(slice.colours[i], Blue));
      EXPECT_GE(slice.vertices[i].y, -0.001f);
      EXPECT_GE(slice.vertices[i].x, -0.001f);
   }
   EXPECT_TRUE(near(slice.vertices.back(), Point2F(0, 10)));

   // A one-word radii text: that word is the inner radius and the outer one is 0.
   recorder.clear();
   eval("m2dDrawArcFill(\"0 0\", 3, 0, 1, 0.5);");
   ASSERT_EQ(recorder.primitives().size(), 1u);
   const auto& band = recorder.primitives()[0];
   EXPECT_NEAR(distance(band.vertices.back(), Point2F(0, 0)), 0.0f, 0.001f);
   EXPECT_NEAR(distance(band.vertices[band.vertices.size() - 4], Point2F(0, 0)), 3.0f, 0.001f);
}

TEST_F(MeshShapeTest, ColourFunctionsReadMissingWordsAsZero)
{
   eval("glColor4f(\"1 0 0\"); m2dDrawTriangleFill(\"0 0\", \"1 0\", \"0 1\");"
        "glColor3f(\"0 0.5\"); m2dDrawTriangleFill(\"0 0\", \"1 0\", \"0 1\");");
   ASSERT_EQ(recorder.primitives().size(), 2u);
   EXPECT_TRUE(same(recorder.primitives()[0].colours[0], ColorF(1, 0, 0, 0)));
   EXPECT_TRUE(same(recorder.primitives()[1].colours[0], ColorF(0, 0.5f, 0, 1)));
}

TEST_F(MeshShapeTest, ShortPointsAndColoursAreReportedAndNothingIsDrawn)
{
   eval("m2dDrawQuadFill(\"0 0\", \"4\", \"4 2\", \"0 2\");"
        "m2dDrawTriangleFill(\"\", \"1 0\", \"0 1\");"
        "m2dDrawSliceGradient(\"0 0\", 10, 0, 1, 0.5, \"255 0\", \"0 0 255\");");
   EXPECT_TRUE(recorder.primitives().empty());
   EXPECT_TRUE(capture.saw("m2dDraw::getVectorFromString - Invalid Number of Elements! (4)"));
   EXPECT_TRUE(capture.saw("m2dDraw::getVectorFromString - Invalid Number of Elements! ()"));
   EXPECT_TRUE(capture.saw("m2dQuad::setBlendColourGradientString - Invalid Number of Elements! (255 0)"));
   // Wrong argument counts stop at the console's usage check.
   eval("qelRenderCircle(\"0 0\", 1);");
   EXPECT_TRUE(recorder.primitives().empty());
}
