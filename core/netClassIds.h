// netClassIds.h -- network class groups and types, and how many class ids each holds and in how many bits they travel.
#pragma once

#include "platform/types.h"

/// Network class groups and types.  A class travels in group g when bit g of
/// its group mask is set; ids are assigned per (group, type).
enum NetClassGroup
{
   NetClassGroupGame = 0,
   NetClassGroupCommunity,
   NetClassGroup3,
   NetClassGroup4,
   NetClassGroupsCount,

   NetClassGroupGameMask = 1 << NetClassGroupGame,
   NetClassGroupCommunityMask = 1 << NetClassGroupCommunity,
};

enum NetClassType
{
   NetClassTypeNone = -1,
   NetClassTypeObject = 0,
   NetClassTypeDataBlock,
   NetClassTypeEvent,
   NetClassTypesCount,
};

/// Classes per (group, type) and the bit width of their ids; all 0 until
/// the class records fill them at start-up (AbstractClassRep names the same
/// tables NetClassCount and NetClassBitSize).  Bit streams read them.
namespace NetClassIds
{
   extern U32 count[NetClassGroupsCount][NetClassTypesCount];
   extern U32 bitSize[NetClassGroupsCount][NetClassTypesCount];
}
