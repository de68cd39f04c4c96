// netStringEvent.h -- the event that announces a tagged string's text under a connection string index.
#pragma once

#include "net/netEvent.h"
#include "net/netStringTable.h"

/// Wire form: 5 bits index, then the text as a bit stream string.  The
/// receiver enters the text in its own table and maps the sender's index to
/// it; delivery confirms the slot to the sender.
class NetStringEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   DECLARE_CONOBJECT(NetStringEvent);

   NetStringEvent() = default;
   NetStringEvent(U32 index, const NetStringHandle& string) : mIndex(index), mString(string) {}

   void packData(NetConnection* connection, BitStream* stream) override;
   void unpackData(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

private:
   U32 mIndex = 0;
   NetStringHandle mString;
};
