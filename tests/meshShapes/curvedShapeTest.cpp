// curvedShapeTest.cpp -- the disk, ellipse, arc and line strip read from the recording GL table, and the angle step's guards.
#include "meshShapeTestSupport.h"

#include "meshShapes/m2dArc.h"
#include "meshShapes/m2dDisk.h"
#include "meshShapes/m2dDraw.h"
#include "meshShapes/m2dEllipse.h"
#include "meshShapes/m2dLineStrip.h"
#include "meshShapes/m2dQuad.h"

#include <cmath>

using namespace meshTest;

namespace
{
   /// -pi .. pi, except that a point a rounding error below the -x axis reads as pi.
   F32 angleOf(const Point2F& p, const Point2F& centre)
   {
      const F32 a = std::atan2(p.y - centre.y, p.x - centre.x);
      return a < -MathPiF + 0.001f ? a + 2 * MathPiF : a;
   }
}

TEST(MeshAngleStep, FollowsTheChordAndGuardsItsEdges)
{
   struct Case
   {
      F32 radius, accuracy, step;
   } cases[] = {
      {5.0f, 0.5f, 2.0f * std::asin(0.2f) / 0.5f},   // chords of about 4 units
      {5.0f, 1.0f, 2.0f * std::asin(0.2f)},
      {0.5f, 0.5f, m2dDraw::MaxStep},                // no arc sine below radius 1: the cap
      {0.5f, 100.0f, m2dDraw::MaxStep},
      {0.0f, 0.5f, m2dDraw::MaxStep},
      {2.0f, 0.1f, m2dDraw::MaxStep},                // wider than the cap
      {5.0f, -1.0f, 0.0f},                           // not positive: nothing is drawn
      {-5.0f, 0.5f, 0.0f},
   };
   for (const Case& c : cases)
      EXPECT_NEAR(m2dDraw::step(c.radius, c.accuracy), c.step, 1e-6) << c.radius << " " << c.accuracy;
}

TEST_F(MeshShapeTest, DiskFillsItsInscribedCircleAndDrawsItsOutlineFirst)
{
   // A 20 x 10 area: radius 5 about its middle, step 0.8054: eight quads in the loop and the closing one.
   m2dDisk* disk = make<m2dDisk>("m2dDisk", "D", "Position = \"30 40\"; Size = \"20 10\";");
   ASSERT_NE(disk, nullptr);
   const Point2F centre(30, 40);
   draw(disk);
   ASSERT_EQ(recorder.primitives().size(), 1u);
   const auto& fill = recorder.primitives()[0];
   EXPECT_EQ(fill.mode, GLenum(GL_QUADS));
   ASSERT_EQ(fill.vertices.size(), 36u);
   for (size_t i = 0; i < fill.vertices.size(); i += 4)
   {
      EXPECT_NEAR(distance(fill.vertices[i], centre), 0.0f, 0.001f);
      EXPECT_NEAR(distance(fill.vertices[i + 3], centre), 5.0f, 0.001f);
   }

   // Gradient: f0 at the centre, f1 at the rim on every quad, the closing one included.
   eval("D.setFillColourMode(gradient); D.setBlendColourFillGradient(\"255 0 0\", 0);"
        "D.setBlendColourFillGradient(\"0 0 255\", 1); D.setBlendColourFillGradient(\"0 255 0\", 2);");
   draw(disk);
   const auto& shaded = recorder.primitives()[0];
   for (size_t i = 0; i < shaded.vertices.size(); i++)
      EXPECT_TRUE(same(shaded.colours[i], i % 4 < 2 ? Red : Blue)) << i;

   // Width 1: a line loop at line width 1 (left set); width 2: a band from r - 2 to r + 2.
   eval("D.setFillColourMode(none); D.setLineColourMode(drop);");
   draw(disk);
   ASSERT_EQ(recorder.primitives().size(), 1u);
   EXPECT_EQ(recorder.primitives()[0].mode, GLenum(GL_LINE_LOOP));
   EXPECT_EQ(recorder.primitives()[0].vertices.size(), 8u);
   EXPECT_EQ(recorder.lineWidths(), std::vector<F32>{1.0f});
   eval("D.setLineWidth(2); D.setFillColourMode(fill);");
   draw(disk);
   ASSERT_EQ(recorder.primitives().size(), 2u);
   const auto& band = recorder.primitives()[0];
   EXPECT_NEAR(distance(band.vertices[0], centre), 3.0f, 0.001f);
   EXPECT_NEAR(distance(band.vertices[3], centre), 7.0f, 0.001f);
   EXPECT_TRUE(recorder.lineWidths().empty());

   // Turned, it is still a full disk: no hole at the centre.
   eval("D.setRotation(45); D.setLineColourMode(none);");
   disk->updateSpatialBins(false);
   draw(disk);
   EXPECT_NEAR(distance(recorder.primitives()[0].vertices[0], centre), 0.0f, 0.001f);
}

