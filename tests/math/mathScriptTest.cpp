// mathScriptTest.cpp -- the vector, transform, scalar and random script functions.
#include "math/random.h"
#include "platform/gameInterface.h"

#include "support/printedLines.h"

#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
   // Calls console functions by name with text arguments and checks the text they return. The
   // table-driven tests hand rows to runCalls, which labels a row, executes it through call, and
   // compares the answer exactly or, for approximate rows, through expectNumbersNear. The two
   // random tests work without a table because their calls depend on the state left in
   // gScriptRandom, so they seed it before they read or draw. The tests also require that the
   // console printed nothing.
   struct Call
   {
      std::vector<const char*> argv; // function name first
      // Compared as text by default, so spacing and the number of digits matter too.
      const char* result;
      bool approximate = false;      ///< compare number by number within 1e-5
   };

   // Reads at most 16 numbers from each text. The counts must agree first, so a result with a
   // component too few or too many fails before values are compared. The ASSERT leaves only this
   // helper, and the caller's remaining rows still run.
   void expectNumbersNear(const std::string& actual, const std::string& expected, const std::string& where)
   {
      std::vector<F32> a(16, 0.0f), e(16, 0.0f);
      S32 na = Platform::scanFloats(actual.c_str(), a.data(), 16);
      S32 ne = Platform::scanFloats(expected.c_str(), e.data(), 16);
      ASSERT_EQ(na, ne) << where << ": " << actual;
      for (S32 i = 0; i < na; i++)
         EXPECT_NEAR(a[i], e[i], 1e-5f) << where << ": " << actual;
   }

   // The argument count includes the function name in argv[0]. Returning std::string lets callers
   // keep results across later calls, and makes EXPECT_EQ against a literal compare characters
   // instead of addresses.
   std::string call(std::vector<const char*> argv)
   {
      return Con::executeFunction(S32(argv.size()), argv.data());
   }

   // One capture spans the whole table, so an unexpected console message fails the check after the
   // loop and is not tied to a row.
   void runCalls(const std::vector<Call>& calls)
   {
      ConsoleCapture capture;
      for (const Call& c : calls)
      {
         // Builds a failure label that reads like the call, for example VectorAdd '1 2 3' '4 5 6'.
         std::string where = c.argv[0];
         for (size_t i = 1; i < c.argv.size(); i++)
            where += std::string(" '") + c.argv[i] + "'";
         if (c.approximate)
            expectNumbersNear(call(c.argv), c.result, where);
         else
            EXPECT_EQ(call(c.argv), c.result) << where;
      }
      EXPECT_TRUE(printedTexts().empty());
   }
}

// The inputs give short exact decimals, so plain text comparison works: "3 0 4" has length 5 and
// normalises to 0.6 0 0.8, and the points 1 1 1 and 4 5 1 differ by 3, 4, 0 and lie 5 apart.
TEST(MathScript, Vectors)
{
   runCalls({
      { { "VectorAdd", "1 2 3", "4 5 6" }, "5 7 9" },
      { { "VectorAdd", "1", "0 1" }, "1 1 0" },                 // missing components are 0
      { { "VectorSub", "1 2 3", "4 5 6" }, "-3 -3 -3" },
      { { "VectorScale", "1 -2 0.5", "2" }, "2 -4 1" },
      { { "VectorNormalize", "3 0 4" }, "0.6 0 0.8" },
      { { "VectorNormalize", "0 0 0" }, "0 0 0" },              // zero stays zero
      { { "VectorNormalize", "nan inf x" }, "0 0 0" },
      { { "VectorDot", "1 2 3", "4 5 6" }, "32" },
      { { "VectorCross", "1 0 0", "0 1 0" }, "0 0 1" },
      { { "VectorDist", "1 1 1", "4 5 1" }, "5" },
      { { "VectorLen", "0 3 4" }, "5" },
      { { "getBoxCenter", "-1 0 2 3 4 2" }, "1 2 2" },
   });
}

