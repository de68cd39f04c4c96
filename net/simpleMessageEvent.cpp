// simpleMessageEvent.cpp -- the text-carrying test event.
#include "net/simpleMessageEvent.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "net/netConnection.h"

// Carries one text across a connection: packData writes it at the sender, unpackData restores it
// into mMessage at the receiver, and process prints it there after mSourceId.
IMPLEMENT_CO_NETEVENT(SimpleMessageEvent, NetEvent::DirAny);

void SimpleMessageEvent::packData(NetConnection*, BitStream* stream)
{
   stream->writeString(mMessage.c_str());
}

void SimpleMessageEvent::unpackData(NetConnection*, BitStream* stream)
{
   char text[256];
   stream->readString(text);
   mMessage = text;
}

void SimpleMessageEvent::process(NetConnection*)
{
   Con::printf("RMSG %d  %s", mSourceId, mMessage.c_str());
}
