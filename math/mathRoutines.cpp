// mathRoutines.cpp -- portable math routines and the global routine table.
#include "math/mathRoutines.h"
#include "platform/log.h"

#include "math/matrix.h"
#include "math/point.h"

#include "platform/platformProcessor.h"
#include "platform/platformString.h"

#include <climits>

namespace
{
   // Quotients are formed in 64 bits; anything beyond the 32-bit range
   // saturates instead of trapping the process.
   using Platform::saturateS32;

   // The product wraps to 32 bits before the division, so 100000 * 100000 / 100000 gives 14100
   // here (the product becomes 1410065408), while wideMulDivS gives 100000.
   S32 portableMulDivS(S32 a, S32 b, S32 c)
   {
      if (c == 0)
         return 0;
      // Multiplying as unsigned makes the wrap well defined; signed overflow would be undefined
      // behaviour.
      S32 product = S32(U32(a) * U32(b)); // wraps, as the portable contract says
      // Dividing in 64 bits lets the one quotient that leaves the S32 range, -2147483648 / -1,
      // reach saturateS32 instead of overflowing.
      return saturateS32(S64(product) / c);
   }

   U32 portableMulDivU(U32 a, U32 b, U32 c)
   {
      if (c == 0)
         return 0;
      // No saturation is needed: an unsigned quotient can't exceed the wrapped 32-bit product.
      return U32(a * b) / c;
   }

   S32 wideMulDivS(S32 a, S32 b, S32 c)
   {
      if (c == 0)
         return 0;
      return saturateS32(S64(a) * S64(b) / c);
   }

   U32 wideMulDivU(U32 a, U32 b, U32 c)
   {
      if (c == 0)
         return 0;
      // The product of two U32 values fits in 64 bits, so only the quotient can exceed the result
      // type, and it is held to UINT_MAX.
      U64 q = U64(a) * U64(b) / c;
      return q > U64(UINT_MAX) ? UINT_MAX : U32(q);
   }

