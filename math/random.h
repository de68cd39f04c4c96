// random.h -- seeded pseudo-random generators and the program-wide instances.
#pragma once

#include "platform/types.h"

/// Deterministic generators: the same seed always gives the same sequence,
/// which journal playback relies on.  Main thread only; no locks.
class MRandomGenerator
{
public:
   virtual ~MRandomGenerator() = default;

   virtual void setSeed(S32 seed) = 0;
   /// Next value, 0 to 2^31 - 1.
   virtual U32 randI() = 0;
   /// randI() x 2^-31, in [0, 1).
   virtual F32 randF();

   /// An integer in [min, max], both inclusive: min + randI mod (max - min + 1).
   /// The span is counted in 64 bits, so the full 32-bit range works; a max
   /// below min gives min.
   S32 nextIntInRange(S32 min, S32 max);
   /// a + randF() x (b - a).
   F32 nextFloatInRange(F32 a, F32 b) { return a + randF() * (b - a); }
};

/// Park-Miller minimal standard generator (multiplier 16807, modulus 2^31 - 1).
/// A seed of 0 stays 0 for ever.
class MRandomLCG : public MRandomGenerator
{
public:
   /// Seeded from the next value of the start sequence shared by all generators.
   MRandomLCG();
   explicit MRandomLCG(S32 seed) : mState(seed) {}

   void setSeed(S32 seed) override { mState = seed; }
   U32 randI() override;
   /// The current state: the seed until the first draw.
   S32 getState() const { return mState; }

private:
   S32 mState;
};

/// R250 shift-register generator: 250 words XOR-ed at a lag of 103.
class MRandomR250 : public MRandomGenerator
{
public:
   MRandomR250();
   explicit MRandomR250(S32 seed) { setSeed(seed); }

   void setSeed(S32 seed) override;
   U32 randI() override;
   S32 getSeed() const { return mSeed; }

private:
   S32 mSeed = 0;
   U32 mWords[250];
   U32 mIndex = 0; ///< 0..249
};

/// The next seed of the start sequence shared by every default-constructed
/// generator: s := ((s x 22695477 + 1) >> 16) AND 0x7FFF.
S32 mathNextStartSeed();

// Program-wide generators, constructed in this order during static
// initialisation and living for the whole program.
extern MRandomLCG gScriptRandom;   ///< getRandom/setRandomSeed, zip encryption headers, extension library
extern MRandomLCG gSceneRandom;    ///< mathRandomRange and the 2D objects
extern MRandomLCG gPlatformRandom; ///< Platform::randomUnit

/// A float between a and b from the 2D generator.
inline F32 mathRandomRange(F32 a, F32 b) { return gSceneRandom.nextFloatInRange(a, b); }

namespace Platform
{
   /// A float in [0, 1) from the platform generator (temporary file names).
   F32 randomUnit();
}