// A transform is written as position, axis, angle. MatrixCreate takes its angle in degrees but
// returns radians (180 becomes 3.14159), while the other functions here read radians. In the
// MatrixMultiply row the left turn of 0.5 takes 0 1 0 to sin 0.5, cos 0.5, or 0.479426 0.877583;
// adding the left position 1 0 0 gives 1.47943 0.877583, and the angles add to 0.75.
TEST(MathScript, Transforms)
{
   runCalls({
      { { "MatrixCreate", "1 2 3", "0 0 1 180" }, "1 2 3 0 0 1 3.14159" },
      { { "MatrixCreateFromEuler", "0 0 1.5" }, "0 0 0 0 0 1 1.5" },
      { { "MatrixCreateFromEuler", "0 0 0" }, "0 0 0 1 0 0 0" },
      // The engine's convention: +90 degrees about z takes x to -y.
      { { "MatrixMulVector", "5 5 5 0 0 1 1.5707964", "1 0 0" }, "0 -1 0", true },
      { { "MatrixMulPoint", "5 5 5 0 0 1 1.5707964", "1 0 0" }, "5 4 5", true },
      { { "MatrixMulPoint", "1 2 3", "1 1 1" }, "2 3 4" },     // no rotation given
      // The right transform acts first: its position is turned by the left rotation.
      { { "MatrixMultiply", "1 0 0 0 0 1 0.5", "0 1 0 0 0 1 0.25" }, "1.47943 0.877583 0 0 0 1 0.75", true },
      { { "VectorOrthoBasis", "0 0 1 1.5707964" }, "0 -1 0 1 0 0 0 0 1", true },
   });
}

// For mFloatLength, a precision of 12 or -1 gives nine decimals, and 0 drops the point altogether.
// mAtan takes two arguments and keeps the quadrant: 1 and -1 give three quarters of pi, where a
// plain quotient would give minus a quarter.
TEST(MathScript, Scalars)
{
   runCalls({
      { { "mFloor", "-1.5" }, "-2" },
      { { "mCeil", "1.2" }, "2" },
      { { "mFloor", "1e30" }, "2147483647" },                  // saturates instead of overflowing
      { { "mRound", "0.5" }, "1" },
      { { "mRound", "2.1" }, "3" },                            // not to the nearest: see its contract
      { { "mRound", "-0.7" }, "-1" },
      { { "mRound", "0.4" }, "0" },
      { { "mFloatLength", "3.14159", "2" }, "3.14" },
      { { "mFloatLength", "1.5", "12" }, "1.500000000" },
      { { "mFloatLength", "2.5", "-1" }, "2.500000000" },
      { { "mFloatLength", "2.5", "0" }, "2" },
      { { "mAbs", "-3.5" }, "3.5" },
      { { "mSqrt", "16" }, "4" },
      { { "mPow", "2", "10" }, "1024" },
      { { "mLog", "1" }, "0" },
      { { "mSin", "0" }, "0" },
      { { "mCos", "0" }, "1" },
      { { "mTan", "0" }, "0" },
      { { "mAsin", "1" }, "1.5708" },
      { { "mAcos", "1" }, "0" },
      { { "mAtan", "1", "-1" }, "2.35619" },
      { { "mRadToDeg", "3.14159265" }, "180" },
      { { "mDegToRad", "180" }, "3.14159" },
      { { "mClamp", "5", "0", "3" }, "3" },
      { { "mClamp", "5", "3", "1" }, "3" },                    // min above max gives min
   });
}

