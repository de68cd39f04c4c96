// fileChunkEvent.h -- one piece of a file a server sends to its client.
#pragma once

#include "net/netEvent.h"

/// Wire form: the length as a ranged integer 0..63 (6 bits), then the bytes.
/// An empty chunk says the server has no such file.  Each chunk delivered
/// lets the server send the next, so about 32 are in flight.
class FileChunkEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   DECLARE_CONOBJECT(FileChunkEvent);

   enum { ChunkSize = 63 };

   FileChunkEvent(const U8* data = nullptr, U32 length = 0);

   void packData(NetConnection* connection, BitStream* stream) override;
   void unpackData(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

private:
   U8 mData[ChunkSize];
   U32 mLength;
};