TEST_F(MeshShapeTest, EllipseDrawsInItsObjectsFrameUnlessItHasAnInnerRadius)
{
   // 40 x 10 at (100, 50), turned 30 degrees: semi-axes 20 and 5, the step taken from 5.
   m2dEllipse* ellipse =
      make<m2dEllipse>("m2dEllipse", "E", "Position = \"100 50\"; Size = \"40 10\"; Rotation = 30;");
   ASSERT_NE(ellipse, nullptr);
   eval("E.setLineColourMode(FILL); E.setFillColourMode(GRADIENT);");
   draw(ellipse);
   const std::vector<std::string> frame = {"glPushMatrix", "glTranslatef 100 50", "glRotatef 30 z 1"};
   const auto& calls = recorder.calls();
   const auto start = std::find(calls.begin(), calls.end(), "glPushMatrix");
   ASSERT_NE(start, calls.end());
   EXPECT_EQ(std::vector<std::string>(start, start + 3), frame);
   EXPECT_EQ(calls.back(), "glPopMatrix");
   ASSERT_EQ(recorder.primitives().size(), 2u);
   const auto& outline = recorder.primitives()[0];
   EXPECT_EQ(outline.vertices.size(), 36u);   // eight quads and the closing one
   EXPECT_TRUE(near(outline.vertices[3], Point2F(21, 0)));
   const auto& fan = recorder.primitives()[1];
   EXPECT_EQ(fan.mode, GLenum(GL_TRIANGLE_FAN));
   ASSERT_EQ(fan.vertices.size(), 10u);   // centre, eight rim points, the point at 2 pi
   EXPECT_TRUE(near(fan.vertices[0], Point2F(0, 0)));
   EXPECT_TRUE(near(fan.vertices[9], Point2F(20, 0)));

   // An inner radius: a circular ring of radius 5 round the world centre, unrotated.
   eval("E.setInnerRadius(2); E.setLineColourMode(NONE); E.setFillColourMode(FILL);");
   draw(ellipse);
   EXPECT_EQ(std::count(recorder.calls().begin(), recorder.calls().end(), "glPushMatrix"), 0);
   ASSERT_EQ(recorder.primitives().size(), 1u);
   const auto& ring = recorder.primitives()[0];
   EXPECT_NEAR(distance(ring.vertices[0], Point2F(100, 50)), 2.0f, 0.001f);
   EXPECT_NEAR(distance(ring.vertices[3], Point2F(100, 50)), 5.0f, 0.001f);
}

TEST_F(MeshShapeTest, ArcCoversTheAnglesBetweenStartAndStartLessSweep)
{
   m2dArc* arc = make<m2dArc>("m2dArc", "A", "Position = \"0 0\"; Size = \"20 20\";");
   ASSERT_NE(arc, nullptr);
   const F32 halfPi = MathPiF / 2;
   struct Case
   {
      const char* sweep;
      F32 lo, hi;
   } cases[] = { {"90", 0.0f, halfPi}, {"-90", halfPi, MathPiF} };
   eval("A.setStartAngle(90); A.setInnerRadius(4); A.setLineColourMode(FILL);");
   EXPECT_EQ(call("return A.getStartAngle();"), "90");
   for (const Case& c : cases)
   {
      eval((std::string("A.setSweepAngle(") + c.sweep + ");").c_str());
      draw(arc);
      ASSERT_EQ(recorder.primitives().size(), 1u) << c.sweep;   // the fill alone: an arc has no outline
      const auto& band = recorder.primitives()[0];
      for (const Point2F& v : band.vertices)
      {
         const F32 a = angleOf(v, Point2F(0, 0));
         EXPECT_GE(a, c.lo - 0.001f) << c.sweep;
         EXPECT_LE(a, c.hi + 0.001f) << c.sweep;
      }
      EXPECT_NEAR(angleOf(band.vertices.back(), Point2F(0, 0)), c.hi, 0.001f);
      EXPECT_NEAR(distance(band.vertices.back(), Point2F(0, 0)), 10.0f, 0.001f);
      EXPECT_NEAR(distance(band.vertices[band.vertices.size() - 4], Point2F(0, 0)), 4.0f, 0.001f);
   }
}

