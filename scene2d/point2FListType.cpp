// point2FListType.cpp -- text conversions of point lists.
#include "scene2d/point2FListType.h"

#include "console/console.h"
#include "core/vector.h"
#include "math/point.h"
#include "platform/platformString.h"
#include "scene2d/qelGeometry.h"

namespace
{
   // Turns a list of 2D points into one script string and back. Reading formats the list into a
   // console return buffer; setting empties it and refills it from one text or from separate
   // arguments. Three decimals and a capped length mean a long or finely valued list does not come
   // back unchanged.
   constexpr U32 ListTextLimit = 1024;   ///< including the terminating NUL
   constexpr U32 PointTextSize = 64;
}

ConsoleType(point2FList, TypePoint2FVector, sizeof(Vector<Point2F>))

const char* qelPoint2FListText(const Point2F* points, U32 count)
{
   // 15 points ask for 961 bytes; 16 would ask for 1025 and are held to 1024.
   U32 size = count * PointTextSize + 1;
   if (size > ListTextLimit)
      size = ListTextLimit;
   char* buffer = Con::allocReturnBuffer(size);
   U32 length = 0;
   buffer[0] = 0;
   for (U32 i = 0; i < count; i++)
   {
      const Point2F& p = points[i];
      char one[PointTextSize];
      Platform::sprintf(one, PointTextSize, "%.3f %.3f ", F64(p.x), F64(p.y));
      U32 n = U32(Platform::strlen(one));
      // The extra 1 keeps room for the NUL; the first point that does not fit ends the list.
      if (length + n + 1 > size)
         break;
      Platform::strcpy(buffer + length, one);
      length += n;
   }
   // Cuts the trailing blank; with no points, length - 1 would wrap.
   if (length)
      buffer[length - 1] = 0;
   return buffer;
}

ConsoleGetType(TypePoint2FVector)
{
   const Vector<Point2F>& points = *static_cast<Vector<Point2F>*>(dptr);
   return qelPoint2FListText(points.address(), points.size());
}

ConsoleSetType(TypePoint2FVector)
{
   Vector<Point2F>& points = *static_cast<Vector<Point2F>*>(dptr);
   // Emptied before argc is checked, so a set without arguments also leaves an empty list.
   points.clear();
   if (argc == 1)
   {
      const char* p = argv[0];
      for (;;)
      {
         F32 pair[2];
         if (Platform::scanFloats(p, pair, 2) != 2)
            break;
         Point2F point(pair[0], pair[1]);
         if (!qelIsFinite(point))
            break;
         points.pushBack(point);
         // On past two blanks: the pair just read.
         for (S32 blanks = 0; blanks < 2 && p; blanks++)
         {
            // From "1 2 3 4" the first blank leads to "2 3 4", the second to "3 4"; after the
            // final pair p becomes null and the loop ends.
            p = Platform::strchr(p, ' ');
            if (p)
               p++;
         }
         if (!p)
            break;
      }
   }
   else if (argc > 1)
   {
      for (S32 i = 0; i + 1 < argc; i += 2)
         points.pushBack(Point2F(Platform::atof(argv[i]), Platform::atof(argv[i + 1])));
   }
   else
      Con::printf("Vector<Point2F> must be set as { a, b, c, ... } or \"a b c ...\"");
}
