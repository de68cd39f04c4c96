// swfTypes.cpp -- matrix and colour transform arithmetic.
#include "swf/swfTypes.h"

#include <cmath>

namespace swf
{
   // Composes, inverts and applies affine matrices and per-channel colour transforms. In both
   // concat methods the argument acts first and the object second, so swapping them changes the
   // result. Results are new values, which lets a caller assign one back to an operand.
   Matrix Matrix::concat(const Matrix& o) const
   {
      Matrix r;
      r.m00 = m00 * o.m00 + m01 * o.m10;
      r.m01 = m00 * o.m01 + m01 * o.m11;
      r.m02 = m00 * o.m02 + m01 * o.m12 + m02;
      r.m10 = m10 * o.m00 + m11 * o.m10;
      r.m11 = m10 * o.m01 + m11 * o.m11;
      r.m12 = m10 * o.m02 + m11 * o.m12 + m12;
      return r;
   }

   Matrix Matrix::inverse() const
   {
      const double det = double(m00) * m11 - double(m01) * m10;
      Matrix r;
      // Infinite or NaN entries end here too, so nothing below divides by zero.
      if (det == 0.0 || !std::isfinite(det))
         return r;
      const double inv = 1.0 / det;
      r.m00 = float(m11 * inv);
      r.m01 = float(-m01 * inv);
      r.m10 = float(-m10 * inv);
      r.m11 = float(m00 * inv);
      // Needs the inverted 2 x 2 part above. Scale 2 with offset 10 gives 0.5 and -5: 3 maps to
      // 16, and back to 8 - 5 = 3.
      r.m02 = -(r.m00 * m02 + r.m01 * m12);
      r.m12 = -(r.m10 * m02 + r.m11 * m12);
      return r;
   }

   void Matrix::apply(float x, float y, float& outX, float& outY) const
   {
      outX = m00 * x + m01 * y + m02;
      outY = m10 * x + m11 * y + m12;
   }

   ColorTransform ColorTransform::concat(const ColorTransform& o) const
   {
      ColorTransform r;
      for (int c = 0; c < 4; ++c)
      {
         r.m[c * 2] = m[c * 2] * o.m[c * 2];
         r.m[c * 2 + 1] = m[c * 2] * o.m[c * 2 + 1] + m[c * 2 + 1];
      }
      return r;
   }

   static uint8_t clampByte(float v)
   {
      // Fractions are cut, not rounded: 127.9 gives 127.
      return v <= 0.0f ? 0 : v >= 255.0f ? 255 : uint8_t(v);
   }

   Rgba ColorTransform::apply(const Rgba& c) const
   {
      Rgba r;
      r.r = clampByte(c.r * m[0] + m[1]);
      r.g = clampByte(c.g * m[2] + m[3]);
      r.b = clampByte(c.b * m[4] + m[5]);
      r.a = clampByte(c.a * m[6] + m[7]);
      return r;
   }
}
