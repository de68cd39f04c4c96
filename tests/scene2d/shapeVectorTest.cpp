// shapeVectorTest.cpp -- shape vectors: regular and custom polygons, scale, colours and flips, refused input, the "2DSV" block.
#include "console/simTestFixture.h"
#include "core/bitStream.h"
#include "core/memStream.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/shapes/qelShapeVector.h"

#include <cmath>

namespace
{
   // Checks how polygon shapes are set from script, scaled to world vertices, refused when the
   // input is bad, and carried over to a copy through the stream. The fixture makes a Scene and a
   // Shape of size 20 by 10 in script and keeps pointers to both. The unit polygon stays within -1
   // to +1, and the scaled one follows from it, the object size, the polygon scale and the flips,
   // so the tests compare the two.
   class ShapeVectorTest : public SimTest
   {
   protected:
      void SetUp() override
      {
         // The base fixture goes first, since eval and the message capture come from it.
         SimTest::SetUp();
         eval("new qelSceneGraph(Scene); new qelShapeVector(Shape) { scenegraph = Scene; size = \"20 10\"; };");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         shape = dynamic_cast<qelShapeVector*>(Sim::findObject("Shape"));
         ASSERT_NE(shape, nullptr);
      }
      static std::string result(const char* text) { return Con::evaluate(text, false, nullptr); }

      qelSceneGraph* scene = nullptr;
      qelShapeVector* shape = nullptr;
   };

   // atan2 gives -180 to 180, and negative angles are raised by 360, so -60 becomes 300. A vertex
   // at -180 or 180 comes out as 180 either way.
   F32 degrees(const Point2F& p)
   {
      const F32 d = F32(std::atan2(p.y, p.x) * 180.0 / 3.14159265358979);
      return d < 0.0f ? d + 360.0f : d;
   }
}

TEST_F(ShapeVectorTest, PrimitivesCustomPolygonsAndScale)
{
   eval("Shape.setPolyPrimitive(3);");
   ASSERT_EQ(shape->getUnitPoly().size(), 3u);
   // The first vertex lies at 180 degrees and the others follow in steps of 120: 300, then 420,
   // which is 60.
   const F32 expected[] = { 180.0f, 300.0f, 60.0f };
   for (U32 i = 0; i < 3; i++)
      EXPECT_NEAR(degrees(shape->getUnitPoly()[i]), expected[i], 1e-3f) << i;
   eval("Shape.setPolyPrimitive(4);");
   EXPECT_EQ(result("return Shape.getPoly();"), "-1.00000 -1.00000 1.00000 -1.00000 1.00000 1.00000 -1.00000 1.00000 ");
   // Vertex 2 is (1, 1); half of the size 20 by 10 gives (10, 5).
   EXPECT_EQ(shape->getScaledPoly()[2], Point2F(10.0f, 5.0f));

   // Refusals leave the square as it is.
   struct Case
   {
      const char* call;
      const char* message;
   };
   // A custom polygon needs two numbers per vertex, so 2 vertices expect 4 items. A single scale
   // value counts for both axes, which is why "0" is reported as a pair.
   const Case refused[] = {
      { "Shape.setPolyPrimitive(0);", "qelShapeVector::setPolyPrimitive() - Vertex count must be greater than zero!" },
      { "Shape.setPolyCustom(2, \"0 0 1\");", "qelShapeVector::setPolyCustom() - Invalid Custom Polygon Items '3'; expected '4'!" },
      { "Shape.setPolyCustom(-1, \"\");", "qelShapeVector::setPolyCustom() - Vertex count must be greater than zero!" },
      { "Shape.setPolyCustom(2, \"0 0 1 1.5\");",
        "qelShapeVector::setPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! '(1.000000,1.500000)'" },
      { "Shape.setPolyScale(\"1.5 0.5\");", "qelShapeVector::setPolyScale() - Polygon Scales cannot be greater than one! '1.500000,0.500000'." },
      { "Shape.setPolyScale(\"0\");", "qelShapeVector::setPolyScale() - Polygon Scales must be greater than zero! '0.000000,0.000000'." },
      { "Shape.setPolyScale(\"\");", "qelShapeVector::setPolyScale() - Invalid number of parameters!" },
      { "Shape.setLineColor(\"1 0\");", "qelShapeVector::setLineColourString() - Invalid Number of Elements! (1 0)" },
      { "Shape.FillColor = \"1\";", "qelShapeVector::setFillColourString() - Invalid Number of Elements! (1)" },
   };
   for (const Case& c : refused)
   {
      SCOPED_TRACE(c.call);
      capture.clear();
      eval(c.call);
      EXPECT_TRUE(capture.saw(c.message));
      EXPECT_EQ(shape->getUnitPoly().size(), 4u);
      EXPECT_EQ(shape->getPolyScale(), Point2F(1.0f, 1.0f));
   }
   EXPECT_EQ(result("return Shape.getLineColor() @ \"/\" @ Shape.getFillColor();"),
             "1.00000 1.00000 1.00000 1.00000/0.50000 0.50000 0.50000 1.00000");

   // Half scale, then a horizontal flip mirrors the world vertices only.
   eval("Shape.setPolyCustom(3, \"-1 -1 1 0 0 1\"); Shape.setPolyScale(0.5); Shape.setFlipX(true);");
   // Unit x 1 times half the width, 10, times the scale 0.5 gives 5, and the flip makes it -5.
   EXPECT_EQ(shape->getScaledPoly()[1], Point2F(-5.0f, 0.0f));
   EXPECT_EQ(shape->getUnitPoly()[1], Point2F(1.0f, 0.0f));
   eval("Shape.setSize(\"40 10\");");
   // A new size must rebuild the scaled vertices: 20 * 0.5 is 10, still flipped.
   EXPECT_EQ(shape->getScaledPoly()[1], Point2F(-10.0f, 0.0f));
}

