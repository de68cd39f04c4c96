// randomTest.cpp -- the Park-Miller and R250 generators.
#include "math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

// Pins the two random generators to known or repeatable sequences, then checks how the shared base
// class turns a raw 31-bit draw into a range or a fraction. The generator tests seed, draw and
// compare. The range test replaces the generator with one that returns a chosen value, so the
// arithmetic can be worked out by hand.
TEST(MRandomLCG, MinimalStandardSequence)
{
   MRandomLCG gen(1);
   const U32 expected[] = { 16807u, 282475249u, 1622650073u, 984943658u, 1144108930u,
                            470211272u, 101027544u, 1457850878u, 1458777923u, 2007237709u };
   for (U32 value : expected)
      EXPECT_EQ(gen.randI(), value);

   // Park and Miller's published check: the 10000th value from seed 1.
   MRandomLCG check(1);
   U32 last = 0;
   for (int i = 0; i < 10000; i++)
      last = check.randI();
   EXPECT_EQ(last, 1043618065u);
}

TEST(MRandomLCG, SeedEdges)
{
   MRandomLCG zero(0);
   for (int i = 0; i < 5; i++)
      EXPECT_EQ(zero.randI(), 0u);

   // Negative seeds (reachable from scripts) still give 31-bit values.
   MRandomLCG negative(-1);
   // The product -16807 is brought into range by adding the modulus 2^31 - 1.
   EXPECT_EQ(negative.randI(), 2147483647u - 16807u);
   MRandomLCG lowest(INT_MIN);
   for (int i = 0; i < 100; i++)
      EXPECT_LE(lowest.randI(), 2147483647u);

   MRandomLCG gen(42);
   EXPECT_EQ(gen.getState(), 42);
   gen.randI();
   // The product, 705894, is below the modulus, so no reduction shows in the state.
   EXPECT_EQ(gen.getState(), 42 * 16807);
}

TEST(MRandomR250, RepeatsPerSeedAndStaysIn31Bits)
{
   MRandomR250 gen(1234);
   std::vector<U32> first;
   for (int i = 0; i < 600; i++) // more than one turn of the 250-word register
   {
      U32 v = gen.randI();
      EXPECT_LE(v, 2147483647u);
      first.push_back(v);
   }
   // Reseeding must rebuild the whole register, or words left from the 600 draws would change the
   // replay.
   gen.setSeed(1234);
   for (U32 v : first)
      EXPECT_EQ(gen.randI(), v);
   MRandomR250 other(1235);
   EXPECT_NE(other.randI(), first[0]);
}

namespace
{
   // Returns the same draw each time and ignores seeding, leaving only the base class's range
   // arithmetic under test.
   struct FixedGenerator : MRandomGenerator
   {
      U32 value;
      explicit FixedGenerator(U32 v) : value(v) {}
      void setSeed(S32) override {}
      U32 randI() override { return value; }
   };
}

TEST(MRandomGenerator, RangesNeverTrap)
{
   struct Case
   {
      U32 draw;
      S32 min, max, expected;
   };
   // In the first row the range 2 to 5 has 4 values and 7 % 4 is 3, giving 5.
   const Case cases[] = {
      { 7u, 2, 5, 2 + 7 % 4 },
      { 0u, -3, -3, -3 },
      { 2147483647u, INT_MIN, INT_MAX, INT_MIN + 2147483647 }, // the full span: no zero divisor
      { 5u, INT_MIN, INT_MAX, INT_MIN + 5 },
      { 9u, 0, INT_MAX, 9 },
      { 9u, 5, 2, 5 },                                          // max below min
   };
   for (const Case& c : cases)
   {
      FixedGenerator gen(c.draw);
      EXPECT_EQ(gen.nextIntInRange(c.min, c.max), c.expected) << c.min << ".." << c.max;
   }

   FixedGenerator top(2147483647u);
   // As an F32 the largest draw rounds up to 2^31, so dividing it by 2^31 without further care
   // would give exactly 1.
   EXPECT_LT(top.randF(), 1.0f);
   FixedGenerator half(1u << 30);
   EXPECT_EQ(half.randF(), 0.5f);
   EXPECT_EQ(half.nextFloatInRange(2.0f, 4.0f), 3.0f);
}
