// meshShapeTestSupport.h -- test helper: a scene, mesh shapes made by script and drawn into the recording GL table.
#pragma once

#include "console/simTestFixture.h"
#include "glRecorder.h"

#include "math/mathFn.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

#include <string>

/// "Scene" in a fresh Sim; shapes made with `make` stand in it.
class MeshShapeTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      eval("new qelSceneGraph(Scene);");
   }

   /// A shape of `className` named `name` with the extra field text, its
   /// world corners brought up to date.
   template <class T>
   T* make(const char* className, const char* name, const std::string& fields)
   {
      eval(("new " + std::string(className) + "(" + name + ") { scenegraph = Scene; " + fields + " };").c_str());
      T* shape = dynamic_cast<T*>(Sim::findObject(name));
      EXPECT_NE(shape, nullptr) << className;
      if (shape)
         shape->updateSpatialBins(false);
      return shape;
   }

   /// The shape's draw into the recorder (cleared first).
   void draw(qelSceneObject* shape)
   {
      recorder.clear();
      const RectF view(-1000.0f, -1000.0f, 2000.0f, 2000.0f);
      shape->draw(view, view);
   }

   static std::string call(const std::string& text) { return Con::evaluate(text.c_str(), false, "test.cs"); }

   glRecord::Recorder recorder;
};

namespace meshTest
{
   inline ::testing::AssertionResult near(const Point2F& actual, const Point2F& expected, F32 tolerance = 0.001f)
   {
      if (mathFabs(actual.x - expected.x) <= tolerance && mathFabs(actual.y - expected.y) <= tolerance)
         return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                           << expected.y << ")";
   }
   inline bool same(const ColorF& a, const ColorF& b)
   {
      return mathFabs(a.red - b.red) < 0.001f && mathFabs(a.green - b.green) < 0.001f &&
             mathFabs(a.blue - b.blue) < 0.001f && mathFabs(a.alpha - b.alpha) < 0.001f;
   }
   /// The four vertices of a quad primitive equal the expected ones in order.
   inline void expectVertices(const glRecord::Primitive& p, std::initializer_list<Point2F> expected)
   {
      ASSERT_EQ(p.vertices.size(), expected.size());
      size_t i = 0;
      for (const Point2F& e : expected)
      {
         EXPECT_TRUE(near(p.vertices[i], e)) << "vertex " << i;
         i++;
      }
   }
   inline F32 distance(const Point2F& a, const Point2F& b) { return (a - b).len(); }

   const ColorF White(1.0f, 1.0f, 1.0f, 1.0f);
   const ColorF Red(1.0f, 0.0f, 0.0f, 1.0f);
   const ColorF Green(0.0f, 1.0f, 0.0f, 1.0f);
   const ColorF Blue(0.0f, 0.0f, 1.0f, 1.0f);
}
