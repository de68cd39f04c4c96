// qelScriptArgs.h -- reading points from script arguments and writing results for the 2D script methods.
#pragma once

#include "console/console.h"
#include "core/vector.h"
#include "platform/platformString.h"
#include "scene2d/qelText.h"

#include <cstring>

/// Calls each(n) for every number of a list given as the words of one
/// argument (argc == 3) or as one number per argument from argv[2] on.  The
/// words are stepped through in one pass, so a long list costs its length.
template <class Each>
inline void qelForEachListedNumber(S32 argc, const char** argv, Each each)
{
   if (argc == 3)
   {
      const char* cursor = argv[2];
      U32 length = 0;
      while (const char* word = qelNextWord(cursor, length))
         each(Platform::atoi(word));
   }
   else
      for (S32 i = 2; i < argc; i++)
         each(Platform::atoi(argv[i]));
}

/// How many arguments a point that starts with `text` spans: 1 when the text
/// holds exactly two words ("x y"), 2 when it holds one (x, with y in the
/// next argument), 0 for any other shape (no word, or three and more).
inline S32 qelPointArgSpan(const char* text)
{
   const U32 words = qelGetWordCount(text);
   return words == 2 ? 1 : words == 1 ? 2 : 0;
}

/// A point at argv[index]: one argument of exactly two words, or two
/// arguments x and y.  `used` tells how many arguments it took; false when
/// neither form fits (callers then print their "Invalid number of
/// parameters!" message).  What may follow the point is the caller's check.
inline bool qelReadPointArg(S32 argc, const char** argv, S32 index, Point2F& out, S32& used)
{
   if (index >= argc)
      return false;
   const S32 span = qelPointArgSpan(argv[index]);
   if (span == 0 || index + span > argc)
      return false;
   if (span == 1)
      out = qelParsePoint2F(argv[index], 0);
   else
      out.set(Platform::atof(argv[index]), Platform::atof(argv[index + 1]));
   used = span;
   return true;
}

/// Two corners (or two points) at argv[index]: one argument of exactly four
/// words, two arguments of exactly two words each, or four arguments x1, y1,
/// x2, y2 (the first of one word).  `used` is 1, 2 or 4; false for any other
/// shape.  The corners come back as given, not ordered.
inline bool qelReadCornerArgs(S32 argc, const char** argv, S32 index, Point2F& a, Point2F& b, S32& used)
{
   if (index >= argc)
      return false;
   const U32 words = qelGetWordCount(argv[index]);
   if (words == 4)
   {
      a = qelParsePoint2F(argv[index], 0);
      b = qelParsePoint2F(argv[index], 2);
      used = 1;
      return true;
   }
   if (words == 2)
   {
      if (index + 1 >= argc || qelGetWordCount(argv[index + 1]) != 2)
         return false;
      a = qelParsePoint2F(argv[index], 0);
      b = qelParsePoint2F(argv[index + 1], 0);
      used = 2;
      return true;
   }
   if (words != 1 || index + 4 > argc)
      return false;
   a.set(Platform::atof(argv[index]), Platform::atof(argv[index + 1]));
   b.set(Platform::atof(argv[index + 2]), Platform::atof(argv[index + 3]));
   used = 4;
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
