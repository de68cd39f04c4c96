// mathRoutinesTest.cpp -- scalar helpers and the per-processor routine table.
#include "math/matrix.h"
#include "math/quat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

namespace
{
   // Restores the portable table whatever a test installed.
   struct RoutineTableTest : ::testing::Test
   {
      void TearDown() override { mathInstallPortableRoutines(); }
   };

   // Elements are stored row by row, so a count of 12 compares the first three rows and leaves out
   // the bottom one.
   void expectMatrixNear(const MatrixF& a, const MatrixF& b, F32 tolerance, U32 count = 16)
   {
      for (U32 i = 0; i < count; i++)
         EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
   }
}

TEST(MathScalar, Comparisons)
{
   // The two checks enclose the default tolerance: a difference of 0.00009 still counts as equal,
   // 0.0002 does not.
   EXPECT_TRUE(mathIsEqual(1.0f, 1.00009f));
   EXPECT_FALSE(mathIsEqual(1.0f, 1.0002f));
   EXPECT_TRUE(mathIsEqualTol(1.0f, 1.5f, 0.5f));
   EXPECT_TRUE(mathGreaterOrEqual(0.99995f, 1.0f));
   EXPECT_FALSE(mathGreaterOrEqual(0.999f, 1.0f));
   EXPECT_TRUE(mathLessOrEqual(1.00005f, 1.0f));
   EXPECT_EQ(mathClampF(5.0f, 3.0f, 1.0f), 3.0f); // min above max gives min
   EXPECT_EQ(mathClampF(0.5f, 0.0f, 1.0f), 0.5f);
   EXPECT_EQ(mathClampI(-7, 0, 10), 0);
   // The result takes the sign of the dividend, as with the C library's fmod.
   EXPECT_FLOAT_EQ(mathFmod(-7.0f, 3.0f), -1.0f);
   F32 lo, hi;
   mathMinMax(4.0f, -2.0f, lo, hi);
   EXPECT_EQ(lo, -2.0f);
   EXPECT_EQ(hi, 4.0f);
   EXPECT_EQ(conCharToLower('Q'), 'q');
   // '[' comes right after 'Z' in ASCII, so it would catch a range that is one too long. 0xC4
   // shows that characters outside ASCII are left alone.
   EXPECT_EQ(conCharToLower('['), '[');
   EXPECT_EQ(conCharToLower(char(0xC4)), char(0xC4));
}

TEST_F(RoutineTableTest, MulDivNeverTraps)
{
   struct Case
   {
      S32 a, b, c;
      // The portable routine multiplies in 32 bits and the wide one in 64. For 100000 * 100000 the
      // product 10000000000 wraps to 1410065408, and divided by 100000 that gives 14100 instead of
      // 100000.
      S32 portable, wide;
   };
   const Case cases[] = {
      { 6, 7, 2, 21, 21 },
      { -9, 4, 5, -7, -7 },                             // truncated toward zero
      { 100000, 100000, 100000, 14100, 100000 },        // the 32-bit product wraps
      { 5, 5, 0, 0, 0 },                                // zero divisor
      { INT_MIN, 1, -1, INT_MAX, INT_MAX },             // quotient beyond the range saturates
      { INT_MAX, INT_MAX, 1, 1, INT_MAX },
      { INT_MIN, INT_MAX, 1, INT_MIN, INT_MIN },
   };
   for (const Case& c : cases)
   {
      // The table is shared by all callers, so the wanted set is installed again right before each
      // call.
      mathInstallPortableRoutines();
      EXPECT_EQ(mathMulDivS(c.a, c.b, c.c), c.portable) << c.a << " " << c.b << " " << c.c;
      mathInstallWideMulDivRoutines();
      EXPECT_EQ(mathMulDivS(c.a, c.b, c.c), c.wide) << c.a << " " << c.b << " " << c.c;
   }

   mathInstallWideMulDivRoutines();
   EXPECT_EQ(mathMulDivU(4000000000u, 3u, 4u), 3000000000u);
   EXPECT_EQ(mathMulDivU(4000000000u, 4000000000u, 1u), UINT_MAX);
   EXPECT_EQ(mathMulDivU(1u, 1u, 0u), 0u);
   mathInstallPortableRoutines();
   // 65536 * 65536 is exactly 2^32, which wraps to 0 in the portable routine.
   EXPECT_EQ(mathMulDivU(65536u, 65536u, 1u), 0u);
   EXPECT_EQ(mathMulDivU(7u, 3u, 0u), 0u);
}

