// tsIntegerSet.h -- a fixed set of 192 bits: the nodes, objects or decals a shape sequence animates.
#pragma once

#include "platform/types.h"

/// Bit n lives in bit (n mod 32) of word n / 32.  Positions at or above
/// MaxBits are outside the set: tests answer false, changes are ignored.
class TSIntegerSet
{
public:
   static constexpr U32 MaxBits = 192;
   static constexpr U32 WordCount = MaxBits / 32;

   U32 bits[WordCount] = {};

   void clearAll()
   {
      for (U32& w : bits)
         w = 0;
   }
   void setAll()
   {
      for (U32& w : bits)
         w = 0xFFFFFFFFu;
   }
   bool test(U32 n) const { return n < MaxBits && (bits[n >> 5] & (1u << (n & 31))) != 0; }
   void set(U32 n)
   {
      if (n < MaxBits)
         bits[n >> 5] |= 1u << (n & 31);
   }
   void clear(U32 n)
   {
      if (n < MaxBits)
         bits[n >> 5] &= ~(1u << (n & 31));
   }
   void overlap(const TSIntegerSet& other)
   {
      for (U32 i = 0; i < WordCount; ++i)
         bits[i] |= other.bits[i];
   }
   void difference(const TSIntegerSet& other)
   {
      for (U32 i = 0; i < WordCount; ++i)
         bits[i] &= ~other.bits[i];
   }
   bool testAll() const
   {
      for (U32 w : bits)
         if (w)
            return true;
      return false;
   }
   /// MaxBits when the set is empty.
   U32 start() const { return next(U32(-1)); }
   /// One past the last set bit; 0 when empty.
   U32 end() const
   {
      for (U32 i = WordCount; i-- > 0;)
         if (bits[i])
            for (U32 b = 32; b-- > 0;)
               if (bits[i] & (1u << b))
                  return i * 32 + b + 1;
      return 0;
   }
   /// The first set bit after `after` (U32(-1) starts at 0); MaxBits when none.
   U32 next(U32 after) const
   {
      for (U32 n = after + 1; n < MaxBits; ++n)
      {
         const U32 word = bits[n >> 5] >> (n & 31);
         if (!word)
         {
            n |= 31;
            continue;
         }
         if (word & 1u)
            return n;
      }
      return MaxBits;
   }
   U32 count() const
   {
      U32 c = 0;
      for (U32 w : bits)
         c += U32(__builtin_popcount(w));
      return c;
   }
   bool operator==(const TSIntegerSet& o) const
   {
      for (U32 i = 0; i < WordCount; ++i)
         if (bits[i] != o.bits[i])
            return false;
      return true;
   }
};
