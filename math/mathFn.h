// mathFn.h -- scalar math helpers shared by the whole engine.
#pragma once

#include "platform/types.h"

#include <cmath>

// Tolerances below are absolute: these helpers are for game-space values
// (pixels, seconds, world units), not for values near the float limits.
constexpr F32 MathPointEpsilon = 0.0001f;

/// Pi as the engine writes it in every degree conversion.
constexpr F64 MathPi = 3.141592653589793;
constexpr F32 MathPiF = F32(MathPi);

inline F32 mathFabs(F32 x) { return std::fabs(x); }
/// Remainder of a / b with truncated division: the result has the sign of a.
inline F32 mathFmod(F32 a, F32 b) { return std::fmod(a, b); }
inline F32 mathFloor(F32 x) { return std::floor(x); }
inline F32 mathCeil(F32 x) { return std::ceil(x); }

// Computed in double precision and narrowed, so results agree across
// compilers that would otherwise pick differing single-precision paths.
inline F32 mathSqrt(F32 x) { return F32(std::sqrt(F64(x))); }
inline F32 mathSin(F32 x) { return F32(std::sin(F64(x))); }
inline F32 mathCos(F32 x) { return F32(std::cos(F64(x))); }
/// Outside [-1, 1] the result is not a number; every comparison with it is false.
inline F32 mathAcos(F32 x) { return F32(std::acos(F64(x))); }
inline F32 mathAsin(F32 x) { return F32(std::asin(F64(x))); }
/// Arc tangent of a / b in radians, using the signs of both for the quadrant.
inline F32 mathAtan2(F32 a, F32 b) { return F32(std::atan2(F64(a), F64(b))); }
inline F32 mathPow(F32 a, F32 b) { return F32(std::pow(F64(a), F64(b))); }

/// Sine and cosine of one angle in radians, taken together.
inline void mathSinCos(F32 angle, F32& s, F32& c)
{
   s = mathSin(angle);
   c = mathCos(angle);
}

inline F32 mathMin(F32 a, F32 b) { return a < b ? a : b; }
inline F32 mathMax(F32 a, F32 b) { return a > b ? a : b; }

/// min(value, max), then the larger of that and min: when min > max the result is min.
inline F32 mathClampF(F32 value, F32 min, F32 max) { return mathMax(mathMin(value, max), min); }
inline S32 mathClampI(S32 value, S32 low, S32 high) { return getMax(getMin(value, high), low); }
/// index modulo count in [0, count) (count > 0): a ring's index, negative ones counting back from the end.
inline S32 mathWrapIndex(S32 index, S32 count) { return ((index % count) + count) % count; }
/// value held to [0, 1]; not a number gives 0 (a volume or a level read from bad text).
inline F32 mathClampUnit(F32 value)
{
   if (!(value > 0.0f))
      return 0.0f;
   return value > 1.0f ? 1.0f : value;
}

inline bool mathIsZero(F32 x) { return mathFabs(x) < MathPointEpsilon; }
inline bool mathIsEqual(F32 a, F32 b) { return mathFabs(a - b) < MathPointEpsilon; }
/// Inclusive: values exactly `tolerance` apart are equal.
inline bool mathIsEqualTol(F32 a, F32 b, F32 tolerance) { return mathFabs(a - b) <= tolerance; }
inline bool mathIsOne(F32 x) { return mathIsEqual(x, 1.0f); }
inline bool mathGreaterOrEqual(F32 a, F32 b) { return a > b || mathIsEqual(a, b); }
inline bool mathLessOrEqual(F32 a, F32 b) { return a < b || mathIsEqual(a, b); }

// By-reference forms for sort and clamp predicates.
inline bool mathGreater(const F32& p, const F32& q) { return p > q; }
inline bool mathLess(const F32& p, const F32& q) { return p < q; }
inline const F32& mathMinRef(const F32& a, const F32& b) { return b < a ? b : a; }
inline const F32& mathMaxRef(const F32& a, const F32& b) { return a < b ? b : a; }

/// Orders two values: min receives the smaller, max the larger.
inline void mathMinMax(F32 a, F32 b, F32& min, F32& max)
{
   if (a < b)
   {
      min = a;
      max = b;
   }
   else
   {
      min = b;
      max = a;
   }
}

inline F32 mathDegToRad(F32 degrees) { return F32(F64(degrees) * MathPi / 180.0); }
inline F32 mathRadToDeg(F32 radians) { return F32(F64(radians) * 180.0 / MathPi); }

/// ASCII lower case for 'A'..'Z'; every other byte (UTF-8 included) is returned unchanged.
inline char conCharToLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }
