// utilityTest.cpp -- the 2D words, name tables, geometry routines, point lists and utility script functions.
#include "console/consoleCapture.h"
#include "console/simTestFixture.h"
#include "core/vector.h"
#include "scene2d/point2FListType.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelNameTables.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// Exercises the 2D text, name, geometry, point list and script helpers, first by direct C++ calls
// and then through the console. The script tests hold tables of argument lists whose first entry
// is the function name, run them with Con::executeFunction and compare the returned text.
// ConsoleCapture records what is printed, so a test can demand a warning or demand silence. The
// last test needs live scene objects, so it runs on the SimTest fixture and also puts a time limit
// on reading very long lists.
TEST(QelText, WordsAndPoints)
{
   // Spaces, a tab and a newline all separate words, and a run of them counts once, so this text
   // holds a, b and c at indexes 0 to 2.
   const char* text = "  a\tb \n c  ";
   EXPECT_EQ(qelGetWordCount(text), 3u);
   EXPECT_EQ(qelGetWordCount(""), 0u);
   EXPECT_EQ(qelGetWordCount(nullptr), 0u);
   EXPECT_STREQ(qelGetWord(text, 2), "c");
   // A missing word comes back as one space, not as an empty string or null, both past the end and
   // for a negative index.
   EXPECT_STREQ(qelGetWord(text, 3), " ");
   EXPECT_STREQ(qelGetWord(text, -1), " ");
   // An overlong word is cut, not refused: 5000 letters come back as the first 4095.
   std::string longWord(5000, 'x');
   EXPECT_EQ(std::string(qelGetWord(longWord.c_str(), 0)).size(), 4095u);

   // The second argument is the index of the first word to read, so from index 1 x is 2.5 and y is
   // -3.
   Point2F p = qelParsePoint2F("1 2.5 -3", 1);
   EXPECT_FLOAT_EQ(p.x, 2.5f);
   EXPECT_FLOAT_EQ(p.y, -3.0f);
   // Too few words zero the whole point: only "2" is left from index 1, and it is not kept as x.
   EXPECT_EQ(qelParsePoint2F("1 2", 1), Point2F(0.0f, 0.0f));
   EXPECT_EQ(qelParsePoint3F("1 2 3", 0), Point3F(1.0f, 2.0f, 3.0f));
   EXPECT_EQ(qelParsePoint3F("1 2", 0), Point3F(0.0f, 0.0f, 0.0f));
}

TEST(QelNameTables, LookupIgnoresCaseAndReportsMissing)
{
   EXPECT_EQ(qelSrcBlendFactorFromName("src_alpha"), 770);
   // The source and destination tables differ: SRC_COLOR is missing from the first, which gives
   // -1, but is 768 in the second.
   EXPECT_EQ(qelSrcBlendFactorFromName("SRC_COLOR"), -1);
   EXPECT_EQ(qelDstBlendFactorFromName("SRC_COLOR"), 768);
   EXPECT_EQ(qelWorldLimitModeFromName("kill"), 6);
   // The limit mode lookup reports an unknown or null name as 7, not as the -1 of the blend
   // lookups.
   EXPECT_EQ(qelWorldLimitModeFromName("sideways"), 7);
   EXPECT_EQ(qelWorldLimitModeFromName(nullptr), 7);
   EXPECT_STREQ(qelSrcBlendFactorToName(776), "SRC_ALPHA_SATURATE");
   // Going from number to name, a value absent from the table gives an empty string, so the result
   // can be used as text without a null test.
   EXPECT_STREQ(qelDstBlendFactorToName(776), "");
   EXPECT_STREQ(qelWorldLimitModeToName(3), "BOUNCE");
}