TEST_F(MeshShapeTest, LineStripMitresItsJoinsAndStaysFinite)
{
   m2dLineStrip* strip = make<m2dLineStrip>("m2dLineStrip", "L", "");
   ASSERT_NE(strip, nullptr);
   struct Case
   {
      const char* points;
      std::vector<Point2F> vertices;
   } cases[] = {
      {"", {}},
      {"0 0", {}},
      {"0 0;10 0", {{0, -1}, {0, 1}, {10, -1}, {10, 1}}},
      {"0 0;10 0;10 0;20 0", {{0, -1}, {0, 1}, {10, -1}, {10, 1}, {20, -1}, {20, 1}}},   // a repeated point is skipped
      {"0 0;10 0;10 10", {{0, -1}, {0, 1}, {11, -1}, {9, 1}, {11, 10}, {9, 10}}},       // mitre of length w sqrt 2
      {"0 0;10 0;0 0", {{0, -1}, {0, 1}, {10, 1}, {10, -1}, {0, 1}, {0, -1}}},          // straight back: as if straight on
   };
   eval("L.setColourStart(\"0 255 0\"); L.setColourEnd(\"255 0 0\", ignored);");
   for (const Case& c : cases)
   {
      eval("L.clearPoints();");
      std::string points = c.points;
      for (size_t at = 0; !points.empty();)
      {
         const size_t end = points.find(';', at);
         call("L.addPoint(\"" + points.substr(at, end == std::string::npos ? end : end - at) + "\");");
         if (end == std::string::npos)
            break;
         at = end + 1;
      }
      draw(strip);
      if (c.vertices.empty())
      {
         EXPECT_TRUE(recorder.primitives().empty()) << c.points;
         continue;
      }
      ASSERT_EQ(recorder.primitives().size(), 1u) << c.points;
      const auto& p = recorder.primitives()[0];
      EXPECT_EQ(p.mode, GLenum(GL_QUAD_STRIP));
      ASSERT_EQ(p.vertices.size(), c.vertices.size()) << c.points;
      for (size_t i = 0; i < p.vertices.size(); i++)
      {
         EXPECT_TRUE(near(p.vertices[i], c.vertices[i])) << c.points << " vertex " << i;
         EXPECT_TRUE(same(p.colours[i], Green));   // the end colour is kept, not drawn
      }
   }

   // Removing keeps the order of the rest; an index outside the list changes nothing.
   eval("L.clearPoints(); L.addPoint(\"1 2\"); L.addPoint(\"3\"); L.addPoint(\"5 6\");"
        "L.removePoint(3); L.removePoint(-1); L.removePoint(0);");
   ASSERT_EQ(strip->getPoints().size(), 2u);
   EXPECT_TRUE(near(strip->getPoints()[0], Point2F(3, 0)));   // a missing word reads as 0
   EXPECT_TRUE(near(strip->getPoints()[1], Point2F(5, 6)));
}

TEST_F(MeshShapeTest, RenderFlagZeroDrawsNothingNotEvenTheOverlays)
{
   // Debug mode 1 (bounding boxes) shows as a line loop after the shape.
   for (const char* className : {"m2dQuad", "m2dPercentQuad", "m2dTriangle", "m2dDisk", "m2dEllipse", "m2dArc"})
   {
      qelSceneObject* shape = make<qelSceneObject>(className, "S", "Size = \"8 8\";");
      ASSERT_NE(shape, nullptr);
      shape->setDebugMask(1u << qelSceneObject::DebugBoundingBoxes);
      draw(shape);
      ASSERT_FALSE(recorder.primitives().empty()) << className;
      EXPECT_EQ(recorder.primitives().back().mode, GLenum(GL_LINE_LOOP)) << className;
      eval("S.setRender(0);");
      draw(shape);
      EXPECT_TRUE(recorder.calls().empty()) << className;
      eval("S.delete();");
   }
}

TEST_F(MeshShapeTest, StepsTooSmallOrNotPositiveEndEveryLoop)
{
   // A step that cannot move the angle on (accuracy 1e30) is cut at the segment cap;
   // one that is not positive draws nothing at all.
   m2dDisk* disk = make<m2dDisk>("m2dDisk", "D", "Size = \"20 20\";");
   m2dEllipse* ellipse = make<m2dEllipse>("m2dEllipse", "E", "Size = \"20 10\";");
   m2dArc* arc = make<m2dArc>("m2dArc", "A", "Size = \"20 20\";");
   ASSERT_TRUE(disk && ellipse && arc);
   for (qelSceneObject* shape : std::initializer_list<qelSceneObject*>{disk, ellipse, arc})
   {
      eval((std::string(shape->getName()) + ".setAccuracy(1e30);").c_str());
      draw(shape);
      ASSERT_EQ(recorder.primitives().size(), 1u) << shape->getName();
      EXPECT_LE(recorder.primitives()[0].vertices.size(), 4 * size_t(m2dDraw::MaxSegments) + 4) << shape->getName();
      eval((std::string(shape->getName()) + ".setAccuracy(-1);").c_str());
      draw(shape);
      EXPECT_TRUE(recorder.primitives().empty()) << shape->getName();
   }
}
