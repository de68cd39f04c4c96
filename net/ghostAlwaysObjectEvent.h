// ghostAlwaysObjectEvent.h -- carries one ghost-always object, whole, to the client at the start of a ghosting round.
#pragma once

#include "net/netEvent.h"
#include "console/objects/simManager.h"

class NetObject;

/// Wire form:
///
///   | bits | field                                                    |
///   |------|----------------------------------------------------------|
///   | 12   | ghost index                                              |
///   | 1    | object present (the server object still exists)          |
///   | ...  | when present: class id (net class type object) and the   |
///   |      | object's writeGhostUpdate with mask 0xFFFFFFFF            |
///
/// The receiving side makes the object (a plain NetObject placeholder when
/// none was sent) and hands it to the connection, which registers the
/// objects of a round in order once the round's end marker arrives.
class GhostAlwaysObjectEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   DECLARE_CONOBJECT(GhostAlwaysObjectEvent);

   GhostAlwaysObjectEvent(SimObjectId objectId = 0, S32 index = 0) : mObjectId(objectId), mIndex(index) {}
   /// An object made by unpackData and never handed over dies here.
   ~GhostAlwaysObjectEvent() override;

   void packData(NetConnection* connection, BitStream* stream) override;
   void unpackData(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

private:
   SimObjectId mObjectId;
   S32 mIndex;
   NetObject* mObject = nullptr;   ///< receiving side, owned until processed
};
