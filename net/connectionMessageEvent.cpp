// connectionMessageEvent.cpp -- packing and delivering connection control messages.
#include "net/connectionMessageEvent.h"

#include "core/bitStream.h"
#include "net/netConnection.h"

// Carries a control message across the connection: packData and unpackData must agree on field
// order and widths, and process then passes the values to the receiving connection.
IMPLEMENT_CO_NETEVENT(ConnectionMessageEvent, NetEvent::DirAny);

void ConnectionMessageEvent::packData(NetConnection*, BitStream* stream)
{
   stream->writeInt(S32(mSequence), 32);
   stream->writeInt(S32(mMessage), 3);
   stream->writeInt(S32(mGhostCount), 13);
}

void ConnectionMessageEvent::unpackData(NetConnection*, BitStream* stream)
{
   mSequence = U32(stream->readInt(32));
   mMessage = U32(stream->readInt(3));
   mGhostCount = U32(stream->readInt(13));
}

// The two download messages go to the file-transfer handler without the count; other values, even
// the unnamed 6 and 7, go to handleConnectionMessage.
void ConnectionMessageEvent::process(NetConnection* connection)
{
   if (mMessage == SendNextDownloadRequest || mMessage == FileDownloadSizeMessage)
      connection->handleFileTransferMessage(mMessage, mSequence);
   else
      connection->handleConnectionMessage(mMessage, mSequence, mGhostCount);
}
