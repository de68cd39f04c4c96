// mathFn_script.cpp -- scalar math and polynomial root script functions (the "m" functions).
#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "math/mathFn.h"
#include "math/rootSolvers.h"
#include "platform/platformString.h"

#include <cmath>

namespace
{
   constexpr U32 ResultTextSize = 256;

   F32 arg(const char** argv, S32 i) { return Platform::atof(argv[i]); }

   S32 toScriptInt(F32 value) { return Platform::saturateS32FromFloat(value); }
}

ConsoleFunction(mSolveQuadratic, const char*, 4, 4, "")
{
   F32 roots[2] = { 0.0f, 0.0f };
   U32 count = mathSolveQuadratic(arg(argv, 1), arg(argv, 2), arg(argv, 3), roots);
   char* buffer = Con::allocReturnBuffer(ResultTextSize);
   return Platform::sprintf(buffer, ResultTextSize, "%d %g %g", S32(count), F64(roots[0]), F64(roots[1]));
}

ConsoleFunction(mSolveCubic, const char*, 5, 5, "")
{
   F32 roots[3] = { 0.0f, 0.0f, 0.0f };
   U32 count = mathSolveCubic(arg(argv, 1), arg(argv, 2), arg(argv, 3), arg(argv, 4), roots);
   char* buffer = Con::allocReturnBuffer(ResultTextSize);
   return Platform::sprintf(buffer, ResultTextSize, "%d %g %g %g", S32(count), F64(roots[0]), F64(roots[1]),
                            F64(roots[2]));
}

ConsoleFunction(mSolveQuartic, const char*, 6, 6, "")
{
   F32 roots[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
   U32 count = mathSolveQuartic(arg(argv, 1), arg(argv, 2), arg(argv, 3), arg(argv, 4), arg(argv, 5), roots);
   char* buffer = Con::allocReturnBuffer(ResultTextSize);
   return Platform::sprintf(buffer, ResultTextSize, "%d %g %g %g %g", S32(count), F64(roots[0]), F64(roots[1]),
                            F64(roots[2]), F64(roots[3]));
}

ConsoleFunction(mFloor, S32, 2, 2, "")
{
   return toScriptInt(mathFloor(arg(argv, 1)));
}

ConsoleFunction(mCeil, S32, 2, 2, "")
{
   return toScriptInt(mathCeil(arg(argv, 1)));
}

ConsoleFunction(mRound, S32, 2, 2, "")
{
   // Not rounding to the nearest: values from 0.5 up go to the ceiling,
   // everything below to the floor (1.2 gives 2, 0.4 gives 0).
   F32 value = arg(argv, 1);
   return toScriptInt(value >= 0.5f ? mathCeil(value) : mathFloor(value));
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

ConsoleFunction(mAbs, F32, 2, 2, "")
{
   return mathFabs(arg(argv, 1));
}

ConsoleFunction(mSqrt, F32, 2, 2, "")
{
   return mathSqrt(arg(argv, 1));
}

ConsoleFunction(mPow, F32, 3, 3, "")
{
   return mathPow(arg(argv, 1), arg(argv, 2));
}

ConsoleFunction(mLog, F32, 2, 2, "")
{
   return F32(std::log(F64(arg(argv, 1))));
}

ConsoleFunction(mSin, F32, 2, 2, "")
{
   return mathSin(arg(argv, 1));
}

ConsoleFunction(mCos, F32, 2, 2, "")
{
   return mathCos(arg(argv, 1));
}

ConsoleFunction(mTan, F32, 2, 2, "")
{
   return F32(std::tan(F64(arg(argv, 1))));
}

ConsoleFunction(mAsin, F32, 2, 2, "")
{
   return mathAsin(arg(argv, 1));
}

ConsoleFunction(mAcos, F32, 2, 2, "")
{
   return mathAcos(arg(argv, 1));
}

ConsoleFunction(mAtan, F32, 3, 3, "")
{
   return mathAtan2(arg(argv, 1), arg(argv, 2));
}

ConsoleFunction(mRadToDeg, F32, 2, 2, "")
{
   return mathRadToDeg(arg(argv, 1));
}

ConsoleFunction(mDegToRad, F32, 2, 2, "")
{
   return mathDegToRad(arg(argv, 1));
}

ConsoleFunction(mClamp, F32, 4, 4, "")
{
   return mathClampF(arg(argv, 1), arg(argv, 2), arg(argv, 3));
}
