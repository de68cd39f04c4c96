// mathTypes.cpp -- text conversions of points, rectangles, boxes and matrix parts for fields and variables.
#include "bindings/math/mathTypes.h"
#include "platform/log.h"

#include "console/consoleCalls.h"
#include "math/box.h"
#include "math/quat.h"
#include "math/rect.h"
#include "platform/platformString.h"

namespace
{
   // Return buffers: generous for "%g" (at most 13 characters a number);
   // "%.3f" and "%d" of extreme values fit as well.
   constexpr U32 TextSize = 256;

   char* returnBuffer() { return Con::allocReturnBuffer(TextSize); }

   /// Fills `values` from one text ("%g %g ...") or from one argument per
   /// value; false when argc is neither.  Values the text does not give keep
   /// what they held.
   bool readFloats(S32 argc, const char** argv, F32* values, S32 count)
   {
      // One argument is taken as the whole text before argc is compared with count; that is
      // unambiguous because the counts used here are 2, 3 and 4.
      if (argc == 1)
      {
         Platform::scanFloats(argv[0], values, count);
         return true;
      }
      // Nothing has been written to values yet, so a caller that gets false still holds its
      // starting values.
      if (argc != count)
         return false;
      for (S32 i = 0; i < count; i++)
         values[i] = Platform::atof(argv[i]);
      return true;
   }

   // Integer form of readFloats under the same contract: the text "7" read into { 3, 4 } gives {
   // 7, 4 }, and three arguments for two values give false with both untouched.
   bool readInts(S32 argc, const char** argv, S32* values, S32 count)
   {
      if (argc == 1)
      {
         Platform::scanInts(argv[0], values, count);
         return true;
      }
      if (argc != count)
         return false;
      for (S32 i = 0; i < count; i++)
         values[i] = Platform::atoi(argv[i]);
      return true;
   }
}

// ---- Points ---------------------------------------------------------------------------------

ConsoleType(Point2I, TypePoint2I, sizeof(Point2I))

ConsoleGetType(TypePoint2I)
{
   const Point2I* p = static_cast<Point2I*>(dptr);
   return Platform::sprintf(returnBuffer(), TextSize, "%d %d", p->x, p->y);
}

ConsoleSetType(TypePoint2I)
{
   Point2I* p = static_cast<Point2I*>(dptr);
   // Starting from the present point lets a text with one number change x alone: 3 4 set with "7"
   // becomes 7 4.
   S32 values[2] = { p->x, p->y };
   if (!readInts(argc, argv, values, 2))
   {
      Log::printf("Point2I must be set as { x, y } or \"x y\"");
      return;
   }
   p->set(values[0], values[1]);
}

ConsoleType(Point2F, TypePoint2F, sizeof(Point2F))

ConsoleGetType(TypePoint2F)
{
   const Point2F* p = static_cast<Point2F*>(dptr);
   // Three fixed decimals, unlike the other float types here: 0.0004 is written as 0.000, so a
   // value read back from this text can differ from the one stored.
   return Platform::sprintf(returnBuffer(), TextSize, "%.3f %.3f", F64(p->x), F64(p->y));
}

ConsoleSetType(TypePoint2F)
{
   Point2F* p = static_cast<Point2F*>(dptr);
   F32 values[2] = { p->x, p->y };
   if (!readFloats(argc, argv, values, 2))
   {
      Log::printf("Point2F must be set as { x, y } or \"x y\"");
      return;
   }
   p->set(values[0], values[1]);
}

ConsoleType(Point3F, TypePoint3F, sizeof(Point3F))

ConsoleGetType(TypePoint3F)
{
   const Point3F* p = static_cast<Point3F*>(dptr);
   // With "%g" a component keeps six significant digits: 1234567 comes out as 1.23457e+06, so
   // writing and reading back is not exact for such values.
   return Con::floatsResult({ p->x, p->y, p->z });
}

ConsoleSetType(TypePoint3F)
{
   Point3F* p = static_cast<Point3F*>(dptr);
   F32 values[3] = { p->x, p->y, p->z };
   if (!readFloats(argc, argv, values, 3))
   {
      Log::printf("Point3F must be set as { x, y, z } or \"x y z\"");
      return;
   }
   p->set(values[0], values[1], values[2]);
}

ConsoleType(Point4F, TypePoint4F, sizeof(Point4F))

ConsoleGetType(TypePoint4F)
{
   const Point4F* p = static_cast<Point4F*>(dptr);
   return Con::floatsResult({ p->x, p->y, p->z, p->w });
}

ConsoleSetType(TypePoint4F)
{
   Point4F* p = static_cast<Point4F*>(dptr);
   // w is seeded like the rest: "1 2 3" sets the first three and keeps the present w instead of
   // resetting it.
   F32 values[4] = { p->x, p->y, p->z, p->w };
   if (!readFloats(argc, argv, values, 4))
   {
      Log::printf("Point4F must be set as { x, y, z, w } or \"x y z w\"");
      return;
   }
   p->set(values[0], values[1], values[2], values[3]);
}

// ---- Rectangles -----------------------------------------------------------------------------

ConsoleType(RectI, TypeRectI, sizeof(RectI))

ConsoleGetType(TypeRectI)
{
   const RectI* r = static_cast<RectI*>(dptr);
   // The last two numbers are the extent, not the opposite corner: a rectangle at 10 20 reaching
   // to 40 60 is written as "10 20 30 40".
   return Platform::sprintf(returnBuffer(), TextSize, "%d %d %d %d", r->point.x, r->point.y, r->extent.x, r->extent.y);
}

