// qelSceneStats.h -- the per-tick statistics record of a 2D scene: renders, collisions, contacts, particles and bins.
#pragma once

#include "platform/types.h"

/// Fourteen 32-bit words in a fixed order; `reset` zeroes them all.  The
/// scene's tick resets it, the container counts bin work, the objects'
/// sweeps count collisions and contacts.
struct qelSceneStats
{
   U32 potentialRenders = 0;
   U32 actualRenders = 0;
   F32 renderHitPercentage = 0.0f;
   U32 sortedObjects = 0;
   U32 reserved = 0;
   U32 potentialCollisions = 0;
   U32 actualCollisions = 0;
   F32 collisionHitPercentage = 0.0f;
   U32 contacts = 0;
   U32 particlesFree = 0;
   U32 particlesUsed = 0;
   U32 binRelocations = 0;
   U32 binSearches = 0;
   U32 binCollisions = 0;

   void reset() { *this = qelSceneStats(); }
};
static_assert(sizeof(qelSceneStats) == 14 * 4, "the statistics record is fourteen words");
