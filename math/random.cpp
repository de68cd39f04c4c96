// random.cpp -- Park-Miller and R250 generators and the program-wide instances.
#include "math/random.h"

namespace
{
   // Any fixed value; the program-wide generators' seeds follow from it.
   U32 gStartSequence = 0x5EED2D0Bu;

   constexpr S32 LcgModulus = 2147483647; // 2^31 - 1
   constexpr S32 LcgMultiplier = 16807;
   constexpr S32 LcgQuotient = 127773;    // modulus / multiplier
   constexpr S32 LcgRemainder = 2836;     // modulus % multiplier
}

S32 mathNextStartSeed()
{
   gStartSequence = ((gStartSequence * 22695477u + 1u) >> 16) & 0x7FFFu;
   return S32(gStartSequence);
}

F32 MRandomGenerator::randF()
{
   // The nearest float of values just below 2^31 is 2^31 itself; keep the
   // result inside [0, 1) so that callers indexing by it stay in range.
   F32 f = F32(F64(randI()) * (1.0 / 2147483648.0));
   return f < 1.0f ? f : 0.99999994f;
}

S32 MRandomGenerator::nextIntInRange(S32 min, S32 max)
{
   if (max < min)
      return min;
   U64 span = U64(S64(max) - S64(min)) + 1; // up to 2^32: no zero divisor
   return S32(S64(min) + S64(U64(randI()) % span));
}

MRandomLCG::MRandomLCG() : mState(mathNextStartSeed())
{
}

U32 MRandomLCG::randI()
{
   // Schrage's method keeps every product inside 32 bits.  A negative state
   // (reachable only through setSeed) is taken modulo 2^31 - 1, so results
   // always stay within 31 bits.
   if (mState <= LcgQuotient)
   {
      S64 next = (S64(mState) * LcgMultiplier) % LcgModulus;
      mState = S32(next < 0 ? next + LcgModulus : next);
   }
   else
   {
      S32 next = LcgMultiplier * (mState % LcgQuotient) - LcgRemainder * (mState / LcgQuotient);
      if (next <= 0)
         next += LcgModulus;
      mState = next;
   }
   return U32(mState);
}

MRandomR250::MRandomR250()
{
   setSeed(mathNextStartSeed());
}

void MRandomR250::setSeed(S32 seed)
{
   mSeed = seed;
   MRandomLCG fill(seed);
   mIndex = 0;
   for (U32& word : mWords)
      word = fill.randI();
   for (U32& word : mWords)
      if (fill.randI() > 0x40000000u)
         word |= 0x80000000u;
   // Make 32 words linearly independent so that the register spans every bit.
   for (U32 k = 0; k < 32; k++)
   {
      U32& word = mWords[3 + 7 * k];
      word = (word & (0xFFFFFFFFu >> k)) | (0x80000000u >> k);
   }
}

U32 MRandomR250::randI()
{
   U32 i = mIndex;
   U32 j = (i < 147) ? i + 103 : i - 147;
   mWords[i] ^= mWords[j];
   mIndex = (i == 249) ? 0 : i + 1;
   return mWords[i] >> 1;
}

// One translation unit defines all three, so their construction order (and
// with it their seeds) is fixed.
MRandomLCG gScriptRandom;
MRandomLCG gSceneRandom;
MRandomLCG gPlatformRandom;

F32 Platform::randomUnit()
{
   return gPlatformRandom.randF();
}
