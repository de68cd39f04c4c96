// platformTruncate.h -- a number truncated to an S32 by the processor's own conversion, defined for every value.
#pragma once

#include "platform/types.h"

#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform
{
   /// value truncated toward zero inside the S32 range; S32's lowest outside
   /// it and for NaN (what the processor's conversion gives, where a bare
   /// cast would be undefined).  One test of the result then tells both
   /// apart, for callers that want only small whole numbers.
   inline S32 truncateS32OrLowest(F64 value)
   {
#if defined(__SSE2__)
      return _mm_cvttsd_si32(_mm_set_sd(value));
#else
      return value > -2147483649.0 && value < 2147483648.0 ? S32(value) : INT_MIN;
#endif
   }
   inline S32 truncateS32OrLowest(F32 value)
   {
#if defined(__SSE2__)
      return _mm_cvttss_si32(_mm_set_ss(value));
#else
      return value > -2147483648.0f && value < 2147483648.0f ? S32(value) : INT_MIN;
#endif
   }
}