TEST(QelGeometry, RotationAndTransforms)
{
   RotationMatrix2 r;
   r.setAngle(90.0f);
   // Direction a is (sin a, -cos a): "up" turned 90 degrees clockwise points right.
   Point2F right = r.apply(Point2F(0.0f, -1.0f));
   EXPECT_NEAR(right.x, 1.0f, 1e-6f);
   EXPECT_NEAR(right.y, 0.0f, 1e-6f);
   // The transpose of a rotation is its inverse, so this must bring (1, 0) back to the starting
   // (0, -1).
   Point2F back = r.applyTransposed(right);
   EXPECT_NEAR(back.y, -1.0f, 1e-6f);
   // The sine of this angle is about 8.7e-7, not zero, so the exact comparison passes only if
   // setAngle snaps tiny angles.
   r.setAngle(0.00005f);
   EXPECT_EQ(r.m[1], 0.0f);   // near zero is the exact identity

   r.setAngle(180.0f);
   Point2F out;
   // The point comes before the centre: the offset (1, 0) turns into (-1, 0), and adding the
   // centre (1, 1) gives (0, 1).
   qelRotatePointAbout(r, Point2F(2.0f, 1.0f), Point2F(1.0f, 1.0f), out);
   EXPECT_TRUE(pointsEqual(out, Point2F(0.0f, 1.0f)));
   // Rotation comes before the offset: (1, 0) becomes (-1, 0), then adding (10, 0) gives (9, 0).
   // The inverse below subtracts the offset first and then turns back.
   qelTransformPoint(r, Point2F(1.0f, 0.0f), Point2F(10.0f, 0.0f), out);
   EXPECT_TRUE(pointsEqual(out, Point2F(9.0f, 0.0f)));
   qelInverseTransformPoint(r, Point2F(9.0f, 0.0f), Point2F(10.0f, 0.0f), out);
   EXPECT_TRUE(pointsEqual(out, Point2F(1.0f, 0.0f)));
}

TEST(QelGeometry, BoxTests)
{
   // The corners are passed larger one first, so their order must not matter, and x = 1 shows that
   // the edge itself counts as inside.
   EXPECT_TRUE(qelPointInSegmentBox(Point2F(1.0f, 0.0f), Point2F(1.0f, 1.0f), Point2F(-1.0f, -1.0f)));
   EXPECT_FALSE(qelPointInSegmentBox(Point2F(1.01f, 0.0f), Point2F(1.0f, 1.0f), Point2F(-1.0f, -1.0f)));

   struct Case
   {
      Point2F start, end;
      bool hit;
      F32 fraction;
   };
   // The box runs from -1 to 1 on both axes. In the first row the segment covers 10 units and
   // meets x = -1 after 4, so the fraction is 0.4. The last row moves by (6, 6) and reaches x = -1
   // after a third of the way, exactly when y leaves at 1, so touching a single corner is a hit.
   const Case cases[] = {
      { { -5.0f, 0.0f }, { 5.0f, 0.0f }, true, 0.4f },
      { { 5.0f, 0.0f }, { -5.0f, 0.0f }, true, 0.4f },    // from the other side
      { { -5.0f, 2.0f }, { 5.0f, 2.0f }, false, 0.0f },
      { { 0.0f, 0.0f }, { 9.0f, 9.0f }, true, 0.0f },     // starts inside
      { { 0.0f, -5.0f }, { 0.0f, -3.0f }, false, 0.0f },  // stops short
      { { -3.0f, -1.0f }, { 3.0f, 5.0f }, true, 1.0f / 3.0f },
   };
   for (const Case& c : cases)
   {
      // Starts at a value no row expects, so a hit that fails to write the fraction is noticed.
      // For misses the fraction is not checked.
      F32 fraction = -1.0f;
      EXPECT_EQ(qelSegmentBoxEntry(c.start, c.end, Point2F(-1.0f, -1.0f), Point2F(1.0f, 1.0f), &fraction), c.hit)
         << c.start.x << "," << c.start.y;
      if (c.hit)
      {
         EXPECT_NEAR(fraction, c.fraction, 1e-6f);
      }
   }
}

