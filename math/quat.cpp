// quat.cpp -- conversions between quaternions, axis and angle, Euler angles and matrices.
#include "math/quat.h"

QuatF& QuatF::setFromEuler(const Point3F& angles)
{
   F32 sx, cx, sy, cy, sz, cz;
   mathSinCos(-angles.x * 0.5f, sx, cx);
   mathSinCos(-angles.y * 0.5f, sy, cy);
   mathSinCos(-angles.z * 0.5f, sz, cz);
   w = cz * cy * cx + sz * sy * sx;
   x = sx * cz * cy + cx * sz * sy;
   y = cx * sy * cz - sx * cy * sz;
   z = cx * cy * sz - sx * sy * cz;
   return *this;
}

// An axis of unit length gives a unit quaternion; another length carries over into x, y and z. For
// 90 degrees about (0, 0, 1), z and w both become 0.7071.
QuatF& QuatF::setFromAxisAngle(const Point3F& axis, F32 angle)
{
   F32 s, c;
   mathSinCos(angle * 0.5f, s, c);
   x = axis.x * s;
   y = axis.y * s;
   z = axis.z * s;
   w = c;
   return *this;
}

QuatF& QuatF::setFromMatrix(const MatrixF& mat)
{
   const F32* m = mat.m;
   F32 trace = m[0] + m[5] + m[10];
   // For a rotation the trace plus 1 equals 4 w w, so a positive trace means w is large enough to
   // divide by.
   if (trace > 0.0f)
   {
      F32 s = mathSqrt(trace + 1.0f);
      w = s * 0.5f;
      // s was 2w, so this is 1 / (4w), and each off-diagonal difference below is 4w times one
      // component.
      s = 0.5f / s;
      x = (m[6] - m[9]) * s;
      y = (m[8] - m[2]) * s;
      z = (m[1] - m[4]) * s;
      return *this;
   }

   // Largest diagonal element first keeps the square root away from 0.
   U32 i = (m[0] < m[5]) ? 1 : 0;
   if (m[10] > m[i * 5])
      i = 2;
   // j and k follow i cyclically, which keeps the signs right for w. A half turn about z has
   // diagonal (-1, -1, 1), so i = 2, s = 2, z = 1 and w = 0.
   U32 j = (i + 1) % 3;
   U32 k = (j + 1) % 3;
   auto at = [m](U32 r, U32 c) { return m[r * 4 + c]; };
   F32 q[3];
   F32 s = mathSqrt(at(i, i) - (at(k, k) + at(j, j)) + 1.0f);
   q[i] = s * 0.5f;
   s = 0.5f / s;
   q[j] = (at(j, i) + at(i, j)) * s;
   q[k] = (at(k, i) + at(i, k)) * s;
   w = (at(j, k) - at(k, j)) * s;
   x = q[0];
   y = q[1];
   z = q[2];
   return *this;
}

QuatF& QuatF::mul(const QuatF& o)
{
   // The results go to locals first because every line needs the old components, and o may be this
   // object.
   F32 nx = w * o.x + x * o.w + y * o.z - z * o.y;
   F32 ny = w * o.y + o.w * y + z * o.x - x * o.z;
   F32 nz = w * o.z + o.w * z + x * o.y - y * o.x;
   F32 nw = w * o.w - x * o.x - y * o.y - z * o.z;
   set(nx, ny, nz, nw);
   return *this;
}

QuatF& QuatF::normalize()
{
   F32 length = mathSqrt(x * x + y * y + z * z + w * w);
   if (length == 0.0f)
   {
      set(0.0f, 0.0f, 0.0f, 1.0f);
      return *this;
   }
   F32 factor = 1.0f / length;
   set(x * factor, y * factor, z * factor, w * factor);
   return *this;
}

void QuatF::toMatrix(MatrixF& out) const
{
   // Near-zero vector parts count as no rotation, whatever w is.
   if (x * x + y * y + z * z < 1e-19f)
      out.identity();
   else
      mathQuatToMatrix(x, y, z, w, out);
}

AxisAngleF& AxisAngleF::setFromQuat(const QuatF& q)
{
   // Needs w within [-1, 1], as in a unit quaternion; beyond that both the arc cosine and the root
   // are not numbers.
   angle = 2.0f * mathAcos(q.w);
   F32 s = mathSqrt(1.0f - q.w * q.w);
   // At w = 1 or -1 the angle is 0 or a full turn, so any axis would do and the division by 0 is
   // avoided.
   if (s == 0.0f)
      axis.set(1.0f, 0.0f, 0.0f);
   else
      axis.set(q.x / s, q.y / s, q.z / s);
   return *this;
}

AxisAngleF& AxisAngleF::setFromMatrix(const MatrixF& m)
{
   QuatF q;
   q.setFromMatrix(m);
   return setFromQuat(q);
}

void AxisAngleF::toMatrix(MatrixF& out) const
{
   QuatF q;
   q.setFromAxisAngle(axis, angle);
   q.toMatrix(out);
}
