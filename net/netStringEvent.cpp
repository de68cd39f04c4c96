// netStringEvent.cpp -- announcing tagged strings to the peer and confirming them back.
#include "net/netStringEvent.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "net/connectionStringTable.h"
#include "net/netConnection.h"

// Moves one string mapping from sender to receiver. The sender packs index and text, the receiver
// rebuilds them in unpackData, and process then maps the index on the connection. The notice about
// delivery runs back on the sending side.
IMPLEMENT_CO_NETEVENT(NetStringEvent, NetEvent::DirAny);

void NetStringEvent::packData(NetConnection*, BitStream* stream)
{
   stream->writeInt(S32(mIndex), ConnectionStringTable::EntryBitSize);
   stream->writeString(mString.getString());
}

void NetStringEvent::unpackData(NetConnection*, BitStream* stream)
{
   char text[256];
   mIndex = U32(stream->readInt(ConnectionStringTable::EntryBitSize));
   stream->readString(text);
   mString = NetStringHandle(text);
}

void NetStringEvent::process(NetConnection* connection)
{
   Con::printf("Mapping string: %s to index: %d", mString.getString(), S32(mIndex));
   connection->mapRemoteString(mIndex, mString);
}

void NetStringEvent::notifyDelivered(NetConnection* connection, bool madeIt)
{
   // An event that was lost confirms nothing, so the sender's slot stays unconfirmed.
   if (madeIt)
      connection->confirmStringReceived(mString, mIndex);
}