// The result starts with the number of real roots, followed by the roots in ascending order.
// Unused places are filled with 0, so "1 -1 0" means the single root -1 and not a second root at
// 0.
TEST(MathScript, Solvers)
{
   runCalls({
      { { "mSolveQuadratic", "1", "-3", "2" }, "2 1 2" },
      { { "mSolveQuadratic", "1", "2", "1" }, "1 -1 0" },
      { { "mSolveQuadratic", "0", "0", "5" }, "0 0 0" },
      { { "mSolveCubic", "1", "-6", "11", "-6" }, "3 1 2 3" },
      { { "mSolveQuartic", "1", "0", "-5", "0", "4" }, "4 -2 -1 1 2" },
      { { "mSolveQuartic", "1", "-10", "35", "-50", "24" }, "4 1 2 3 4" },
      { { "mSolveQuartic", "1", "-11", "41", "-61", "30" }, "4 1 2 3 5" },
   });
}

TEST(MathScript, RandomNumbers)
{
   ConsoleCapture capture;
   // The script functions draw from this shared generator, so a fixed seed makes the whole run of
   // draws below repeatable.
   gScriptRandom.setSeed(42);
   EXPECT_EQ(call({ "getRandomSeed" }), "42");
   std::vector<std::string> first;
   // The bounds are given high first on purpose: the draws must still fall in 2 to 5.
   for (int i = 0; i < 20; i++)
      first.push_back(call({ "getRandom", "5", "2" }));
   gScriptRandom.setSeed(42);
   for (int i = 0; i < 20; i++)
   {
      std::string again = call({ "getRandom", "5", "2" });
      EXPECT_EQ(again, first[i]);
      int v = std::atoi(again.c_str());
      EXPECT_TRUE(v >= 2 && v <= 5) << again;
   }
   for (int i = 0; i < 20; i++)
   {
      // A single argument n means 0 to n inclusive, and a negative n yields 0.
      EXPECT_EQ(call({ "getRandom", "0" }), "0");
      EXPECT_EQ(call({ "getRandom", "-7" }), "0");
      int n = std::atoi(call({ "getRandom", "3" }).c_str());
      EXPECT_TRUE(n >= 0 && n <= 3);
      F32 unit = F32(std::atof(call({ "getRandom" }).c_str()));
      EXPECT_TRUE(unit >= 0.0f && unit < 1.0f);
   }
   // Spans of the whole 32-bit range neither trap nor wrap.
   EXPECT_NE(call({ "getRandom", "2147483647" }), "");
   // This span holds 2^32 values, a count that wraps to 0 in 32 bits and would then be a zero
   // divisor.
   EXPECT_NE(call({ "getRandom", "-2147483648", "2147483647" }), "");
   EXPECT_TRUE(printedTexts().empty());
}

// Records two seedings, then plays them back against different live arguments. Playback must make
// the same calls in the same order, since each setRandomSeed takes the next recorded seed until
// the journal runs out.
TEST(MathScript, RandomSeedGoesThroughTheJournal)
{
   ConsoleCapture capture;
   const std::string path = ::testing::TempDir() + "ombrastel_random_seed.jrn";
   {
      // The inner scope ends the recorder before the player opens the same path.
      GameInterface recorder;
      ASSERT_TRUE(recorder.startJournalRecording(path.c_str()));
      call({ "setRandomSeed", "77" });
      EXPECT_EQ(call({ "getRandomSeed" }), "77");
      call({ "setRandomSeed" }); // the tick count, recorded as well
   }
   // The tick count cannot be known in advance, so the seed it produced is kept here, before any
   // draw changes it, for comparison after playback.
   S32 tickSeed = gScriptRandom.getState();
   {
      GameInterface player;
      ASSERT_TRUE(player.startJournalPlayback(path.c_str(), false));
      call({ "setRandomSeed", "5" });
      EXPECT_EQ(call({ "getRandomSeed" }), "77"); // the recorded seed wins
      call({ "setRandomSeed", "6" });
      EXPECT_EQ(gScriptRandom.getState(), tickSeed);
      call({ "setRandomSeed", "8" });             // journal finished: the live seed
      EXPECT_EQ(call({ "getRandomSeed" }), "8");
   }
   std::remove(path.c_str());
   EXPECT_TRUE(printedTexts().empty());
}
