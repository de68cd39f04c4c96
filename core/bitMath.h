// bitMath.h -- powers of two and bit widths of unsigned numbers.
#pragma once

#include "platform/types.h"

/// The smallest power of two >= x; 0x80000000 for 0 (and for x above it).
inline U32 mathNextPowerOfTwo(U32 x)
{
   if (x == 0 || x > 0x80000000u)
      return 0x80000000u;
   U32 p = 1;
   while (p < x)
      p <<= 1;
   return p;
}

/// The index of the highest set bit; -1 for 0.
inline S32 mathFloorLog2(U32 x)
{
   S32 bit = -1;
   while (x)
   {
      x >>= 1;
      bit++;
   }
   return bit;
}
