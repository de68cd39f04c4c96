// mathRoutines.cpp -- speed of the hot math routines through the routine table.
#include "math/quat.h"

#include <benchmark/benchmark.h>

namespace
{
   // The axis (0.6, 0, 0.8) already has unit length, since 0.36 + 0.64 = 1, so the angle of 0.7
   // needs no scaling.
   void fillMatrices(MatrixF& a, MatrixF& b)
   {
      AxisAngleF(Point3F(0.6f, 0.0f, 0.8f), 0.7f).toMatrix(a);
      a.setPosition(Point3F(1.0f, 2.0f, 3.0f));
      mathEulerToMatrix(Point3F(0.1f, 0.2f, 0.3f), b);
   }

   // The chosen routines go in before the clock runs. The portable ones are put back at the end,
   // so a benchmark that runs later in the same process does not inherit the packed set.
   void matrixMultiply(benchmark::State& state, void (*install)())
   {
      install();
      MatrixF a, b, out;
      fillMatrices(a, b);
      for (auto _ : state)
      {
         mathMatrixMultiply(a, b, out);
         benchmark::DoNotOptimize(out);
         // Makes the compiler assume memory has changed, so it cannot hoist the multiply out of
         // the loop.
         benchmark::ClobberMemory();
      }
      mathInstallPortableRoutines();
   }

   void installPortable() { mathInstallPortableRoutines(); }
   void installPacked() { mathInstallSSERoutines(); }
}

BENCHMARK_CAPTURE(matrixMultiply, portable, installPortable);
BENCHMARK_CAPTURE(matrixMultiply, packed, installPacked);

static void matrixInverse(benchmark::State& state)
{
   MatrixF a, b;
   fillMatrices(a, b);
   for (auto _ : state)
   {
      // inverse() works in place, so each pass starts from a fresh copy; the copy is part of the
      // time.
      MatrixF m = a;
      m.inverse();
      benchmark::DoNotOptimize(m);
   }
}
BENCHMARK(matrixInverse);

static void quatToMatrix(benchmark::State& state)
{
   QuatF q;
   q.setFromEuler(Point3F(0.1f, 0.2f, 0.3f));
   MatrixF m;
   for (auto _ : state)
   {
      q.toMatrix(m);
      benchmark::DoNotOptimize(m);
   }
}
BENCHMARK(quatToMatrix);