TEST(QelPointList, TextRoundTrip)
{
   ConsoleCapture capture;
   Vector<Point2F> points;
   // Parses into the same list each time and formats it back, so each check covers both directions
   // and also shows that a new value replaces the old points.
   auto set = [&](std::vector<const char*> argv) {
      Con::parseTypedValue(TypePoint2FVector, &points, 0, S32(argv.size()), argv.data(), nullptr, 0);
      return std::string(Con::formatTypedValue(TypePoint2FVector, &points, 0, nullptr, 0));
   };
   EXPECT_EQ(set({ "1 2 3 4" }), "1.000 2.000 3.000 4.000");
   // Numbers are taken in pairs, and an odd one at the end is dropped, whether they come in one
   // string or as separate arguments.
   EXPECT_EQ(set({ "1 2 3" }), "1.000 2.000");
   EXPECT_EQ(set({ "5", "6", "7" }), "5.000 6.000");
   // The 1 loses its partner and 3 4 is never reached, so no point remains.
   EXPECT_EQ(set({ "1 1e39 3 4" }), "");   // a number past the float range ends the list
   EXPECT_EQ(set({ "" }), "");
   capture.clear();
   set({});
   EXPECT_TRUE(capture.saw("Vector<Point2F> must be set as { a, b, c, ... } or \"a b c ...\""));

   // Long lists are cut at whole points within 1023 characters.
   points.clear();
   for (int i = 0; i < 200; i++)
      points.pushBack(Point2F(1000.0f, 1000.0f));
   // A point takes 17 characters plus a separating space, so 56 points fill 1007 characters and a
   // 57th would pass 1023. Ending in a full "1000.000" shows that no number was cut in the middle.
   std::string text = Con::formatTypedValue(TypePoint2FVector, &points, 0, nullptr, 0);
   EXPECT_LE(text.size(), 1023u);
   EXPECT_EQ(text.substr(text.size() - 8), "1000.000");
}

TEST(QelScript, UtilityFunctions)
{
   ConsoleCapture capture;
   struct Call
   {
      std::vector<const char*> argv;
      const char* result;
   };
   // Bit numbers wrap at 32: "bit 32" is bit 0, and removing bit 35 from 15 clears bit 3 and
   // leaves 7. bitInverse prints its mask unsigned, while addBitToMask prints all ones as -1.
   // Angles run clockwise from up, with y growing downwards, so (0, -1) is 0, (1, 0) is 90 and (0,
   // 1) is 180. Normalising a zero vector gives zero instead of dividing by its length.
   const Call calls[] = {
      { { "getQELVersion" }, "v1.7.2" },
      { { "bit", "32" }, "1" },
      { { "bit", "3" }, "8" },
      { { "bitInverse", "0" }, "4294967294" },
      { { "addBitToMask", "4294967295", "3" }, "-1" },
      { { "removeBitFromMask", "15", "35" }, "7" },
      { { "bits", "0 1 33" }, "3" },
      { { "qelGetMin", "2", "-1.5" }, "-1.5" },
      { { "qelGetMax", "2", "-1.5" }, "2" },
      { { "qelVectorAdd", "1 2", "3 4" }, "4.000000 6.000000" },
      { { "qelVectorSub", "1 2", "3 5" }, "-2.000000 -3.000000" },
      { { "qelVectorMult", "1 2", "3 4" }, "3.000000 8.000000" },
      { { "qelVectorScale", "1 -2", "3" }, "3.000000 -6.000000" },
      { { "qelVectorNormalise", "0 0" }, "0.000000 0.000000" },
      { { "qelVectorNormalise", "3 4" }, "0.600000 0.800000" },
      { { "qelVectorDot", "1 2", "3 4" }, "11" },
      { { "qelVectorCompare", "1 2", "1 2", "0" }, "1" },
      { { "qelVectorCompare", "1 2", "1 2.001" }, "0" },
      { { "qelVectorDistance", "0 0", "3 4" }, "5" },
      { { "qelAngleBetween", "1 0", "0 1" }, "90" },
      { { "qelAngleBetween", "2 0", "-5 0" }, "180" },
      { { "qelAngleToPoint", "0 0", "1 0" }, "90" },
      { { "qelAngleToPoint", "0 0", "0 1" }, "180" },
      { { "qelAngleToPoint", "0 0", "0 -1" }, "0" },
      { { "qelVectorLength", "3 4" }, "5" },
      { { "qelRectNormalise", "5 1", "2 3" }, "2.000000 1.000000 5.000000 3.000000" },
      { { "qelAssertISV", "1", "never raised" }, "" },
   };
   for (const Call& c : calls)
   {
      // The table is const, so a copy supplies the changeable pointer array that is passed on.
      std::vector<const char*> argv = c.argv;
      EXPECT_EQ(std::string(Con::executeFunction(S32(argv.size()), argv.data())), c.result) << c.argv[0];
   }
   // None of the calls may warn, including the zero vector and the assertion whose condition
   // holds.
   EXPECT_EQ(capture.count(), 0u);
}