ConsoleSetType(TypeRectI)
{
   RectI* r = static_cast<RectI*>(dptr);
   // A text of two numbers, such as "5 6", therefore moves the rectangle and keeps its size.
   S32 values[4] = { r->point.x, r->point.y, r->extent.x, r->extent.y };
   if (!readInts(argc, argv, values, 4))
   {
      Log::printf("RectI must be set as { x, y, w, h } or \"x y w h\"");
      return;
   }
   r->set(values[0], values[1], values[2], values[3]);
}

ConsoleType(RectF, TypeRectF, sizeof(RectF))

ConsoleGetType(TypeRectF)
{
   const RectF* r = static_cast<RectF*>(dptr);
   return Con::floatsResult({ r->point.x, r->point.y, r->extent.x, r->extent.y });
}

ConsoleSetType(TypeRectF)
{
   RectF* r = static_cast<RectF*>(dptr);
   F32 values[4] = { r->point.x, r->point.y, r->extent.x, r->extent.y };
   if (!readFloats(argc, argv, values, 4))
   {
      Log::printf("RectF must be set as { x, y, w, h } or \"x y w h\"");
      return;
   }
   r->set(values[0], values[1], values[2], values[3]);
}

// ---- Matrix parts ---------------------------------------------------------------------------
// Both types work on a whole MatrixF, so their element size is the matrix's.

ConsoleType(MatrixPosition, TypeMatrixPosition, sizeof(MatrixF))

ConsoleGetType(TypeMatrixPosition)
{
   const MatrixF* m = static_cast<MatrixF*>(dptr);
   Point3F p = m->getPosition();
   F32 w = (*m)[15];
   // Dropping w loses nothing only when it is exactly 1, the value the setter assumes when a text
   // has three numbers.
   if (w == 1.0f)
      return Con::floatsResult({ p.x, p.y, p.z });
   return Con::floatsResult({ p.x, p.y, p.z, w });
}

ConsoleSetType(TypeMatrixPosition)
{
   MatrixF* m = static_cast<MatrixF*>(dptr);
   // x, y, z and w live in the translation column and the last element.
   F32* slots[4] = { &(*m)[3], &(*m)[7], &(*m)[11], &(*m)[15] };
   // The two forms treat absent components differently: the text "5 6" gives 5 6 0 1, while the
   // two arguments 5 and 6 write two slots and leave z and w as they were.
   if (argc == 1)
   {
      F32 values[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
      Platform::scanFloats(argv[0], values, 4);
      for (U32 i = 0; i < 4; i++)
         *slots[i] = values[i];
   }
   else if (argc >= 2 && argc <= 4)
   {
      // Separate arguments are read as integers: the fraction is dropped.
      for (S32 i = 0; i < argc; i++)
         *slots[i] = F32(Platform::atoi(argv[i]));
   }
   else
      Log::printf("Matrix position must be set as { x, y, z, w } or \"x y z w\"");
}

ConsoleType(MatrixRotation, TypeMatrixRotation, sizeof(MatrixF))

ConsoleGetType(TypeMatrixRotation)
{
   AxisAngleF aa;
   aa.setFromMatrix(*static_cast<MatrixF*>(dptr));
   // Done before printing so that the text holds a unit axis; the angle is unaffected and goes out
   // in degrees, while AxisAngleF holds radians.
   aa.axis.normalize();
   return Con::floatsResult({ aa.axis.x, aa.axis.y, aa.axis.z, mathRadToDeg(aa.angle) });
}

ConsoleSetType(TypeMatrixRotation)
{
   MatrixF* m = static_cast<MatrixF*>(dptr);
   // The present rotation is not the starting point here: a text without an angle, such as "0 0
   // 1", sets no rotation.
   F32 values[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
   if (!readFloats(argc, argv, values, 4))
   {
      // The values stay 0: no rotation.
      Log::printf("Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\"");
   }
   // Degrees become radians here, mirroring the getter: "0 0 1 90" is a turn of about 1.5708 about
   // z.
   AxisAngleF aa(Point3F(values[0], values[1], values[2]), mathDegToRad(values[3]));
   MatrixF rotation;
   aa.toMatrix(rotation);
   // Only the upper 3x3 changes: the translation column and the fourth row stay.
   for (U32 row = 0; row < 3; row++)
      for (U32 col = 0; col < 3; col++)
         (*m)(row, col) = rotation(row, col);
}

// ---- Boxes ----------------------------------------------------------------------------------

ConsoleType(Box3F, TypeBox3F, sizeof(Box3F))

ConsoleGetType(TypeBox3F)
{
   const Box3F* b = static_cast<Box3F*>(dptr);
   return Con::floatsResult({ b->min.x, b->min.y, b->min.z, b->max.x, b->max.y, b->max.z });
}

ConsoleSetType(TypeBox3F)
{
   Box3F* b = static_cast<Box3F*>(dptr);
   // Six separate arguments are refused too, so the text goes straight to scanFloats and not
   // through readFloats.
   if (argc != 1)
   {
      Log::printf("Box3F must be set as \"xMin yMin zMin xMax yMax zMax\"");
      return;
   }
   // With the old corners as the start, "0 0 0" replaces min and keeps max.
   F32 values[6] = { b->min.x, b->min.y, b->min.z, b->max.x, b->max.y, b->max.z };
   Platform::scanFloats(argv[0], values, 6);
   b->set(Point3F(values[0], values[1], values[2]), Point3F(values[3], values[4], values[5]));
}
