// qelUtility_script.cpp -- the 2D layer's global script functions: version, bits and masks, assertion, vector and angle arithmetic.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/language/numberText.h"
#include "dgl/dglTextureState.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelText.h"

#include <cstdlib>

namespace
{
   constexpr U32 ResultSize = 128;

   /// A vector argument: two words read as numbers.  False, with the
   /// function's message, when the text has fewer than two words or a
   /// component is not finite.
   bool readVector(const char* function, const char* text, Point2F& out)
   {
      if (qelGetWordCount(text) < 2)
      {
         Con::warnf("%s() - Invalid number of parameters!", function);
         return false;
      }
      F32 values[2] = { 0.0f, 0.0f };
      Platform::scanFloats(text, values, 2);
      out.set(values[0], values[1]);
      if (!qelIsFinite(out))
      {
         Con::warnf("%s() - Vector '%s' is not finite!", function, text);
         return false;
      }
      return true;
   }

   /// Reads argv[first] .. argv[first + count - 1] as vectors.
   bool readVectors(const char* function, const char** argv, S32 first, S32 count, Point2F* out)
   {
      for (S32 i = 0; i < count; i++)
         if (!readVector(function, argv[first + i], out[i]))
            return false;
      return true;
   }

   const char* vectorText(const Point2F& v)
   {
      // "%f %f" (at most 47 characters a component).
      char* buffer = Con::allocReturnBuffer(ResultSize);
      dsize_t length = scriptFormatFixed(buffer, ResultSize, v.x);
      buffer[length++] = ' ';
      scriptFormatFixed(buffer + length, ResultSize - length, v.y);
      return buffer;
   }

   const char* unsignedText(U32 value)
   {
      char* buffer = Con::allocReturnBuffer(16);
      Platform::sprintf(buffer, 16, "%u", value);
      return buffer;
   }

   /// A mask as "%u" reads it: decimal, a leading minus wraps modulo 2^32.
   U32 readMask(const char* text) { return U32(std::strtoul(text, nullptr, 10)); }
   U32 bitOf(const char* text) { return 1u << (U32(Platform::atoi(text)) & 31u); }
}

ConsoleFunction(getQELVersion, const char*, 1, 1, "() - the 2D layer's version text")
{
   return "v1.7.2";
}

ConsoleFunction(getQELMaxTextureSize, S32, 1, 1, "() - the largest texture side the driver accepts")
{
   return dglGetMaxTextureSize();
}

ConsoleFunction(bit, const char*, 2, 2, "(n) - 1 shifted left by n modulo 32")
{
   return unsignedText(bitOf(argv[1]));
}

ConsoleFunction(bitInverse, const char*, 2, 2, "(n) - every bit but bit n")
{
   return unsignedText(~bitOf(argv[1]));
}

ConsoleFunction(addBitToMask, S32, 3, 3, "(mask, n) - the mask with bit n set")
{
   return S32(readMask(argv[1]) | bitOf(argv[2]));
}

ConsoleFunction(removeBitFromMask, S32, 3, 3, "(mask, n) - the mask with bit n cleared")
{
   return S32(readMask(argv[1]) & ~bitOf(argv[2]));
}

ConsoleFunction(bits, const char*, 2, 2, "(\"n n ...\") - the union of the listed bits")
{
   U32 count = qelGetWordCount(argv[1]);
   if (count == 0)
   {
      Con::printf("bits() - Invalid number of parameters!");
      return "0";
   }
   U32 mask = 0;
   const char* cursor = argv[1];
   U32 length = 0;
   while (const char* word = qelNextWord(cursor, length))
      mask |= bitOf(word);
   return unsignedText(mask);
}

ConsoleFunction(qelGetMin, F32, 3, 3, "(a, b) - the smaller")
{
   return mathMin(Platform::atof(argv[1]), Platform::atof(argv[2]));
}

ConsoleFunction(qelGetMax, F32, 3, 3, "(a, b) - the larger")
{
   return mathMax(Platform::atof(argv[1]), Platform::atof(argv[2]));
}

