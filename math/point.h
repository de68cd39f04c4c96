// point.h -- integer and float points in two, three and four dimensions.
#pragma once

#include "math/mathFn.h"
#include "math/mathRoutines.h"

class Point2I
{
public:
   S32 x = 0;
   S32 y = 0;

   constexpr Point2I() = default;
   constexpr Point2I(S32 inX, S32 inY) : x(inX), y(inY) {}

   void set(S32 inX, S32 inY) { x = inX; y = inY; }
   bool isZero() const { return x == 0 && y == 0; }

   bool operator==(const Point2I& p) const { return x == p.x && y == p.y; }
   bool operator!=(const Point2I& p) const { return !(*this == p); }
   Point2I operator+(const Point2I& p) const { return Point2I(x + p.x, y + p.y); }
   Point2I operator-(const Point2I& p) const { return Point2I(x - p.x, y - p.y); }
   Point2I operator*(S32 s) const { return Point2I(x * s, y * s); }
   Point2I operator-() const { return Point2I(-x, -y); }
   Point2I& operator+=(const Point2I& p) { x += p.x; y += p.y; return *this; }
   Point2I& operator-=(const Point2I& p) { x -= p.x; y -= p.y; return *this; }
};

class Point2F
{
public:
   F32 x = 0.0f;
   F32 y = 0.0f;

   /// The one shared (0, 0).
   static const Point2F zero;

   constexpr Point2F() = default;
   constexpr Point2F(F32 inX, F32 inY) : x(inX), y(inY) {}

   void set(F32 inX, F32 inY) { x = inX; y = inY; }

   F32 lenSquared() const { return x * x + y * y; }
   F32 len() const { return mathSqrt(lenSquared()); }

   /// Scales to length 1 when the length is above 0; returns the old length.
   F32 normalise();
   /// Scales to `length` when the current length is above 0; returns the old length.
   F32 normaliseTo(F32 length);
   /// A copy scaled to length 1 (unchanged when of length 0).
   Point2F getNormalised() const { Point2F p(*this); p.normalise(); return p; }

   /// (-y, x): this turned a quarter to the left.
   Point2F perp() const { return Point2F(-y, x); }
   /// Exchanges x and y.
   void swap() { F32 t = x; x = y; y = t; }

   /// Squared length within 0.0001 of 0.
   bool isZero() const { return mathIsZero(lenSquared()); }
   /// Components of magnitude below 0.0001 become exactly 0.
   void snapZero()
   {
      if (mathFabs(x) < MathPointEpsilon) x = 0.0f;
      if (mathFabs(y) < MathPointEpsilon) y = 0.0f;
   }
   /// Both components within `tolerance` (inclusive).
   bool equalsTol(const Point2F& p, F32 tolerance) const
   {
      return mathIsEqualTol(x, p.x, tolerance) && mathIsEqualTol(y, p.y, tolerance);
   }
   /// Assigns `p` and hands this point on, for chained assignments.
   Point2F& assignOut(const Point2F& p) { *this = p; return *this; }

   bool operator==(const Point2F& p) const { return x == p.x && y == p.y; }
   bool operator!=(const Point2F& p) const { return !(*this == p); }
   Point2F operator+(const Point2F& p) const { return Point2F(x + p.x, y + p.y); }
   Point2F operator-(const Point2F& p) const { return Point2F(x - p.x, y - p.y); }
   Point2F operator*(F32 s) const { return Point2F(x * s, y * s); }
   Point2F operator/(F32 s) const { return Point2F(x / s, y / s); }
   Point2F operator-() const { return Point2F(-x, -y); }
   Point2F& operator+=(const Point2F& p) { x += p.x; y += p.y; return *this; }
   Point2F& operator-=(const Point2F& p) { x -= p.x; y -= p.y; return *this; }
   Point2F& operator*=(F32 s) { x *= s; y *= s; return *this; }
   Point2F& operator/=(F32 s) { x /= s; y /= s; return *this; }
};

class Point3F
{
public:
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;

   constexpr Point3F() = default;
   constexpr Point3F(F32 inX, F32 inY, F32 inZ) : x(inX), y(inY), z(inZ) {}

   void set(F32 inX, F32 inY, F32 inZ) { x = inX; y = inY; z = inZ; }

   F32 lenSquared() const { return x * x + y * y + z * z; }
   F32 len() const { return mathSqrt(lenSquared()); }
   /// Scales to length 1; a point of length 0 becomes (0, 0, 1).
   void normalize() { mathPoint3FNormalize(*this); }
   /// Each squared component at most 0.0001.
   bool isZero() const
   {
      return x * x <= MathPointEpsilon && y * y <= MathPointEpsilon && z * z <= MathPointEpsilon;
   }

   bool operator==(const Point3F& p) const { return x == p.x && y == p.y && z == p.z; }
   bool operator!=(const Point3F& p) const { return !(*this == p); }
   Point3F operator+(const Point3F& p) const { return Point3F(x + p.x, y + p.y, z + p.z); }
   Point3F operator-(const Point3F& p) const { return Point3F(x - p.x, y - p.y, z - p.z); }
   Point3F operator*(F32 s) const { return Point3F(x * s, y * s, z * s); }
   Point3F operator/(F32 s) const { return Point3F(x / s, y / s, z / s); }
   Point3F operator-() const { return Point3F(-x, -y, -z); }
   Point3F& operator+=(const Point3F& p) { x += p.x; y += p.y; z += p.z; return *this; }
   Point3F& operator-=(const Point3F& p) { x -= p.x; y -= p.y; z -= p.z; return *this; }
   Point3F& operator*=(F32 s) { x *= s; y *= s; z *= s; return *this; }
};

class Point4F
{
public:
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;
   F32 w = 0.0f;

   constexpr Point4F() = default;
   constexpr Point4F(F32 inX, F32 inY, F32 inZ, F32 inW) : x(inX), y(inY), z(inZ), w(inW) {}

   void set(F32 inX, F32 inY, F32 inZ, F32 inW) { x = inX; y = inY; z = inZ; w = inW; }

   bool operator==(const Point4F& p) const { return x == p.x && y == p.y && z == p.z && w == p.w; }
   bool operator!=(const Point4F& p) const { return !(*this == p); }
};

static_assert(sizeof(Point2I) == 8 && sizeof(Point2F) == 8, "points are stored as plain pairs");
static_assert(sizeof(Point3F) == 12 && sizeof(Point4F) == 16, "points are stored as plain tuples");

inline F32 mathDot(const Point2F& a, const Point2F& b) { return a.x * b.x + a.y * b.y; }
/// The z of the cross product of (a, 0) and (b, 0): ax by - ay bx.
inline F32 mathCross(const Point2F& a, const Point2F& b) { return a.x * b.y - a.y * b.x; }
inline F32 mathDot(const Point3F& a, const Point3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// a x b = (ay bz - az by, az bx - ax bz, ax by - ay bx).
inline Point3F mathCross(const Point3F& a, const Point3F& b)
{
   return Point3F(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline F32 Point2F::normalise()
{
   F32 length = len();
   if (length > 0.0f)
      mathPoint2FNormalize(*this);
   return length;
}

inline F32 Point2F::normaliseTo(F32 length)
{
   F32 old = len();
   if (old > 0.0f)
      mathPoint2FNormalizeTo(*this, length);
   return old;
}
