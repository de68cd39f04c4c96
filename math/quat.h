// quat.h -- rotations: quaternions, axis and angle, Euler angles.
//
// Convention (matrices here are multiplied with those of the drawing library
// and the 3D shapes, so it must not drift): a rotation of +90 degrees about z
// maps the point (1, 0, 0) to (0, -1, 0); its matrix has m0 = 0, m1 = 1,
// m4 = -1, m5 = 0.  Euler angles are a Point3F of rotations about x, y and z
// in radians.
#pragma once

#include "math/matrix.h"

class QuatF
{
public:
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;
   F32 w = 1.0f;

   constexpr QuatF() = default;
   constexpr QuatF(F32 inX, F32 inY, F32 inZ, F32 inW) : x(inX), y(inY), z(inZ), w(inW) {}

   void set(F32 inX, F32 inY, F32 inZ, F32 inW) { x = inX; y = inY; z = inZ; w = inW; }

   QuatF& setFromEuler(const Point3F& angles);
   /// The axis is used as given (not normalised).
   QuatF& setFromAxisAngle(const Point3F& axis, F32 angle);
   /// From the upper 3x3, which must be a rotation.
   QuatF& setFromMatrix(const MatrixF& m);

   /// this := this x other (Hamilton product, this on the left).
   QuatF& mul(const QuatF& other);
   /// Unit length; a quaternion of length 0 becomes (0, 0, 0, 1).
   QuatF& normalize();

   /// The identity when x x + y y + z z < 1e-19, else the rotation matrix.
   void toMatrix(MatrixF& out) const;

   bool operator==(const QuatF& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
   bool operator!=(const QuatF& q) const { return !(*this == q); }
};

class AxisAngleF
{
public:
   Point3F axis;
   F32 angle = 0.0f; ///< radians

   constexpr AxisAngleF() = default;
   constexpr AxisAngleF(const Point3F& inAxis, F32 inAngle) : axis(inAxis), angle(inAngle) {}

   void set(const Point3F& inAxis, F32 inAngle) { axis = inAxis; angle = inAngle; }

   /// Angle 2 acos(w); axis (x, y, z) / sqrt(1 - w w), or (1, 0, 0) when that root is 0.
   AxisAngleF& setFromQuat(const QuatF& q);
   /// Inverse of toMatrix within rounding.
   AxisAngleF& setFromMatrix(const MatrixF& m);
   /// The upper 3x3 is the rotation; the translation is 0 and the fourth row (0, 0, 0, 1).
   void toMatrix(MatrixF& out) const;
};
