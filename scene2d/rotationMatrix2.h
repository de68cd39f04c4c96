// rotationMatrix2.h -- the 2x2 rotation matrix that 2D bodies and scene objects keep their rotation in.
#pragma once

#include "math/point.h"

/// Rows (m[0], m[1]) and (m[2], m[3]); a point p maps to
/// (p.x m0 + p.y m1, p.x m2 + p.y m3).  Angles are degrees clockwise from up
/// the screen, so the matrix of angle a takes "up" (0, -1) to (sin a, -cos a).
/// The inverse of a rotation is its transpose.
struct RotationMatrix2
{
   F32 m[4] = { 1.0f, 0.0f, 0.0f, 1.0f };

   void identity() { m[0] = 1.0f; m[1] = 0.0f; m[2] = 0.0f; m[3] = 1.0f; }
   /// The matrix of `degrees`: with phi = degrees * pi / -180 it holds
   /// (cos phi, sin phi, -sin phi, cos phi).  An angle within 0.0001 of 0
   /// gives the exact identity.
   void setAngle(F32 degrees);
   RotationMatrix2 transposed() const
   {
      RotationMatrix2 t;
      t.m[0] = m[0]; t.m[1] = m[2]; t.m[2] = m[1]; t.m[3] = m[3];
      return t;
   }

   Point2F apply(const Point2F& p) const { return Point2F(m[0] * p.x + m[1] * p.y, m[2] * p.x + m[3] * p.y); }
   /// The inverse rotation.
   Point2F applyTransposed(const Point2F& p) const { return Point2F(m[0] * p.x + m[2] * p.y, m[1] * p.x + m[3] * p.y); }

   static void mulPoint(const Point2F& p, const RotationMatrix2& r, Point2F& out) { out = r.apply(p); }
   static void mulPointTransposed(const Point2F& p, const RotationMatrix2& r, Point2F& out) { out = r.applyTransposed(p); }
   static void mulPointInPlace(Point2F& p, const RotationMatrix2& r) { p = r.apply(p); }
};