ConsoleFunction(qelAssertISV, void, 3, 3, "(condition, message) - a fatal assertion when the condition is false")
{
   AssertISV(Platform::atob(argv[1]), argv[2]);
}

ConsoleFunction(qelVectorAdd, const char*, 3, 3, "(a, b)")
{
   Point2F v[2];
   return readVectors("qelVectorAdd", argv, 1, 2, v) ? vectorText(v[0] + v[1]) : "";
}

ConsoleFunction(qelVectorSub, const char*, 3, 3, "(a, b)")
{
   Point2F v[2];
   return readVectors("qelVectorSub", argv, 1, 2, v) ? vectorText(v[0] - v[1]) : "";
}

ConsoleFunction(qelVectorMult, const char*, 3, 3, "(a, b) - component products")
{
   Point2F v[2];
   if (!readVectors("qelVectorMult", argv, 1, 2, v))
      return "";
   return vectorText(Point2F(v[0].x * v[1].x, v[0].y * v[1].y));
}

ConsoleFunction(qelVectorScale, const char*, 3, 3, "(v, s)")
{
   Point2F v;
   if (!readVector("qelVectorScale", argv[1], v))
      return "";
   return vectorText(v * Platform::atof(argv[2]));
}

ConsoleFunction(qelVectorNormalise, const char*, 2, 2, "(v) - unit length; a zero vector stays zero")
{
   Point2F v;
   if (!readVector("qelVectorNormalise", argv[1], v))
      return "";
   v.normalise();
   return vectorText(v);
}

ConsoleFunction(qelVectorDot, F32, 3, 3, "(a, b)")
{
   Point2F v[2];
   return readVectors("qelVectorDot", argv, 1, 2, v) ? v[0].x * v[1].x + v[0].y * v[1].y : 0.0f;
}

ConsoleFunction(qelVectorCompare, bool, 3, 4, "(a, b [, tolerance]) - b - a no longer than the tolerance (0.0001)")
{
   Point2F v[2];
   if (!readVectors("qelVectorCompare", argv, 1, 2, v))
      return false;
   F32 tolerance = argc > 3 ? Platform::atof(argv[3]) : MathPointEpsilon;
   return (v[1] - v[0]).len() <= tolerance;
}

ConsoleFunction(qelVectorDistance, F32, 3, 3, "(a, b)")
{
   Point2F v[2];
   return readVectors("qelVectorDistance", argv, 1, 2, v) ? (v[1] - v[0]).len() : 0.0f;
}

ConsoleFunction(qelAngleBetween, F32, 3, 3, "(a, b) - degrees between the two directions")
{
   Point2F v[2];
   if (!readVectors("qelAngleBetween", argv, 1, 2, v))
      return 0.0f;
   v[0].normalise();
   v[1].normalise();
   // Rounding can put the dot of two unit vectors just past 1.
   return mathRadToDeg(mathAcos(mathClampF(v[0].x * v[1].x + v[0].y * v[1].y, -1.0f, 1.0f)));
}

ConsoleFunction(qelAngleToPoint, F32, 3, 3, "(from, to) - degrees clockwise from up")
{
   Point2F v[2];
   if (!readVectors("qelAngleToPoint", argv, 1, 2, v))
      return 0.0f;
   return mathRadToDeg(mathAtan2(v[1].x - v[0].x, v[0].y - v[1].y));
}

ConsoleFunction(qelVectorLength, F32, 2, 2, "(v)")
{
   Point2F v;
   return readVector("qelVectorLength", argv[1], v) ? v.len() : 0.0f;
}

ConsoleFunction(qelRectNormalise, const char*, 3, 3, "(corner, corner) - smaller x, smaller y, larger x, larger y")
{
   Point2F v[2];
   if (!readVectors("qelRectNormalise", argv, 1, 2, v))
      return "";
   char* buffer = Con::allocReturnBuffer(ResultSize);
   Platform::sprintf(buffer, ResultSize, "%f %f %f %f", F64(mathMin(v[0].x, v[1].x)), F64(mathMin(v[0].y, v[1].y)),
                     F64(mathMax(v[0].x, v[1].x)), F64(mathMax(v[0].y, v[1].y)));
   return buffer;
}
