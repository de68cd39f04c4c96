// bitRenderTest.cpp -- the scan-line rasterisers against a brute-force coverage test over a table of triangles.
#include "dgl/bitRender.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
   constexpr S32 MaskSize = 96;   // three words a row
   constexpr S32 MaskRows = 64;
   constexpr S32 WordsPerRow = MaskSize / 32;

   struct Mask
   {
      std::vector<U32> words = std::vector<U32>(size_t(WordsPerRow * MaskRows), 0u);
      bool at(S32 x, S32 y) const { return (words[size_t(y * WordsPerRow + x / 32)] >> (x % 32)) & 1u; }
      std::set<std::pair<S32, S32>> pixels() const
      {
         std::set<std::pair<S32, S32>> out;
         for (S32 y = 0; y < MaskRows; ++y)
            for (S32 x = 0; x < MaskSize; ++x)
               if (at(x, y))
                  out.insert({x, y});
         return out;
      }
   };

   struct Record
   {
      S16 start;
      S16 count;
      U32 callerData;   // the rest of a record belongs to the caller
   };

   S64 cross(const Point2I& p, const Point2I& q, const Point2I& r)
   {
      return S64(q.x - p.x) * (r.y - p.y) - S64(q.y - p.y) * (r.x - p.x);
   }

   /// The expected pixels of one triangle, computed per row with no edge
   /// stepping: each edge, taken from its upper end, meets row y at
   /// upper.x + (dx * (y - upper.y)) / dy (division truncating toward zero);
   /// the row's span runs from the smallest to the largest meeting point.
   std::set<std::pair<S32, S32>> bruteForce(const Point2I& p, const Point2I& q, const Point2I& r)
   {
      std::set<std::pair<S32, S32>> out;
      if (cross(p, q, r) > 0)
         return out;
      const Point2I v[3] = {p, q, r};
      S32 top = p.y, bottom = p.y;
      for (const Point2I& point : v)
      {
         top = std::min(top, point.y);
         bottom = std::max(bottom, point.y);
      }
      for (S32 y = top; y <= bottom; ++y)
      {
         std::vector<S32> xs;
         for (S32 e = 0; e < 3; ++e)
         {
            Point2I a = v[e], b = v[(e + 1) % 3];
            if (a.y > b.y)
               std::swap(a, b);
            if (a.y == b.y || y < a.y || y > b.y)
               continue;
            xs.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
         }
         if (xs.empty())   // all three on one row
            for (const Point2I& point : v)
               xs.push_back(point.x);
         const S32 lo = *std::min_element(xs.begin(), xs.end());
         const S32 hi = *std::max_element(xs.begin(), xs.end());
         for (S32 x = lo; x <= hi; ++x)
            out.insert({x, y});
      }
      return out;
   }

   /// Geometric check of a filled front-facing triangle: every lattice point
   /// inside it (border included) is set, and every set pixel lies less than
   /// one pixel to the side of the triangle on its own row.
   void expectCovers(const Mask& mask, const Point2I& p, const Point2I& q, const Point2I& r, const std::string& what)
   {
      const Point2I v[3] = {p, q, r};
      auto inside = [&](F64 x, F64 y) {
         // Front-facing triangles have cross <= 0: inside is on the non-positive side of every edge.
         for (S32 e = 0; e < 3; ++e)
         {
            const Point2I& a = v[e];
            const Point2I& b = v[(e + 1) % 3];
            F64 side = F64(b.x - a.x) * (y - a.y) - F64(b.y - a.y) * (x - a.x);
            if (side > 1e-9)
               return false;
         }
         return true;
      };
      const bool degenerate = cross(p, q, r) == 0;
      for (S32 y = 0; y < MaskRows; ++y)
         for (S32 x = 0; x < MaskSize; ++x)
         {
            if (!degenerate && inside(x, y))
            {
               EXPECT_TRUE(mask.at(x, y)) << what << ": lattice point (" << x << ", " << y << ") inside but not set";
            }
            if (mask.at(x, y) && !degenerate)
            {
               bool near = false;
               for (S32 step = -99; step <= 99 && !near; ++step)
                  near = inside(x + step / 100.0, y);
               EXPECT_TRUE(near) << what << ": pixel (" << x << ", " << y << ") set but a pixel or more outside";
            }
         }
   }

   /// Front-facing triangles (cross <= 0), many shapes and the edge cases.
   const std::vector<std::vector<Point2I>> kTriangles = {
      {{10, 2}, {3, 20}, {25, 14}},      // general, right edge bends at R
      {{10, 2}, {3, 14}, {25, 20}},      // general, left edge bends at Q
      {{0, 0}, {0, 10}, {10, 10}},       // flat bottom, vertical left
      {{0, 0}, {5, 10}, {10, 0}},        // flat top
      {{40, 5}, {31, 5}, {36, 30}},      // flat top, ties rotate
      {{2, 1}, {1, 40}, {3, 50}},        // tall and thin
      {{1, 3}, {90, 5}, {92, 4}},        // long and flat: spans cross word borders
      {{30, 8}, {30, 8}, {33, 8}},       // zero area on one row
      {{4, 9}, {4, 9}, {4, 9}},          // a single point
      {{0, 0}, {3, 2}, {6, 4}},          // collinear, uneven slope
      {{60, 0}, {33, 63}, {95, 63}},     // reaching the mask's far edges
      {{31, 10}, {31, 20}, {32, 20}},    // straddles a word border
      {{20, 10}, {5, 11}, {50, 12}},     // nearly flat with steep remainder
      {{50, 1}, {49, 60}, {51, 60}},
      {{7, 7}, {0, 30}, {64, 31}},
   };

   Mask renderList(const std::vector<Point2I>& points, const std::vector<U16>& indices)
   {
      Mask mask;
      Record record = {0, S16(indices.size()), 0xDEADBEEF};
      BitRender::renderTriangles(reinterpret_cast<const U8*>(&record), 1, sizeof(Record), indices.data(),
                                 points.data(), MaskSize, mask.words.data());
      return mask;
   }
}

