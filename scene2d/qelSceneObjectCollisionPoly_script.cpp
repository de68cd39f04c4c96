// qelSceneObjectCollisionPoly_script.cpp -- scene object script methods that set and read the custom collision polygon.
#include "console/consoleRegistration.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelScriptArgs.h"

// (count, points...): the points as separate numbers, as one "x y" argument
// each, or all in one argument; a wrong shape prints its message and changes nothing.
bool qelReadPolygonArgs(S32 argc, const char** argv, S32 countIndex, Vector<Point2F>& points)
{
   // Both bounds on the count are checked before any point is read, so 2 * count below works on a
   // small positive number.
   const S32 maxPoints = S32(qelPhysics::MaxPolygonPoints);
   const S32 count = Platform::atoi(argv[countIndex]);
   if (count > maxPoints)
   {
      Con::warnf("qelSceneObject::setCollisionPolyCustom() - Cannot generate a %d edged collision polygon.  Maximum is %d!",
                 count, maxPoints);
      return false;
   }
   // A count that is not a number reads as 0 through atoi and is refused here too.
   if (count <= 0)
   {
      Con::warnf("qelSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '%d' (>0).", count);
      return false;
   }
   const S32 first = countIndex + 1;
   // With countIndex 2 and argc 9 this gives 9 - 2 - 1 = 6 point arguments.
   const S32 pointArgs = argc - countIndex - 1;
   // The words in the first point argument pick the form. A triangle with count 3 comes as six
   // arguments of one word, as three of two words such as "0 -1", or as one argument of six words.
   // The method's minimum of 4 arguments makes sure that argv[first] exists.
   const S32 words = S32(qelGetWordCount(argv[first]));
   if (words == 1)
   {
      if (pointArgs != 2 * count)
      {
         Con::warnf("qelSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                    pointArgs, 2 * count);
         return false;
      }
      for (S32 i = 0; i < count; i++)
         points.pushBack(Point2F(Platform::atof(argv[first + 2 * i]), Platform::atof(argv[first + 1 + 2 * i])));
   }
   else if (words == 2)
   {
      if (pointArgs != count)
      {
         Con::warnf("qelSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon '%d'; expected '%d'!", pointArgs,
                    count);
         return false;
      }
      for (S32 i = 0; i < count; i++)
      {
         // Earlier vertices may already be in the list when a later one fails, so a caller may use
         // the points only after a true result.
         if (qelGetWordCount(argv[first + i]) != 2)
         {
            Con::warnf("qelSceneObject::setCollisionPolyCustom() - Invalid vertex found at vertex '%d'", i);
            return false;
         }
         points.pushBack(qelParsePoint2F(argv[first + i], 0));
      }
   }
   else
   {
      if (words == 0)
      {
         Con::warnf("qelSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '%d' (>0).", words);
         return false;
      }
      if (words != 2 * count)
      {
         Con::warnf("qelSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                    words, 2 * count);
         return false;
      }
      // Point i starts at word 2 * i: the third point of a triangle is read from words 4 and 5.
      for (S32 i = 0; i < count; i++)
         points.pushBack(qelParsePoint2F(argv[first], 2 * i));
   }
   return true;
}

ConsoleMethod(qelSceneObject, setCollisionPolyCustom, void, 4, 67, "(count, points...)")
{
   Vector<Point2F> points;
   // The object is touched only after the whole argument list has passed, so a refused call leaves
   // its old polygon in place.
   if (qelReadPolygonArgs(argc, argv, 2, points))
      object->setCollisionPolyCustom(points.size(), points.address());
}

ConsoleMethod(qelSceneObject, getCollisionPoly, const char*, 2, 2, "() - \"x y \" per point of the unit polygon")
{
   // Unit coordinates: "-1.00000 -1.00000 " is the longest a point gets.
   const qelPolygon& polygon = object->getBody().getBasisPolygon();
   // 18 characters per point, trailing space included, plus the end mark: four points take 4 * 18
   // + 1 = 73 bytes.
   const U32 size = polygon.size() * 18 + 1;
   char* buffer = Con::allocReturnBuffer(size);
   U32 length = 0;
   // With no points the loop does not run, and the script gets this empty string.
   buffer[0] = 0;
   for (const Point2F& p : polygon)
   {
      Platform::sprintf(buffer + length, size - length, "%0.5f %0.5f ", F64(p.x), F64(p.y));
      // Moves to the end mark just written, so that the next point overwrites it and the text
      // stays in one piece.
      length += U32(Platform::strlen(buffer + length));
   }
   return buffer;
}