TEST(MathRoutines, CatmullRomAndNormalize)
{
   // The curve runs from the second value at 0 to the third at 1; the outer two only shape it in
   // between.
   EXPECT_FLOAT_EQ(mathCatmullRom(0.0f, 9.0f, 2.0f, 5.0f, -4.0f), 2.0f);
   EXPECT_FLOAT_EQ(mathCatmullRom(1.0f, 9.0f, 2.0f, 5.0f, -4.0f), 5.0f);
   EXPECT_FLOAT_EQ(mathCatmullRom(0.5f, 0.0f, 1.0f, 2.0f, 3.0f), 1.5f);

   // A vector without length has no direction, so it becomes the unit z axis instead of being
   // divided by zero.
   Point3F zero(0.0f, 0.0f, 0.0f);
   mathPoint3FNormalize(zero);
   EXPECT_EQ(zero, Point3F(0.0f, 0.0f, 1.0f));
   Point3F p(0.0f, 3.0f, 4.0f);
   p.normalize();
   EXPECT_FLOAT_EQ(p.y, 0.6f);
   EXPECT_FLOAT_EQ(p.z, 0.8f);
}

TEST(MathRoutines, MatrixInverseTransposeScale)
{
   MatrixF m;
   AxisAngleF(Point3F(0.0f, 0.0f, 1.0f), MathPiF / 2.0f).toMatrix(m);
   m.setPosition(Point3F(1.0f, 2.0f, 3.0f));
   MatrixF inv = m;
   inv.inverse();
   MatrixF product;
   product.mul(inv, m);
   expectMatrixNear(product, MatrixF(true), 1e-6f, 12);
   // A rotation has determinant 1, and the position set above must not change that.
   EXPECT_NEAR(m.determinant(), 1.0f, 1e-6f);

   MatrixF t;
   for (U32 i = 0; i < 16; i++)
      t[i] = F32(i);
   t.transpose();
   for (U32 r = 0; r < 4; r++)
      for (U32 c = 0; c < 4; c++)
         EXPECT_EQ(t(r, c), F32(c * 4 + r));
   // After the transpose t(3, 0) is 3, t(3, 2) is 11 and t(3, 3) is 15. Scaling gives 3 * 2 = 6
   // and 11 * 4 = 44, and the last column keeps its 15.
   t.scale(Point3F(2.0f, 3.0f, 4.0f));
   EXPECT_EQ(t(3, 0), 6.0f);  // all four rows of columns 0..2 are scaled
   EXPECT_EQ(t(3, 2), 44.0f);
   EXPECT_EQ(t(3, 3), 15.0f);
}

TEST_F(RoutineTableTest, PackedProductMatchesPortable)
{
   if (!mathInstallSSERoutines())
      GTEST_SKIP() << "no packed variant in this build";
   // The fixed seed gives the same matrices on every run, so a failure can be repeated.
   std::mt19937 gen(5);
   std::uniform_real_distribution<F32> dist(-100.0f, 100.0f);
   for (int round = 0; round < 50; round++)
   {
      MatrixF a, b, packed, portable;
      for (U32 i = 0; i < 16; i++)
      {
         a[i] = dist(gen);
         b[i] = dist(gen);
      }
      mathInstallSSERoutines();
      mathMatrixMultiply(a, b, packed);
      mathInstallPortableRoutines();
      mathMatrixMultiply(a, b, portable);
      // An element sums four products of up to 10000 each, and near 40000 neighbouring F32 values
      // are about 0.004 apart. The tolerance leaves room for a different order of rounding.
      expectMatrixNear(packed, portable, 1e-2f);
   }
}
