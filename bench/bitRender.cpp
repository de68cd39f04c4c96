// bitRender.cpp -- speed of filling shadow masks from a projected mesh: a triangle strip grid and a triangle list.
#include "dgl/bitRender.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
   // One strip or list as a run of the index array. The renderer gets records as raw bytes with
   // sizeof(Record) as the stride. Both fields are 16-bit, so start and count must stay at or
   // below 32767.
   struct Record
   {
      S16 start;
      S16 count;
   };

   /// An n x n grid of points over a size x size mask, slightly warped so the
   /// edges step unevenly.
   std::vector<Point2I> gridPoints(S32 n, S32 size)
   {
      // n must be at least 2, because the spacing divides by n - 1. The last column and row land
      // on size - 1: with n = 17 and size = 64, x = 16 gives 16 * 63 / 16 = 63.
      std::vector<Point2I> points;
      for (S32 y = 0; y < n; ++y)
         for (S32 x = 0; x < n; ++x)
            points.push_back(Point2I((x * (size - 1)) / (n - 1) - (y % 2), (y * (size - 1)) / (n - 1)));
      // Odd rows are shifted left by one, which puts their first point at -1; clamping it to 0
      // keeps every point inside the mask.
      for (Point2I& p : points)
         p.x = p.x < 0 ? 0 : p.x;
      return points;
   }
}

static void BitRenderStripGrid(benchmark::State& state)
{
   const S32 size = S32(state.range(0));
   const S32 n = 17;
   const std::vector<Point2I> points = gridPoints(n, size);
   std::vector<U16> indices;
   std::vector<Record> records;
   for (S32 row = 0; row + 1 < n; ++row)
   {
      // Taken before the row's indices are added, so start is the row's first index: 0, 34, 68 and
      // so on for n = 17.
      records.push_back({S16(indices.size()), S16(2 * n)});
      for (S32 x = 0; x < n; ++x)
      {
         // Alternating between the lower and upper row makes each three neighbouring indices a
         // triangle: row 0 gives 17, 0, 18, 1, ..., and its 34 indices make 32 triangles.
         indices.push_back(U16((row + 1) * n + x));
         indices.push_back(U16(row * n + x));
      }
   }
   // One bit per pixel in 32-bit words, so size must be a multiple of 32; 64 gives 2 words for
   // each of 64 rows.
   std::vector<U32> mask(size_t(size / 32) * size_t(size));
   for (auto _ : state)
   {
      // Each pass starts from an empty mask, and the clearing is part of the measured time.
      std::fill(mask.begin(), mask.end(), 0u);
      BitRender::renderStrips(reinterpret_cast<const U8*>(records.data()), S32(records.size()), sizeof(Record),
                              indices.data(), points.data(), size, mask.data());
      benchmark::DoNotOptimize(mask.data());
   }
   state.SetItemsProcessed(state.iterations() * S64(2 * (n - 1) * (n - 1)));
}
BENCHMARK(BitRenderStripGrid)->Arg(64)->Arg(256);

static void BitRenderTriangleList(benchmark::State& state)
{
   const S32 size = 256;
   const S32 n = 33;
   const std::vector<Point2I> points = gridPoints(n, size);
   std::vector<U16> indices;
   for (S32 y = 0; y + 1 < n; ++y)
      for (S32 x = 0; x + 1 < n; ++x)
      {
         // The cell's corners: a and b on the upper row, c and d below them. The triangles a b c
         // and b d c share the edge b-c and wind the same way.
         const U16 a = U16(y * n + x), b = U16(a + 1), c = U16(a + n), d = U16(c + 1);
         for (U16 i : {a, b, c, b, d, c})
            indices.push_back(i);
      }
   // 32 x 32 cells of 6 indices make 6144, which fits the 16-bit count.
   const Record record = {0, S16(indices.size())};
   std::vector<U32> mask(size_t(size / 32) * size_t(size));
   for (auto _ : state)
   {
      std::fill(mask.begin(), mask.end(), 0u);
      BitRender::renderTriangles(reinterpret_cast<const U8*>(&record), 1, sizeof(Record), indices.data(),
                                 points.data(), size, mask.data());
      benchmark::DoNotOptimize(mask.data());
   }
   state.SetItemsProcessed(state.iterations() * S64(indices.size() / 3));
}
BENCHMARK(BitRenderTriangleList);
