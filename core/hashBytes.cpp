// hashBytes.cpp -- the 32-bit byte hash behind the engine's string-keyed hash maps.
#include "core/hashBytes.h"

namespace
{
   // Each step changes one word using the other two and can be undone, so no two inputs (a, b, c)
   // end up as the same triple. The order and the shifts are part of the hash value; changing one
   // invalidates stored hashes.
   inline void mix(U32& a, U32& b, U32& c)
   {
      a -= b; a -= c; a ^= (c >> 13);
      b -= c; b -= a; b ^= (a << 8);
      c -= a; c -= b; c ^= (b >> 13);
      a -= b; a -= c; a ^= (c >> 12);
      b -= c; b -= a; b ^= (a << 16);
      c -= a; c -= b; c ^= (b >> 5);
      a -= b; a -= c; a ^= (c >> 3);
      b -= c; b -= a; b ^= (a << 10);
      c -= a; c -= b; c ^= (b >> 15);
   }

   // Builds the word byte by byte, lowest first, so the result does not depend on the machine's
   // byte order or on k being aligned.
   inline U32 word(const U8* k)
   {
      return U32(k[0]) | (U32(k[1]) << 8) | (U32(k[2]) << 16) | (U32(k[3]) << 24);
   }
}

U32 hashBytes(const void* bytes, U32 length, U32 initialValue)
{
   const U8* k = static_cast<const U8*>(bytes);
   U32 a = 0x9e3779b9u;
   U32 b = 0x9e3779b9u;
   U32 c = initialValue;
   U32 left = length;

   while (left >= 12)
   {
      a += word(k);
      b += word(k + 4);
      c += word(k + 8);
      mix(a, b, c);
      k += 12;
      left -= 12;
   }

   // The low byte of c already carries the length, so bytes 8-10 go above it.
   c += length;
   // Cases fall through to take in the remaining bytes: length 17 leaves 5 after one round, so
   // k[4] goes into b and k[3] to k[0] into a.
   switch (left)
   {
      case 11: c += U32(k[10]) << 24; [[fallthrough]];
      case 10: c += U32(k[9]) << 16;  [[fallthrough]];
      case 9:  c += U32(k[8]) << 8;   [[fallthrough]];
      case 8:  b += U32(k[7]) << 24;  [[fallthrough]];
      case 7:  b += U32(k[6]) << 16;  [[fallthrough]];
      case 6:  b += U32(k[5]) << 8;   [[fallthrough]];
      case 5:  b += k[4];             [[fallthrough]];
      case 4:  a += U32(k[3]) << 24;  [[fallthrough]];
      case 3:  a += U32(k[2]) << 16;  [[fallthrough]];
      case 2:  a += U32(k[1]) << 8;   [[fallthrough]];
      case 1:  a += k[0];             break;
      default: break;
   }
   mix(a, b, c);
   return c;
}
