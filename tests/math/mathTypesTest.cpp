// mathTypesTest.cpp -- text <-> value conversions of the math console types.
#include "math/box.h"
#include "bindings/math/mathTypes.h"
#include "math/quat.h"
#include "math/rect.h"

#include "support/printedLines.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
   /// One assignment and what follows it: the formatted text, and the message
   /// printed (empty when none).
   struct Step
   {
      std::vector<const char*> args;
      const char* text;
      const char* message;
   };

   /// Runs the steps in order on one value of the type, starting from zeroed memory.
   void runSteps(S32 typeId, const std::vector<Step>& steps)
   {
      alignas(16) U8 storage[sizeof(MatrixF)];
      std::memset(storage, 0, sizeof(storage));
      ConsoleCapture capture;
      for (const Step& step : steps)
      {
         capture.clear();
         std::vector<const char*> args = step.args;
         Con::parseTypedValue(typeId, storage, 0, S32(args.size()), args.data(), nullptr, 0);
         std::string where = std::string(ConsoleBaseType::getType(typeId)->getTypeName()) + " after "
                             + std::to_string(args.size()) + " argument(s)" + (args.empty() ? "" : " first '" + std::string(args[0]) + "'");
         EXPECT_STREQ(Con::formatTypedValue(typeId, storage, 0, nullptr, 0), step.text) << where;
         std::vector<std::string> expected;
         if (*step.message)
            expected.push_back(step.message);
         EXPECT_EQ(printedTexts(), expected) << where;
      }
   }

   const char* const Point2IMessage = "Point2I must be set as { x, y } or \"x y\"";
   const char* const Point2FMessage = "Point2F must be set as { x, y } or \"x y\"";
   const char* const Point3FMessage = "Point3F must be set as { x, y, z } or \"x y z\"";
   const char* const Point4FMessage = "Point4F must be set as { x, y, z, w } or \"x y z w\"";
   const char* const RectIMessage = "RectI must be set as { x, y, w, h } or \"x y w h\"";
   const char* const RectFMessage = "RectF must be set as { x, y, w, h } or \"x y w h\"";
   const char* const PositionMessage = "Matrix position must be set as { x, y, z, w } or \"x y z w\"";
   const char* const RotationMessage = "Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\"";
   const char* const BoxMessage = "Box3F must be set as \"xMin yMin zMin xMax yMax zMax\"";
}

TEST(MathConsoleTypes, Points)
{
   runSteps(TypePoint2I, {
      { { "5 -6" }, "5 -6", "" },
      { { "7" }, "7 -6", "" },                   // a value the text does not give keeps its old one
      { { "1.7 2" }, "1 -6", "" },               // "%d %d" stops at the point
      { { "3", "4" }, "3 4", "" },
      { { "1", "2", "3" }, "3 4", Point2IMessage },
      { {}, "3 4", Point2IMessage },
      { { "99999999999 -99999999999" }, "2147483647 -2147483648", "" },
   });
   runSteps(TypePoint2F, {
      { { "1 2" }, "1.000 2.000", "" },
      { { "1.000 2.000" }, "1.000 2.000", "" },  // formats and reads back
      { { "0.5", "-0.25" }, "0.500 -0.250", "" },
      { { "nan inf" }, "0.500 -0.250", "" },     // "nan" is no number: nothing read
      { { "Infantry 3" }, "0.500 -0.250", "" },
      { { "-inf nan" }, "-inf -0.250", "" },     // infinity reads back as it prints
      { { "0x10 7" }, "0.000 -0.250", "" },      // reads the 0, then stops at "x10"
      { { "1", "2", "3" }, "0.000 -0.250", Point2FMessage },
   });
   runSteps(TypePoint3F, {
      { { "1 2.5 -3e2" }, "1 2.5 -300", "" },
      { { "4", "5", "6" }, "4 5 6", "" },
      { { "7,8" }, "7 5 6", "" },
      { { "1", "2" }, "7 5 6", Point3FMessage },
   });
   runSteps(TypePoint4F, {
      { { "1 2 3 4" }, "1 2 3 4", "" },
      { { "5", "6", "7", "8" }, "5 6 7 8", "" },
      { { "1", "2", "3" }, "5 6 7 8", Point4FMessage },
   });
}

TEST(MathConsoleTypes, RectanglesAndBoxes)
{
   runSteps(TypeRectI, {
      { { "10 20 300 400" }, "10 20 300 400", "" },
      { { "1", "2", "3", "4.9" }, "1 2 3 4", "" },
      { { "5 6" }, "5 6 3 4", "" },
      { { "1", "2" }, "5 6 3 4", RectIMessage },
   });
   runSteps(TypeRectF, {
      { { "0.5 1 2 3.25" }, "0.5 1 2 3.25", "" },
      { { "1", "2", "3", "4" }, "1 2 3 4", "" },
      { { "1", "2", "3", "4", "5" }, "1 2 3 4", RectFMessage },
   });
   runSteps(TypeBox3F, {
      { { "-1 -2 -3 1 2 3" }, "-1 -2 -3 1 2 3", "" },
      { { "9 9" }, "9 9 -3 1 2 3", "" },
      { { "1", "2", "3", "4", "5", "6" }, "9 9 -3 1 2 3", BoxMessage }, // one text only
   });
}

