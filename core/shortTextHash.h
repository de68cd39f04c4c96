// shortTextHash.h -- a quick hash of a short text, for the look-up caches kept in memory.
#pragma once

#include "platform/types.h"

#include <cstring>

/// A hash of the length bytes at text, read eight (or four) at a time, so
/// that a cache can pick a slot by a whole name or index text for a few
/// instructions.  It may change from build to build: never store it.
inline U32 shortTextHash(const char* text, U32 length)
{
   constexpr U64 kMix = 0x9E3779B97F4A7C15ull;
   U64 h = U64(length) * kMix;
   auto mix = [&h](U64 word) { h = (h ^ word) * kMix; };
   if (length >= 8)
   {
      U64 word;
      for (U32 at = 0; at + 8 < length; at += 8)
      {
         std::memcpy(&word, text + at, 8);
         mix(word);
      }
      std::memcpy(&word, text + length - 8, 8);
      mix(word);
   }
   else if (length >= 4)
   {
      U32 first, last;
      std::memcpy(&first, text, 4);
      std::memcpy(&last, text + length - 4, 4);
      mix(U64(first) << 32 | last);
   }
   else if (length > 0)
      mix(U64(U8(text[0])) << 16 | U64(U8(text[length / 2])) << 8 | U8(text[length - 1]));
   return U32(h >> 32);
}
