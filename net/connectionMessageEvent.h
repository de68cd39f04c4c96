// connectionMessageEvent.h -- the connection's own control message (ghosting and file-transfer phases).
#pragma once

#include "net/netEvent.h"

/// Wire form: 32 bits sequence, 3 bits message type, 13 bits count.
/// Processing hands the three values to the receiving connection's
/// handleConnectionMessage.
class ConnectionMessageEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   DECLARE_CONOBJECT(ConnectionMessageEvent);

   /// Message types.
   enum
   {
      GhostAlwaysDone = 0,
      ReadyForNormalGhosts = 1,
      GhostingReset = 2,
      GhostAlwaysStarting = 3,
      SendNextDownloadRequest = 4,
      FileDownloadSizeMessage = 5,
   };

   ConnectionMessageEvent(U32 type = 0, U32 sequence = 0, U32 count = 0)
      : mSequence(sequence), mMessage(type), mGhostCount(count)
   {
   }

   void packData(NetConnection* connection, BitStream* stream) override;
   void unpackData(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

private:
   U32 mSequence;
   U32 mMessage;
   U32 mGhostCount;
};
