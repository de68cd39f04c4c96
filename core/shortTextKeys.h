// shortTextKeys.h -- a quick hash and comparison of short texts, for the look-up caches kept in memory.
#pragma once

#include "platform/types.h"

#include <cstring>

// Both read a text as `bytes` bytes: a nul-terminated text's characters and
// its nul (so never fewer than one), a word of two, four or eight bytes at a
// time, the last word ending at the nul.
namespace ShortTextKeys
{
   template <typename Word>
   inline Word load(const char* at)
   {
      Word word;
      std::memcpy(&word, at, sizeof(word));
      return word;
   }
}

/// A hash of a text for a cache that picks its slot by a whole name or
/// index text in a few instructions: its first and last words and, of a
/// long one, every eight bytes between.  Texts that differ only where it
/// does not look share a slot, which costs a cache a miss, never a wrong
/// answer.  It may change from build to build: never store it.
inline U32 shortTextHash(const char* text, U32 bytes)
{
   using ShortTextKeys::load;
   constexpr U64 kMix = 0x9E3779B97F4A7C15ull;
   U64 h = bytes;
   if (bytes >= 8)
   {
      for (U32 at = 0; at + 8 < bytes; at += 8)
         h = (h ^ load<U64>(text + at)) * kMix;
      h ^= load<U64>(text + bytes - 8);
   }
   else if (bytes >= 4)
      h ^= U64(load<U32>(text)) << 32 ^ load<U32>(text + bytes - 4);
   else if (bytes >= 2)
      h ^= U64(load<U16>(text)) << 16 ^ load<U16>(text + bytes - 2) << 4;
   return U32((h * kMix) >> 32);
}

/// Whether the `bytes` bytes at a and b are the same (a kept text and its
/// nul against another's).
inline bool shortTextsEqual(const char* a, const char* b, U32 bytes)
{
   using ShortTextKeys::load;
   if (bytes >= 8)
   {
      for (U32 at = 0; at + 8 < bytes; at += 8)
         if (load<U64>(a + at) != load<U64>(b + at))
            return false;
      return load<U64>(a + bytes - 8) == load<U64>(b + bytes - 8);
   }
   if (bytes >= 4)
      return load<U32>(a) == load<U32>(b) && load<U32>(a + bytes - 4) == load<U32>(b + bytes - 4);
   if (bytes >= 2)
      return load<U16>(a) == load<U16>(b) && load<U16>(a + bytes - 2) == load<U16>(b + bytes - 2);
   return bytes == 0 || a[0] == b[0];
}