   // The curve runs from p1 to p2; p0 and p3 only shape the tangents. With points 0, 0, 1, 1 and t
   // = 0.5 the terms are 0 + 0.5 + 0.75 - 0.25, and half of that is 0.5.
   F32 portableCatmullRom(F32 t, F32 p0, F32 p1, F32 p2, F32 p3)
   {
      F32 t2 = t * t;
      F32 t3 = t2 * t;
      return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2
                     + (3.0f * p1 - 3.0f * p2 + p3 - p0) * t3);
   }

   // There is no zero test here: a zero vector would divide by 0. Point2F::normalise checks the
   // length before it calls.
   void portablePoint2FNormalize(Point2F& p)
   {
      F32 factor = 1.0f / mathSqrt(p.x * p.x + p.y * p.y);
      p.x *= factor;
      p.y *= factor;
   }

   void portablePoint2FNormalizeTo(Point2F& p, F32 length)
   {
      // One factor both normalises and rescales: (3, 4) to length 10 gives 10 / 5 = 2, hence (6,
      // 8).
      F32 factor = length / mathSqrt(p.x * p.x + p.y * p.y);
      p.x *= factor;
      p.y *= factor;
   }

   void portablePoint3FNormalize(Point3F& p)
   {
      F32 squared = p.x * p.x + p.y * p.y + p.z * p.z;
      // The test is on the squared length, so a vector whose squares all underflow to 0 also takes
      // the fallback direction.
      if (squared == 0.0f)
      {
         p.set(0.0f, 0.0f, 1.0f);
         return;
      }
      F32 factor = 1.0f / mathSqrt(squared);
      p.x *= factor;
      p.y *= factor;
      p.z *= factor;
   }

   // Expects a unit quaternion, since nothing is normalised here. For z = w = 0.7071, zz and wz
   // are both 1, giving m0 = 0, m1 = 1, m4 = -1, m5 = 0: +90 degrees about z.
   void portableQuatToMatrix(F32 x, F32 y, F32 z, F32 w, MatrixF& out)
   {
      F32 x2 = x + x, y2 = y + y, z2 = z + z;
      F32 xx = x * x2, yy = y * y2, zz = z * z2;
      F32 xy = x * y2, xz = x * z2, yz = y * z2;
      F32 wx = w * x2, wy = w * y2, wz = w * z2;
      F32* m = out.m;
      m[0] = 1.0f - (yy + zz); m[1] = xy + wz;          m[2] = xz - wy;           m[3] = 0.0f;
      m[4] = xy - wz;          m[5] = 1.0f - (xx + zz); m[6] = yz + wx;           m[7] = 0.0f;
      m[8] = xz + wy;          m[9] = yz - wx;          m[10] = 1.0f - (xx + yy); m[11] = 0.0f;
      m[12] = 0.0f;            m[13] = 0.0f;            m[14] = 0.0f;             m[15] = 1.0f;
   }

   // The result is the product Ry x Rx x Rz, so a column vector is turned about z first, then x,
   // then y. All sixteen elements are written, whatever out held before.
   void portableEulerToMatrix(const Point3F& e, MatrixF& out)
   {
      // With one angle alone the other sines are exactly 0 and cosines 1, so
      // the general formula gives the single-axis matrix without special cases.
      F32 sx, cx, sy, cy, sz, cz;
      mathSinCos(e.x, sx, cx);
      mathSinCos(e.y, sy, cy);
      mathSinCos(e.z, sz, cz);
      F32* m = out.m;
      m[0] = cz * cy - sz * sy * sx; m[1] = sx * cz * sy + cy * sz; m[2] = -cx * sy;  m[3] = 0.0f;
      m[4] = -cx * sz;               m[5] = cz * cx;                m[6] = sx;        m[7] = 0.0f;
      m[8] = sx * cy * sz + cz * sy; m[9] = sz * sy - sx * cz * cy; m[10] = cy * cx;  m[11] = 0.0f;
      m[12] = 0.0f;                  m[13] = 0.0f;                  m[14] = 0.0f;     m[15] = 1.0f;
   }

   void portableEulerPosToMatrix(const Point3F& e, const Point3F& p, MatrixF& out)
   {
      // The rotation must come first because it also writes zeros into the translation column.
      // Going through the table picks up whichever Euler routine is installed.
      gMathRoutines.eulerToMatrix(e, out);
      out.m[3] = p.x;
      out.m[7] = p.y;
      out.m[11] = p.z;
   }

   void portableMatrixIdentity(MatrixF& out)
   {
      F32* m = out.m;
      // Indices 0, 5, 10 and 15, the multiples of 5, are the diagonal.
      for (U32 i = 0; i < 16; i++)
         m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
   }

   F32 portableMatrixDeterminant(const MatrixF& in)
   {
      const F32* m = in.m;
      return m[0] * (m[5] * m[10] - m[6] * m[9]) + m[1] * (m[6] * m[8] - m[4] * m[10])
             + m[2] * (m[4] * m[9] - m[5] * m[8]);
   }

   // The upper 3x3 inverse is its adjugate over the determinant. This inverts the whole transform
   // only when the fourth row is (0, 0, 0, 1). A uniform scale of 2 with x translation 6 becomes
   // scale 0.5 with translation -3.
   void portableMatrixInverse(MatrixF& out)
   {
      F32* m = out.m;
      F32 inv = 1.0f / gMathRoutines.matrixDeterminant(out);
      F32 r[9] = {
         (m[5] * m[10] - m[6] * m[9]) * inv, (m[2] * m[9] - m[1] * m[10]) * inv, (m[1] * m[6] - m[2] * m[5]) * inv,
         (m[6] * m[8] - m[4] * m[10]) * inv, (m[0] * m[10] - m[2] * m[8]) * inv, (m[2] * m[4] - m[0] * m[6]) * inv,
         (m[4] * m[9] - m[5] * m[8]) * inv,  (m[1] * m[8] - m[0] * m[9]) * inv,  (m[0] * m[5] - m[1] * m[4]) * inv,
      };
      // The old translation is saved because row 0 overwrites m[3], which the later rows still
      // need.
      F32 tx = -m[3], ty = -m[7], tz = -m[11];
      for (U32 row = 0; row < 3; row++)
      {
         m[row * 4 + 0] = r[row * 3 + 0];
         m[row * 4 + 1] = r[row * 3 + 1];
         m[row * 4 + 2] = r[row * 3 + 2];
         m[row * 4 + 3] = r[row * 3 + 0] * tx + r[row * 3 + 1] * ty + r[row * 3 + 2] * tz;
      }
   }

   void portableMatrixTranspose(MatrixF& out)
   {
      F32* m = out.m;
      // Each pair is an element above the diagonal and its mirror below, listed once; listing a
      // pair both ways would swap it back.
      static const U8 pairs[6][2] = { { 1, 4 }, { 2, 8 }, { 3, 12 }, { 6, 9 }, { 7, 13 }, { 11, 14 } };
      for (const auto& p : pairs)
      {
         F32 t = m[p[0]];
         m[p[0]] = m[p[1]];
         m[p[1]] = t;
      }
   }

   void portableMatrixScale(MatrixF& out, const Point3F& s)
   {
      F32* m = out.m;
      // Scaling columns applies s to a point before the rest of the matrix, so the translation
      // column stays as it is.
      for (U32 row = 0; row < 4; row++)
      {
         m[row * 4 + 0] *= s.x;
         m[row * 4 + 1] *= s.y;
         m[row * 4 + 2] *= s.z;
      }
   }

   // Elements of out are written while a and b are still being read, which is why out can't alias
   // either; MatrixF::mul(other) copies its left side for this reason.
   void portableMatrixMultiply(const MatrixF& a, const MatrixF& b, MatrixF& out)
   {
      const F32* x = a.m;
      const F32* y = b.m;
      for (U32 row = 0; row < 4; row++)
         for (U32 col = 0; col < 4; col++)
            out.m[row * 4 + col] = x[row * 4 + 0] * y[col] + x[row * 4 + 1] * y[4 + col]
                                   + x[row * 4 + 2] * y[8 + col] + x[row * 4 + 3] * y[12 + col];
   }

   // The entries are matched to MathRoutineTable by position. Several share a signature, such as
   // inverse and transpose, so a swapped pair would still compile.
   constexpr MathRoutineTable PortableRoutines = {
      portableMulDivS,
      portableMulDivU,
      portableCatmullRom,
      portablePoint2FNormalize,
      portablePoint2FNormalizeTo,
      portablePoint3FNormalize,
      portableQuatToMatrix,
      portableEulerToMatrix,
      portableEulerPosToMatrix,
      portableMatrixIdentity,
      portableMatrixInverse,
      portableMatrixTranspose,
      portableMatrixScale,
      portableMatrixDeterminant,
      portableMatrixMultiply,
   };
}

