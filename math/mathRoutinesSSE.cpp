// mathRoutinesSSE.cpp -- packed single-precision variants of the hot math routines.
#include "math/mathRoutines.h"

#include "math/matrix.h"

#if defined(__SSE__)
#include <xmmintrin.h>

namespace
{
   // Each output row is a weighted sum of b's rows, added in the same order as
   // the portable routine so both give the same bits without fused multiply-add.
   void sseMatrixMultiply(const MatrixF& a, const MatrixF& b, MatrixF& out)
   {
      __m128 b0 = _mm_loadu_ps(b.m + 0);
      __m128 b1 = _mm_loadu_ps(b.m + 4);
      __m128 b2 = _mm_loadu_ps(b.m + 8);
      __m128 b3 = _mm_loadu_ps(b.m + 12);
      for (U32 row = 0; row < 4; row++)
      {
         const F32* r = a.m + row * 4;
         __m128 sum = _mm_mul_ps(_mm_set1_ps(r[0]), b0);
         sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(r[1]), b1));
         sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(r[2]), b2));
         sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(r[3]), b3));
         _mm_storeu_ps(out.m + row * 4, sum);
      }
   }
}

bool mathInstallSSERoutines()
{
   gMathRoutines.matrixMultiply = sseMatrixMultiply;
   return true;
}

#else

bool mathInstallSSERoutines()
{
   return false;
}

#endif