TEST_F(ShapeVectorTest, BlockAndCopiesKeepTheShape)
{
   eval("Shape.setPolyCustom(3, \"-1 -1 1 0 0 1\"); Shape.setPolyScale(\"0.5 0.25\"); Shape.setFillMode(true);"
        "Shape.setFillColour(\"0.2 0.4 0.6\"); Shape.setLineColour(\"1 0 0 0.5\");"
        "new qelShapeVector(Copy) { scenegraph = Scene; }; Copy.copy(Shape);");
   qelShapeVector* copy = dynamic_cast<qelShapeVector*>(Sim::findObject("Copy"));
   ASSERT_NE(copy, nullptr);
   EXPECT_EQ(copy->getUnitPoly().size(), 3u);
   EXPECT_EQ(copy->getPolyScale(), Point2F(0.5f, 0.25f));
   EXPECT_TRUE(copy->getFillMode());
   // Three numbers leave alpha at 1. Colours pass through 8-bit channels: 0.5 becomes 128, and 128
   // / 255 is 0.50196, while 0.2, 0.4 and 0.6 fit exactly as 51, 102 and 153.
   EXPECT_EQ(result("return Copy.getFillColor() @ \"/\" @ Copy.getLineColor();"),
             "0.20000 0.40000 0.60000 1.00000/1.00000 0.00000 0.00000 0.50196");

   // A block whose vertex count runs past the end of the record is refused, not read on.
   InfiniteBitStream out;
   ASSERT_TRUE(shape->saveStream(out, scene->nextSaveKey(), 1));
   std::string bytes(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
   // The vertex count starts 45 bytes before the end: 24 for three vertices, 17 for other values
   // and 4 for itself. A change of the record's layout moves it.
   const size_t countAt = bytes.size() - 3 * 8 - 8 - 8 - 1 - 4;
   // Sets the high byte, so 3 becomes 0x40000003, still positive as a signed number. Times 8 bytes
   // it would wrap to 24 in 32 bits, so a length check must not multiply that way.
   bytes[countAt + 3] = 0x40;
   MemStream in(U32(bytes.size()), &bytes[0], true, false);
   qelStreamLoadContext context;
   context.graph = scene;
   EXPECT_FALSE(copy->loadStream(in, context));
}
