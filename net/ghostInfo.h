// ghostInfo.h -- a server connection's record of one ghosted object, and the note of one ghost update in flight.
#pragma once

#include "platform/types.h"

class NetConnection;
class NetObject;
struct GhostInfo;

/// One ghost written into one packet.  Linked twice: into the packet's list
/// (PacketNotify::ghostList) and into the ghost's chain of updates in flight,
/// newest first.
struct GhostRef
{
   U32 mask;              ///< the state bits this packet carries
   U32 ghostInfoFlags;    ///< 0, GhostInfo::Ghosting or GhostInfo::KillingGhost
   GhostInfo* ghost;
   GhostRef* nextRef;          ///< next ghost of the same packet
   GhostRef* updateChain;      ///< next older update of the same ghost
};

/// Record i of a connection always has ghost index i.  A record is free
/// when `obj` is null and it sits in the free partition of the ghost array;
/// every used record is linked into its object's list and into the
/// connection's lookup table until it is detached.
struct GhostInfo
{
   enum Flags
   {
      InScope = 2,              ///< found in scope for the coming packet
      ScopeAlways = 4,          ///< a ghost-always object
      NotYetGhosted = 8,        ///< the client does not have it; the next update creates it
      Ghosting = 16,            ///< a packet that creates the ghost is in flight
      KillGhost = 32,           ///< the client's ghost must be deleted
      KillingGhost = 64,        ///< a packet that deletes the ghost is in flight
      GhostAlwaysPending = 128, ///< sent by a ghost-always event; waiting for the client's ready
      ScopeLocalAlways = 256,   ///< scoped to this connection by scopeToClient
   };

   NetObject* obj = nullptr;
   U32 updateMask = 0;
   GhostRef* lastUpdateChain = nullptr;
   U32 flags = 0;
   F32 priority = 0;
   U32 updateSkipCount = 0;

   GhostInfo* nextObjectRef = nullptr;   ///< the object's records, one per connection
   GhostInfo* prevObjectRef = nullptr;
   NetConnection* connection = nullptr;
   GhostInfo* nextLookupInfo = nullptr;  ///< the connection's lookup bucket
   U32 index = 0;
   S32 arrayIndex = 0;                   ///< position in the connection's ghost array
};
