// tsMeshNormals.cpp -- the table of 256 unit normals behind one-byte encoded normals.
#include "shapes3d/tsMesh.h"

#include <cmath>

namespace
{
   constexpr U32 TableSize = 256;

   /// The first three entries are fixed by the file format's writers; the
   /// rest spread evenly over the sphere on a golden-angle spiral.
   const Point3F* normalTable()
   {
      static Point3F table[TableSize];
      static bool built = false;
      if (built)
         return table;
      table[0] = Point3F(0.565061f, -0.270644f, -0.779396f);
      table[1] = Point3F(-0.309804f, -0.731114f, 0.607860f);
      table[2] = Point3F(-0.867412f, 0.472957f, 0.154619f);
      const U32 rest = TableSize - 3;
      const F64 goldenAngle = 3.14159265358979323846 * (3.0 - std::sqrt(5.0));
      for (U32 i = 0; i < rest; ++i)
      {
         const F64 z = 1.0 - (2.0 * i + 1.0) / rest;
         const F64 r = std::sqrt(1.0 - z * z);
         const F64 a = goldenAngle * i;
         table[3 + i] = Point3F(F32(r * std::cos(a)), F32(r * std::sin(a)), F32(z));
      }
      built = true;
      return table;
   }
}

U8 TSMesh::encodeNormal(const Point3F& normal)
{
   const Point3F* table = normalTable();
   F32 best = -1e31f;
   U32 bestIndex = 0;
   for (U32 i = 0; i < TableSize; ++i)
   {
      const F32 dot = mathDot(normal, table[i]);
      if (dot > best)
      {
         best = dot;
         bestIndex = i;
      }
   }
   return U8(bestIndex);
}

const Point3F& TSMesh::decodeNormal(U8 code)
{
   return normalTable()[code];
}