TEST(MathConsoleTypes, MatrixPosition)
{
   // Starting from the identity so that the rotation part is visible to stay.
   MatrixF m(true);
   ConsoleCapture capture;
   auto set = [&m](std::vector<const char*> args) {
      Con::parseTypedValue(TypeMatrixPosition, &m, 0, S32(args.size()), args.data(), nullptr, 0);
      return std::string(Con::formatTypedValue(TypeMatrixPosition, &m, 0, nullptr, 0));
   };
   EXPECT_EQ(set({ "1 2 3" }), "1 2 3");
   EXPECT_EQ(set({ "4 5" }), "4 5 0");           // one text: unread parts are 0, w is 1
   EXPECT_EQ(set({ "1 2 3 0.5" }), "1 2 3 0.5"); // w shown when it is not 1
   EXPECT_EQ(set({ "1 2 3" }), "1 2 3");
   EXPECT_EQ(set({ "1.7", "2" }), "1 2 3");      // separate arguments: integers, z and w kept
   EXPECT_EQ(set({ "7", "8", "9", "2" }), "7 8 9 2");
   EXPECT_TRUE(printedTexts().empty());
   EXPECT_EQ(set({ "1", "2", "3", "4", "5" }), "7 8 9 2");
   EXPECT_EQ(printedTexts(), std::vector<std::string>{ PositionMessage });
   EXPECT_EQ(m[0], 1.0f);
   EXPECT_EQ(m[5], 1.0f);
}

TEST(MathConsoleTypes, MatrixRotation)
{
   MatrixF m(true);
   m.setPosition(Point3F(4.0f, 5.0f, 6.0f));
   ConsoleCapture capture;
   auto set = [&m](std::vector<const char*> args) {
      Con::parseTypedValue(TypeMatrixRotation, &m, 0, S32(args.size()), args.data(), nullptr, 0);
      return std::string(Con::formatTypedValue(TypeMatrixRotation, &m, 0, nullptr, 0));
   };
   EXPECT_EQ(set({ "0 0 1 90" }), "0 0 1 90");
   // The engine's convention: +90 degrees about z takes x to -y.
   Point3F p;
   m.transformVector(Point3F(1.0f, 0.0f, 0.0f), p);
   EXPECT_NEAR(p.x, 0.0f, 1e-6f);
   EXPECT_NEAR(p.y, -1.0f, 1e-6f);
   EXPECT_EQ(m.getPosition(), Point3F(4.0f, 5.0f, 6.0f)); // translation stays
   EXPECT_EQ(m[15], 1.0f);

   EXPECT_EQ(set({ "0", "-1", "0", "45" }), "0 -1 0 45");
   EXPECT_EQ(set({ "1 0 0 180" }), "1 0 0 180");
   EXPECT_TRUE(printedTexts().empty());
   EXPECT_EQ(set({ "1", "0" }), "1 0 0 0");                // wrong count: no rotation
   EXPECT_EQ(printedTexts(), std::vector<std::string>{ RotationMessage });
   EXPECT_TRUE(m(0, 0) == 1.0f && m(1, 1) == 1.0f && m(2, 2) == 1.0f);
}

TEST(MathConsoleTypes, ClassNamesAndSizes)
{
   struct Case
   {
      S32 type;
      const char* className;
      S32 size;
   };
   const Case cases[] = {
      { TypePoint2I, "Point2I", 8 },  { TypePoint2F, "Point2F", 8 },   { TypePoint3F, "Point3F", 12 },
      { TypePoint4F, "Point4F", 16 }, { TypeRectI, "RectI", 16 },      { TypeRectF, "RectF", 16 },
      { TypeBox3F, "Box3F", 24 },     { TypeMatrixPosition, "MatrixPosition", 64 }, { TypeMatrixRotation, "MatrixRotation", 64 },
   };
   ConsoleCapture capture; // starts the console, which builds the type table
   for (const Case& c : cases)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(c.type);
      ASSERT_NE(type, nullptr);
      EXPECT_STREQ(type->getTypeClassName(), c.className);
      EXPECT_EQ(type->getTypeSize(), c.size);
      EXPECT_FALSE(type->isDatablockType());
   }
}

TEST(MathConsoleTypes, ColoursKeepDefaultsForMissingChannels)
{
   ConsoleCapture capture;
   runSteps(TypeColorI, {
      { { "255 128 0" }, "255 128 0 255", "" },
      { { "10" }, "10 0 0 255", "" },
      { { "1", "2", "3" }, "1 2 3 255", "" },
   });
   runSteps(TypeColorF, {
      { { "0.5 0.5 0.5 0.5" }, "0.5 0.5 0.5 0.5", "" },
      { { "0.25 1" }, "0.25 1 0 1", "" },
   });
}
