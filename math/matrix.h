// matrix.h -- the engine's 4x4 float matrix.
//
// Layout (row-major; element r*4+c is row r, column c):
//
//   | m0  m1  m2  m3  |     upper 3x3 (m0..m2, m4..m6, m8..m10): rotation/scale
//   | m4  m5  m6  m7  |     fourth column (m3, m7, m11): translation
//   | m8  m9  m10 m11 |     m15: w
//   | m12 m13 m14 m15 |
//
// Points are column vectors: x' = m0 x + m1 y + m2 z + m3, and so on.
// OpenGL wants column-major order: transpose before handing a matrix over.
#pragma once

#include "math/point.h"

class MatrixF
{
public:
   F32 m[16];

   /// The identity when `setIdentity`, else the elements are left undefined.
   explicit MatrixF(bool setIdentity = false)
   {
      if (setIdentity)
         identity();
   }

   MatrixF& identity() { mathMatrixIdentity(*this); return *this; }
   /// Exactly the identity, element by element.
   bool isIdentity() const;

   F32& operator[](U32 i) { return m[i]; }
   F32 operator[](U32 i) const { return m[i]; }
   F32& operator()(U32 row, U32 col) { return m[row * 4 + col]; }
   F32 operator()(U32 row, U32 col) const { return m[row * 4 + col]; }
   F32* data() { return m; }
   const F32* data() const { return m; }

   /// this := this x other (other is applied to points first).
   MatrixF& mul(const MatrixF& other);
   /// this := a x b.
   MatrixF& mul(const MatrixF& a, const MatrixF& b) { mathMatrixMultiply(a, b, *this); return *this; }

   MatrixF& inverse() { mathMatrixInverse(*this); return *this; }
   MatrixF& transpose() { mathMatrixTranspose(*this); return *this; }
   MatrixF& scale(const Point3F& s) { mathMatrixScale(*this, s); return *this; }
   F32 determinant() const { return mathMatrixDeterminant(*this); }

   void setColumn(U32 col, const Point3F& v) { m[col] = v.x; m[col + 4] = v.y; m[col + 8] = v.z; }
   Point3F getColumn(U32 col) const { return Point3F(m[col], m[col + 4], m[col + 8]); }
   void setPosition(const Point3F& p) { setColumn(3, p); }
   Point3F getPosition() const { return getColumn(3); }

   /// With translation, into `out` (which may be `in`).
   void transformPoint(const Point3F& in, Point3F& out) const;
   void transformPointInPlace(Point3F& p) const { transformPoint(p, p); }
   /// Upper 3x3 only: directions ignore the translation.
   void transformVector(const Point3F& in, Point3F& out) const;
   void transformVectorInPlace(Point3F& v) const { transformVector(v, v); }
};

static_assert(sizeof(MatrixF) == 64, "a matrix is sixteen plain floats");
