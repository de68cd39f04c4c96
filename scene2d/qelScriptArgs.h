// qelScriptArgs.h -- reading points from script arguments and writing results for the 2D script methods.
#pragma once

#include "console/console.h"
#include "core/vector.h"
#include "platform/platformString.h"
#include "scene2d/qelText.h"

#include <cstring>

/// A point at argv[index]: one argument of two or more words, or two
/// arguments x and y.  `used` tells how many arguments it took; false when
/// neither form fits.
inline bool qelReadPointArg(S32 argc, const char** argv, S32 index, Point2F& out, S32& used)
{
   if (index >= argc)
      return false;
   if (qelGetWordCount(argv[index]) >= 2)
   {
      out = qelParsePoint2F(argv[index], 0);
      used = 1;
      return true;
   }
   if (index + 1 >= argc)
      return false;
   out.set(Platform::atof(argv[index]), Platform::atof(argv[index + 1]));
   used = 2;
   return true;
}

/// "%f %f" in a return buffer.
inline const char* qelPointResult(const Point2F& p)
{
   char* buffer = Con::allocReturnBuffer(64);
   Platform::sprintf(buffer, 64, "%f %f", F64(p.x), F64(p.y));
   return buffer;
}

/// Appends "%d " to a list result of `size` bytes; false (nothing written) when it would not fit.
inline bool qelAppendId(char* buffer, U32 size, U32& length, S32 id)
{
   char word[16];
   Platform::sprintf(word, sizeof(word), "%d ", id);
   const U32 n = U32(std::strlen(word));
   if (length + n >= size)
      return false;
   std::memcpy(buffer + length, word, n + 1);
   length += n;
   return true;
}

/// The ids as a "%d " list in a return buffer of 4096 bytes; when the next
/// id would not fit the list stops there and `message` is printed.
inline const char* qelIdListResult(const char* message, const Vector<S32>& ids)
{
   const U32 size = 4096;
   char* buffer = Con::allocReturnBuffer(size);
   buffer[0] = 0;
   U32 length = 0;
   for (U32 i = 0; i < ids.size(); i++)
      if (!qelAppendId(buffer, size, length, ids[i]))
      {
         Con::warnf("%s", message);
         break;
      }
   return buffer;
}

/// The points of a custom collision polygon from argv[countIndex] (the count)
/// on: separate numbers, one "x y" argument per point, or all in one
/// argument.  A wrong shape prints the setCollisionPolyCustom message and
/// gives false.  (qelSceneObjectCollisionPoly_script.cpp)
bool qelReadPolygonArgs(S32 argc, const char** argv, S32 countIndex, Vector<Point2F>& points);