// Constant-initialised: valid before any constructor runs.
MathRoutineTable gMathRoutines = PortableRoutines;

// Replaces the whole table, dropping any variant installed earlier, so it has to run before the
// other installers.
void mathInstallPortableRoutines()
{
   gMathRoutines = PortableRoutines;
}

void mathInstallWideMulDivRoutines()
{
   gMathRoutines.mulDivS = wideMulDivS;
   gMathRoutines.mulDivU = wideMulDivU;
}

void mathInstall3DNowRoutines()
{
   // 3DNow is gone from current processors and compilers: the portable
   // product stands in for its packed variant.
   gMathRoutines.matrixMultiply = portableMatrixMultiply;
}

// This match lets installMathRoutines AND the requested bits directly with the processor's
// property word.
static_assert(U32(MathExtFPU) == Platform::CPU_PROP_FPU && U32(MathExtMMX) == Platform::CPU_PROP_MMX
                 && U32(MathExt3DNow) == Platform::CPU_PROP_3DNOW && U32(MathExtSSE) == Platform::CPU_PROP_SSE,
              "extension bits are the processor's property bits");

void Platform::installMathRoutines(U32 requested)
{
   U32 present = Platform::processor().properties;
   // A request can only narrow the set: 0x18 on a processor with 0x1F leaves 3DNow and SSE, and
   // 3DNow is then skipped for lack of MMX.
   U32 bits = requested == 0 ? present : (requested & present);

   Log::printf("Math Init:");
   Log::printf("   Installing Standard C extensions");
   mathInstallPortableRoutines();
   Log::printf("   Installing Assembly extensions");
   // Installed whatever the bits say, so after this call mulDiv no longer wraps its product.
   mathInstallWideMulDivRoutines();
   if (bits & MathExtFPU)
      Log::printf("   Installing FPU extensions");
   if (bits & MathExtMMX)
   {
      Log::printf("   Installing MMX extensions");
      if (bits & MathExt3DNow)
      {
         Log::printf("   Installing 3DNow extensions");
         mathInstall3DNowRoutines();
      }
   }
   // Comes after 3DNow because both set matrixMultiply and the last writer wins.
   if (bits & MathExtSSE)
   {
      Log::printf("   Installing SSE extensions");
      mathInstallSSERoutines();
   }
   Log::printf(" ");
}