TEST(QelScript, BadVectorsWarnAndGiveEmptyResults)
{
   ConsoleCapture capture;
   struct Call
   {
      std::vector<const char*> argv;
      const char* result;
      const char* message;
   };
   // After a warning, functions that yield a vector or rectangle return an empty string, and those
   // that yield a number return 0. "1e39 1" has the right number of words but overflows a float,
   // so it is caught by the finite check and not by the count.
   const Call calls[] = {
      { { "qelVectorAdd", "1", "3 4" }, "", "qelVectorAdd() - Invalid number of parameters!" },
      { { "qelVectorDot", "1 2", "" }, "0", "qelVectorDot() - Invalid number of parameters!" },
      { { "qelVectorLength", "7" }, "0", "qelVectorLength() - Invalid number of parameters!" },
      { { "qelRectNormalise", "1 2", "3" }, "", "qelRectNormalise() - Invalid number of parameters!" },
      { { "qelVectorNormalise", "1e39 1" }, "", "qelVectorNormalise() - Vector '1e39 1' is not finite!" },
      { { "qelAngleToPoint", "0 0", "1 -1e39" }, "0", "qelAngleToPoint() - Vector '1 -1e39' is not finite!" },
      { { "bits", "" }, "0", "bits() - Invalid number of parameters!" },
   };
   for (const Call& c : calls)
   {
      // Cleared for each row, so a message left by an earlier call cannot satisfy this one.
      capture.clear();
      std::vector<const char*> argv = c.argv;
      EXPECT_EQ(std::string(Con::executeFunction(S32(argv.size()), argv.data())), c.result) << c.argv[0];
      EXPECT_TRUE(capture.saw(c.message)) << c.message;
   }
}

namespace
{
   class WordListTest : public SimTest
   {
   };
}

// A list of bit or mode numbers given as one argument of words is read in one
// pass: finding word i from the list's start each time took tens of seconds
// for a list this long (and longer still under the sanitizers).
TEST_F(WordListTest, LongListsReadInOnePass)
{
   // The only 5 comes last, after 200000 ones, so a result that includes 5 proves the list was
   // read to its end.
   std::string list;
   for (int i = 0; i < 200000; i++)
      list += "1 ";
   list += "5";
   Con::setVariable("$list", list.c_str());
   eval("new qelSceneObject(Box); new qelSceneGraph(Scene);");
   auto msToRun = [](const char* call) {
      const auto start = std::chrono::steady_clock::now();
      eval(call);
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
   };
   struct Case
   {
      const char* call;    ///< takes $list
      const char* check;   ///< script whose result shows the list was read
      const char* result;
   };
   // The rows depend on their order: setDebugOff shows something only because the row before it
   // turned modes 1 and 5 on. The value 34 is bit 1 plus bit 5, 2 + 32, and "110" joins the states
   // of modes 5, 1 and 2.
   const Case cases[] = {
      { "$r = bits($list);", "$r", "34" },
      { "Box.setCollisionLayers($list);", "Box.getCollisionLayers()", "1 5" },
      { "Box.setCollisionGroups($list);", "Box.getCollisionGroups()", "1 5" },
      { "Scene.setDebugOn($list);", "Scene.getDebugOn(5) @ Scene.getDebugOn(1) @ Scene.getDebugOn(2)", "110" },
      { "Scene.setDebugOff($list);", "Scene.getDebugOn(5) @ Scene.getDebugOn(1)", "00" },
   };
   for (const Case& c : cases)
   {
      EXPECT_LT(msToRun(c.call), 1000) << c.call;
      std::string check = std::string("return ") + c.check + ";";
      EXPECT_EQ(std::string(Con::evaluate(check.c_str(), false, nullptr)), c.result) << c.call;
   }

   // A scene object's own debug modes (no script getter).
   auto* box = dynamic_cast<qelSceneObject*>(Sim::findObject("Box"));
   ASSERT_NE(box, nullptr);
   eval("Box.setDebugOn(1, 5);");
   // Without a mask that is set first, the zero after setDebugOff would prove nothing.
   EXPECT_NE(box->getDebugMask(), 0u);
   EXPECT_LT(msToRun("Box.setDebugOff($list);"), 1000);
   EXPECT_EQ(box->getDebugMask(), 0u);
}
