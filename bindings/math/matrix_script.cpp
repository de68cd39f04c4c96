// matrix_script.cpp -- script functions for vector, transform and box arithmetic on texts.
//
// Vectors are texts "x y z"; transforms are seven values: a position, a
// rotation axis and an angle in radians.  Components a text does not give
// read as 0.
#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "math/box.h"
#include "math/quat.h"
#include "platform/platformString.h"

namespace
{
   Point3F readVector(const char* text)
   {
      F32 v[3] = { 0.0f, 0.0f, 0.0f };
      Platform::scanFloats(text, v, 3);
      return Point3F(v[0], v[1], v[2]);
   }

   const char* formatVector(const Point3F& p)
   {
      return Con::floatsResult({ p.x, p.y, p.z });
   }

   /// The matrix of a transform text: rotation from axis and angle, then the position.
   MatrixF readTransform(const char* text)
   {
      F32 v[7] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
      Platform::scanFloats(text, v, 7);
      MatrixF m;
      AxisAngleF(Point3F(v[3], v[4], v[5]), v[6]).toMatrix(m);
      m.setPosition(Point3F(v[0], v[1], v[2]));
      return m;
   }

   const char* formatTransform(const Point3F& position, const AxisAngleF& aa)
   {
      return Con::floatsResult({ position.x, position.y, position.z, aa.axis.x, aa.axis.y, aa.axis.z, aa.angle });
   }
}

ConsoleFunction(VectorAdd, const char*, 3, 3, "")
{
   return formatVector(readVector(argv[1]) + readVector(argv[2]));
}

ConsoleFunction(VectorSub, const char*, 3, 3, "")
{
   return formatVector(readVector(argv[1]) - readVector(argv[2]));
}

ConsoleFunction(VectorScale, const char*, 3, 3, "")
{
   return formatVector(readVector(argv[1]) * Platform::atof(argv[2]));
}

ConsoleFunction(VectorNormalize, const char*, 2, 2, "")
{
   Point3F v = readVector(argv[1]);
   // The routine would turn a zero vector into (0, 0, 1); scripts get it back unchanged.
   if (v.lenSquared() != 0.0f)
      v.normalize();
   return formatVector(v);
}

ConsoleFunction(VectorDot, F32, 3, 3, "")
{
   return mathDot(readVector(argv[1]), readVector(argv[2]));
}

ConsoleFunction(VectorCross, const char*, 3, 3, "")
{
   return formatVector(mathCross(readVector(argv[1]), readVector(argv[2])));
}

ConsoleFunction(VectorDist, F32, 3, 3, "")
{
   return (readVector(argv[1]) - readVector(argv[2])).len();
}

ConsoleFunction(VectorLen, F32, 2, 2, "")
{
   return readVector(argv[1]).len();
}

ConsoleFunction(VectorOrthoBasis, const char*, 2, 2, "")
{
   F32 v[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
   Platform::scanFloats(argv[1], v, 4);
   MatrixF m;
   AxisAngleF(Point3F(v[0], v[1], v[2]), v[3]).toMatrix(m);
   // The three columns, one after another.
   return Con::floatsResult({ m[0], m[4], m[8], m[1], m[5], m[9], m[2], m[6], m[10] });
}

ConsoleFunction(MatrixCreate, const char*, 3, 3, "")
{
   Point3F position = readVector(argv[1]);
   F32 r[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
   Platform::scanFloats(argv[2], r, 4);
   return formatTransform(position, AxisAngleF(Point3F(r[0], r[1], r[2]), mathDegToRad(r[3])));
}

ConsoleFunction(MatrixCreateFromEuler, const char*, 2, 2, "")
{
   // Through the Euler matrix, so that a turn about one axis comes back as
   // that axis and angle: "0 0 a" gives the rotation of axis "0 0 1", angle a.
   MatrixF m;
   mathEulerToMatrix(readVector(argv[1]), m);
   AxisAngleF aa;
   aa.setFromMatrix(m);
   return formatTransform(Point3F(0.0f, 0.0f, 0.0f), aa);
}

ConsoleFunction(MatrixMultiply, const char*, 3, 3, "")
{
   MatrixF product;
   product.mul(readTransform(argv[1]), readTransform(argv[2]));
   AxisAngleF aa;
   aa.setFromMatrix(product);
   aa.axis.normalize();
   return formatTransform(product.getPosition(), aa);
}

ConsoleFunction(MatrixMulVector, const char*, 3, 3, "")
{
   Point3F v;
   readTransform(argv[1]).transformVector(readVector(argv[2]), v);
   return formatVector(v);
}

ConsoleFunction(MatrixMulPoint, const char*, 3, 3, "")
{
   Point3F p;
   readTransform(argv[1]).transformPoint(readVector(argv[2]), p);
   return formatVector(p);
}

ConsoleFunction(getBoxCenter, const char*, 2, 2, "")
{
   F32 v[6] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
   Platform::scanFloats(argv[1], v, 6);
   return formatVector(Box3F(Point3F(v[0], v[1], v[2]), Point3F(v[3], v[4], v[5])).getCenter());
}