TEST(BitRender, EveryTriangleOfTheTableMatchesTheBruteForceCoverage)
{
   for (size_t i = 0; i < kTriangles.size(); ++i)
   {
      const std::vector<Point2I>& t = kTriangles[i];
      ASSERT_LE(cross(t[0], t[1], t[2]), 0) << "table entry " << i << " must face front";
      // Every cyclic start of the same triangle fills the same pixels.
      for (S32 rotation = 0; rotation < 3; ++rotation)
      {
         const Point2I& p = t[size_t(rotation)];
         const Point2I& q = t[size_t((rotation + 1) % 3)];
         const Point2I& r = t[size_t((rotation + 2) % 3)];
         Mask mask;
         BitRender::fillTriangle(p, q, r, MaskSize, mask.words.data());
         const std::string what = "triangle " + std::to_string(i) + " rotation " + std::to_string(rotation);
         EXPECT_EQ(mask.pixels(), bruteForce(p, q, r)) << what;
         expectCovers(mask, p, q, r, what);
      }
   }
}

TEST(BitRender, ListsTakeTheirIndicesAsP0P2P1AndSkipBackFacingTriangles)
{
   const std::vector<Point2I> points = {{0, 0}, {20, 0}, {0, 20}, {40, 10}, {50, 0}, {60, 10}};
   // (0, 1, 2) is handed on as (p0, p2, p1): front-facing.  (3, 5, 4) as
   // (p3, p4, p5): back-facing, skipped.  The third still fills.
   const std::vector<U16> indices = {0, 1, 2, 3, 5, 4, 3, 4, 5};
   Mask mask = renderList(points, indices);

   std::set<std::pair<S32, S32>> expected = bruteForce(points[0], points[2], points[1]);
   for (const auto& pixel : bruteForce(points[3], points[5], points[4]))
      expected.insert(pixel);
   ASSERT_FALSE(bruteForce(points[3], points[5], points[4]).empty());
   EXPECT_TRUE(bruteForce(points[3], points[4], points[5]).empty());
   EXPECT_EQ(mask.pixels(), expected);

   // A trailing remainder of two indices is ignored.
   Mask shortList = renderList(points, {0, 1, 2, 3, 5});
   EXPECT_EQ(shortList.pixels(), bruteForce(points[0], points[2], points[1]));
}

