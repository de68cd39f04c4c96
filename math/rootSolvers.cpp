// rootSolvers.cpp -- closed-form polynomial root solvers.
#include "math/rootSolvers.h"

#include "math/mathFn.h"

#include <algorithm>

namespace
{
   constexpr F32 NearZero = 1e-8f;

   bool isNearZero(F32 x) { return x > -NearZero && x < NearZero; }

   // Values formed by subtracting terms of size `scale` carry a rounding error
   // proportional to that size; an absolute 1e-8 test is far below it in F32
   // and would turn exact zeros (double roots, symmetric quartics) into small
   // negatives.  This test also accepts anything within about one unit of
   // rounding of the terms' magnitude.
   constexpr F32 ScaledNearZero = 1e-7f;

   bool isNearZeroScaled(F32 x, F32 scale)
   {
      return isNearZero(x) || mathFabs(x) <= ScaledNearZero * scale;
   }

   F32 cubeRoot(F32 x)
   {
      return x >= 0.0f ? mathPow(x, 0.33333334f) : -mathPow(-x, 0.33333334f);
   }
}

U32 mathSolveQuadratic(F32 a, F32 b, F32 c, F32* roots)
{
   if (isNearZero(a))
   {
      if (isNearZero(b))
         return 0;
      roots[0] = -c / b;
      return 1;
   }

   F32 d = b * b - 4.0f * a * c;
   if (isNearZero(d))
   {
      roots[0] = -b / (2.0f * a);
      return 1;
   }
   if (d < 0.0f)
      return 0;

   F32 root = mathSqrt(d);
   F32 r0 = (root - b) / (2.0f * a);
   F32 r1 = (-b - root) / (2.0f * a);
   roots[0] = mathMin(r0, r1);
   roots[1] = mathMax(r0, r1);
   return 2;
}

U32 mathSolveCubic(F32 a, F32 b, F32 c, F32 d, F32* roots)
{
   if (isNearZero(a))
      return mathSolveQuadratic(b, c, d, roots);

   F32 k2 = b / a;
   F32 k1 = c / a;
   F32 k0 = d / a;
   F32 p = (k1 - k2 * k2 * 0.33333334f) * 0.33333334f;
   F32 q = (0.074074075f * k2 * k2 * k2 - k2 * k1 * 0.33333334f + k0) * 0.5f;
   F32 discriminant = q * q + p * p * p;

   U32 count;
   if (isNearZero(discriminant))
   {
      if (isNearZero(q))
      {
         roots[0] = 0.0f;
         count = 1;
      }
      else
      {
         F32 u = cubeRoot(-q);
         roots[0] = 2.0f * u;
         roots[1] = -u;
         count = 2;
      }
   }
   else if (discriminant < 0.0f)
   {
      F32 phi = mathAcos(-q / mathSqrt(-p * p * p)) * 0.33333334f;
      F32 t = 2.0f * mathSqrt(-p);
      const F32 thirdPi = F32(1.0471975511965976);
      roots[0] = t * mathCos(phi);
      roots[1] = -t * mathCos(phi + thirdPi);
      roots[2] = -t * mathCos(phi - thirdPi);
      count = 3;
   }
   else
   {
      F32 root = mathSqrt(discriminant);
      roots[0] = cubeRoot(root - q) - cubeRoot(root + q);
      count = 1;
   }

   F32 shift = k2 * 0.33333334f;
   for (U32 i = 0; i < count; i++)
      roots[i] -= shift;
   std::sort(roots, roots + count);
   return count;
}

U32 mathSolveQuartic(F32 a, F32 b, F32 c, F32 d, F32 e, F32* roots)
{
   if (isNearZero(a))
      return mathSolveCubic(b, c, d, e, roots);

   F32 k3 = b / a;
   F32 k2 = c / a;
   F32 k1 = d / a;
   F32 k0 = e / a;
   F32 k3k3 = k3 * k3;
   F32 p = -0.375f * k3k3 + k2;
   F32 q = 0.125f * k3k3 * k3 - 0.5f * k3 * k2 + k1;
   F32 r = -0.01171875f * k3k3 * k3k3 + 0.0625f * k3k3 * k2 - 0.25f * k3 * k1 + k0;
   F32 rScale = 0.01171875f * k3k3 * k3k3 + mathFabs(0.0625f * k3k3 * k2) + mathFabs(0.25f * k3 * k1) + mathFabs(k0);

   U32 count;
   if (isNearZeroScaled(r, rScale))
   {
      count = mathSolveCubic(1.0f, 0.0f, p, q, roots);
      roots[count++] = 0.0f;
   }
   else
   {
      F32 cubic[3];
      mathSolveCubic(1.0f, -0.5f * p, -r, 0.5f * r * p - 0.125f * q * q, cubic);
      F32 z = cubic[0];

      // x^4 + p x^2 + q x + r = (x^2 + z)^2 - (v x - u)^2 with v^2 = 2z - p,
      // u^2 = z^2 - r and 2uv = q.  Rounding in z spoils whichever square is
      // near zero (exactly zero for symmetric quartics), so take the root of
      // the one that is larger against its own terms and derive the other.
      F32 uSquared = z * z - r;
      F32 vSquared = 2.0f * z - p;
      F32 uScale = z * z + mathFabs(r);
      F32 vScale = mathFabs(2.0f * z) + mathFabs(p);
      F32 u, v;
      bool uZero = isNearZeroScaled(uSquared, uScale);
      bool vZero = isNearZeroScaled(vSquared, vScale);
      if (uZero && vZero)
         u = v = 0.0f;
      else if (uZero || (!vZero && vSquared * uScale >= uSquared * vScale))
      {
         if (vSquared < 0.0f)
            return 0;
         v = mathSqrt(vSquared);
         u = mathFabs(q) / (2.0f * v);
      }
      else
      {
         if (uSquared < 0.0f)
            return 0;
         u = mathSqrt(uSquared);
         v = mathFabs(q) / (2.0f * u);
      }
      if (q < 0.0f)
         v = -v;

      count = mathSolveQuadratic(1.0f, v, z - u, roots);
      count += mathSolveQuadratic(1.0f, -v, z + u, roots + count);
   }

   F32 shift = k3 * 0.25f;
   for (U32 i = 0; i < count; i++)
      roots[i] -= shift;
   std::sort(roots, roots + count);
   return count;
}
