// matrix.cpp -- MatrixF operations over the routine table.
#include "math/matrix.h"

bool MatrixF::isIdentity() const
{
   for (U32 i = 0; i < 16; i++)
      if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f))
         return false;
   return true;
}

MatrixF& MatrixF::mul(const MatrixF& other)
{
   // The product routine needs an output distinct from its inputs.
   MatrixF left(*this);
   mathMatrixMultiply(left, other, *this);
   return *this;
}

void MatrixF::transformPoint(const Point3F& in, Point3F& out) const
{
   Point3F p(in);
   out.x = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
   out.y = m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7];
   out.z = m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11];
}

void MatrixF::transformVector(const Point3F& in, Point3F& out) const
{
   Point3F v(in);
   out.x = m[0] * v.x + m[1] * v.y + m[2] * v.z;
   out.y = m[4] * v.x + m[5] * v.y + m[6] * v.z;
   out.z = m[8] * v.x + m[9] * v.y + m[10] * v.z;
}