TEST(BitRender, StripsKeepOneOrientationAndSkipStepsWithRepeatedIndices)
{
   // A quad as a strip: 0-1-2 and 1-2-3 (the second turned back by the swap).
   const std::vector<Point2I> points = {{10, 10}, {10, 30}, {40, 10}, {40, 30}, {70, 20}};
   const std::vector<U16> indices = {1, 0, 3, 2,   // record 0: strip of two triangles
                                     1, 0, 1, 3, 2};   // record 1: step 2 repeats index 1
   Record records[2] = {{0, 4, 0}, {4, 5, 0}};

   Mask quad;
   BitRender::renderStrips(reinterpret_cast<const U8*>(&records[0]), 1, sizeof(Record), indices.data(),
                           points.data(), MaskSize, quad.words.data());
   // k = 2 gives (p[1], p[0], p[2]) = (0, 1, 3); k = 3 gives (p[1], p[2], p[3]) = (0, 3, 2).
   std::set<std::pair<S32, S32>> expected = bruteForce(points[0], points[1], points[3]);
   for (const auto& pixel : bruteForce(points[0], points[3], points[2]))
      expected.insert(pixel);
   EXPECT_EQ(quad.pixels(), expected);
   for (S32 y = 10; y <= 30; ++y)
      for (S32 x = 10; x <= 40; ++x)
         EXPECT_TRUE(quad.at(x, y)) << x << "," << y;

   Mask repeated;
   BitRender::renderStrips(reinterpret_cast<const U8*>(&records[1]), 1, sizeof(Record), indices.data(),
                           points.data(), MaskSize, repeated.words.data());
   // Step k = 2 names (1, 0, 1): it repeats an index and is
   // skipped; k = 3 is (p[1], p[2], p[3]) = (0, 1, 3); k = 4 is (p[3], p[2], p[4]) = (3, 1, 2), which faces back.
   std::set<std::pair<S32, S32>> strip = bruteForce(points[0], points[1], points[3]);
   for (const auto& pixel : bruteForce(points[3], points[1], points[2]))
      strip.insert(pixel);
   EXPECT_EQ(repeated.pixels(), strip);
}

TEST(BitRender, SpanEndsUseTheWordMasks)
{
   struct Case
   {
      S32 left, right;
      std::vector<U32> row;   // expected words of the row
   };
   const std::vector<Case> cases = {
      {30, 33, {0xC0000000u, 0x00000003u, 0}},
      {4, 4, {0x00000010u, 0, 0}},
      {0, 31, {0xFFFFFFFFu, 0, 0}},
      {31, 64, {0x80000000u, 0xFFFFFFFFu, 0x00000001u}},
      {0, 95, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}},
   };
   for (const Case& c : cases)
   {
      Mask mask;
      // Three points on row 5: one span from the smallest to the largest x.
      const S32 middle = (c.left + c.right) / 2;
      BitRender::fillTriangle({middle, 5}, {c.right, 5}, {c.left, 5}, MaskSize, mask.words.data());
      for (S32 w = 0; w < WordsPerRow; ++w)
         EXPECT_EQ(mask.words[size_t(5 * WordsPerRow + w)], c.row[size_t(w)])
            << "span " << c.left << ".." << c.right << " word " << w;
      for (S32 y = 0; y < MaskRows; ++y)
      {
         if (y == 5)
            continue;
         for (S32 w = 0; w < WordsPerRow; ++w)
            EXPECT_EQ(mask.words[size_t(y * WordsPerRow + w)], 0u);
      }
   }
}

TEST(BitRender, FillingAddsToTheMaskAndNeverClearsBits)
{
   Mask mask;
   for (U32& word : mask.words)
      word = 0x01010101u;
   const std::vector<U32> before = mask.words;
   BitRender::fillTriangle({10, 2}, {3, 20}, {25, 14}, MaskSize, mask.words.data());
   for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(mask.words[i] & before[i], before[i]);
}
