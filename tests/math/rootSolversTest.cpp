// rootSolversTest.cpp -- quadratic, cubic and quartic root solvers.
#include "math/rootSolvers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   struct Case
   {
      std::vector<F32> coefficients; // highest power first
      std::vector<F32> roots;
   };

   void check(const Case& c)
   {
      F32 roots[4] = { -99.0f, -99.0f, -99.0f, -99.0f };
      const std::vector<F32>& k = c.coefficients;
      U32 count = 0;
      if (k.size() == 3)
         count = mathSolveQuadratic(k[0], k[1], k[2], roots);
      else if (k.size() == 4)
         count = mathSolveCubic(k[0], k[1], k[2], k[3], roots);
      else
         count = mathSolveQuartic(k[0], k[1], k[2], k[3], k[4], roots);
      std::string name;
      for (F32 v : k)
         name += std::to_string(v) + " ";
      ASSERT_EQ(count, c.roots.size()) << name;
      for (U32 i = 0; i < count; i++)
         EXPECT_NEAR(roots[i], c.roots[i], 1e-3f) << name << "root " << i;
   }
}

TEST(RootSolvers, Quadratic)
{
   const Case cases[] = {
      { { 1, -3, 2 }, { 1, 2 } },
      { { 1, 2, 1 }, { -1 } },
      { { 0, 0, 5 }, {} },
      { { 0, 2, -3 }, { 1.5f } },  // reduces to linear
      { { -2, 0, 8 }, { -2, 2 } }, // negative leading coefficient still ascending
      { { 1, 0, 1 }, {} },
   };
   for (const Case& c : cases)
      check(c);
}

TEST(RootSolvers, Cubic)
{
   const Case cases[] = {
      { { 1, -6, 11, -6 }, { 1, 2, 3 } },
      { { 2, -4, -22, 24 }, { -3, 1, 4 } },
      { { 1, 0, 0, -8 }, { 2 } },            // one real root
      { { 1, -3, 3, -1 }, { 1 } },           // triple root
      { { 1, 0, -3, 2 }, { -2, 1 } },        // double root at 1
      { { 0, 1, -3, 2 }, { 1, 2 } },         // reduces to quadratic
   };
   for (const Case& c : cases)
      check(c);
}

TEST(RootSolvers, Quartic)
{
   const Case cases[] = {
      // Symmetric quartics: an exact zero in the factorisation that rounding
      // in F32 would otherwise turn negative and lose every root.
      { { 1, 0, -5, 0, 4 }, { -2, -1, 1, 2 } },
      { { 1, -10, 35, -50, 24 }, { 1, 2, 3, 4 } },
      { { 2, 0, -10, 0, 8 }, { -2, -1, 1, 2 } },
      { { 1, 2, -241, -242, 14520 }, { -12, -11, 10, 11 } }, // symmetric about -0.5
      { { 1, -11, 41, -61, 30 }, { 1, 2, 3, 5 } },
      { { 1, 0, 0, 0, -16 }, { -2, 2 } },
      { { 1, -3, 3, -3, 2 }, { 1, 2 } },             // plus the pair +-i
      { { 1, 0, 0, 0, 1 }, {} },                     // no real roots
      { { 1, -6, 11, -6, 0 }, { 0, 1, 2, 3 } },
      { { 1, -4, -1, 10, 0 }, { -1.4494897f, 0, 2, 3.4494897f } },
      { { 1, -12, 41, -42, 0 }, { 0, 2, 3, 7 } },    // a root at the centre
      { { 0, 1, -6, 11, -6 }, { 1, 2, 3 } },         // reduces to cubic
   };
   for (const Case& c : cases)
      check(c);
}
