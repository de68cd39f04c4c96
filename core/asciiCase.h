// asciiCase.h -- ASCII-only case folding, the comparison behind every case-insensitive name.
#pragma once

#include "platform/types.h"

/// a-z become A-Z; every other byte (including 0x80-0xFF) is unchanged.
inline char toUpperAscii(char c)
{
   return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

/// A-Z become a-z; every other byte is unchanged.
inline char toLowerAscii(char c)
{
   return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

/// Compares n bytes of a and b, ASCII letters ignoring case (NULs are ordinary bytes here).
inline bool equalsNoCaseN(const char* a, const char* b, dsize_t n)
{
   for (dsize_t i = 0; i < n; i++)
      if (toUpperAscii(a[i]) != toUpperAscii(b[i]))
         return false;
   return true;
}
