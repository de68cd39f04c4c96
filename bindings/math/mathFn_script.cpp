// mathFn_script.cpp -- scalar math and polynomial root script functions (the "m" functions).
#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "math/mathFn.h"
#include "math/rootSolvers.h"
#include "platform/platformString.h"
#include "platform/platformTruncate.h"

#include <cmath>
#include <limits>

namespace
{
   F32 arg(const char** argv, S32 i) { return Platform::atof(argv[i]); }

   S32 toScriptInt(F32 value) { return Platform::saturateS32FromFloat(value); }

   // toScriptInt of the floor and the ceiling, without the library's
   // rounding (a long inline sequence where the processor has no rounding
   // instruction): inside the S32 range the truncation is one step off
   // at most; outside it (and for NaN) the value saturates as it is (the
   // range's lowest saturates to itself).
   S32 floorToScriptInt(F32 value)
   {
      const S32 truncated = Platform::truncateS32OrLowest(value);
      if (truncated == std::numeric_limits<S32>::min())
         return toScriptInt(value);
      return truncated - (F32(truncated) > value ? 1 : 0);
   }
   S32 ceilToScriptInt(F32 value)
   {
      const S32 truncated = Platform::truncateS32OrLowest(value);
      if (truncated == std::numeric_limits<S32>::min())
         return toScriptInt(value);
      return truncated + (F32(truncated) < value ? 1 : 0);
   }
}

ConsoleFunction(mSolveQuadratic, const char*, 4, 4, "")
{
   F32 roots[2] = { 0.0f, 0.0f };
   U32 count = mathSolveQuadratic(arg(argv, 1), arg(argv, 2), arg(argv, 3), roots);
   // (The count prints as "%d" does: a whole number.)
   return Con::floatsResult({ F64(count), roots[0], roots[1] });
}

ConsoleFunction(mSolveCubic, const char*, 5, 5, "")
{
   F32 roots[3] = { 0.0f, 0.0f, 0.0f };
   U32 count = mathSolveCubic(arg(argv, 1), arg(argv, 2), arg(argv, 3), arg(argv, 4), roots);
   return Con::floatsResult({ F64(count), roots[0], roots[1], roots[2] });
}

ConsoleFunction(mSolveQuartic, const char*, 6, 6, "")
{
   F32 roots[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
   U32 count = mathSolveQuartic(arg(argv, 1), arg(argv, 2), arg(argv, 3), arg(argv, 4), arg(argv, 5), roots);
   return Con::floatsResult({ F64(count), roots[0], roots[1], roots[2], roots[3] });
}

ConsoleFloatsFunction(mFloor, S32, 1, "")
{
   return floorToScriptInt(args[0]);
}

ConsoleFloatsFunction(mCeil, S32, 1, "")
{
   return ceilToScriptInt(args[0]);
}

ConsoleFloatsFunction(mRound, S32, 1, "")
{
   // Not rounding to the nearest: values from 0.5 up go to the ceiling,
   // everything below to the floor (1.2 gives 2, 0.4 gives 0).
   F32 value = args[0];
   return value >= 0.5f ? ceilToScriptInt(value) : floorToScriptInt(value);
}

ConsoleFunction(mFloatLength, const char*, 3, 3, "")
{
   S32 digits = Platform::atoi(argv[2]);
   if (digits < 0 || digits > 9)
      digits = 9;
   char format[8];
   Platform::sprintf(format, sizeof(format), "%%.%df", digits);
   char* buffer = Con::allocReturnBuffer(255);
   return Platform::sprintf(buffer, 255, format, F64(arg(argv, 1)));
}

ConsoleFloatsFunction(mAbs, F32, 1, "")
{
   return mathFabs(args[0]);
}

ConsoleFloatsFunction(mSqrt, F32, 1, "")
{
   return mathSqrt(args[0]);
}

ConsoleFloatsFunction(mPow, F32, 2, "")
{
   return mathPow(args[0], args[1]);
}

ConsoleFloatsFunction(mLog, F32, 1, "")
{
   return F32(std::log(F64(args[0])));
}

ConsoleFloatsFunction(mSin, F32, 1, "")
{
   return mathSin(args[0]);
}

ConsoleFloatsFunction(mCos, F32, 1, "")
{
   return mathCos(args[0]);
}

ConsoleFloatsFunction(mTan, F32, 1, "")
{
   return F32(std::tan(F64(args[0])));
}

ConsoleFloatsFunction(mAsin, F32, 1, "")
{
   return mathAsin(args[0]);
}

ConsoleFloatsFunction(mAcos, F32, 1, "")
{
   return mathAcos(args[0]);
}

ConsoleFloatsFunction(mAtan, F32, 2, "")
{
   return mathAtan2(args[0], args[1]);
}

ConsoleFloatsFunction(mRadToDeg, F32, 1, "")
{
   return mathRadToDeg(args[0]);
}

ConsoleFloatsFunction(mDegToRad, F32, 1, "")
{
   return mathDegToRad(args[0]);
}

ConsoleFloatsFunction(mClamp, F32, 3, "")
{
   return mathClampF(args[0], args[1], args[2]);
}
