// simpleNetObject.cpp -- the test ghost object: its message travels in every update.
#include "net/simpleNetObject.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "platform/platformString.h"

// Replicates one text to clients: setMessage marks the object dirty and stores the text,
// writeGhostUpdate sends it, and readGhostUpdate stores and prints it on the client.
IMPLEMENT_CO_NETOBJECT(SimpleNetObject);

SimpleNetObject::SimpleNetObject()
{
   setNetFlags(Ghostable | ScopeAlways);
   Platform::strcpyCut(mMessage, sizeof(mMessage), "Hello World!");
}

void SimpleNetObject::setMessage(const char* text)
{
   setMaskBits(MessageMask);
   Platform::strcpyCut(mMessage, sizeof(mMessage), text ? text : "");
}

U32 SimpleNetObject::writeGhostUpdate(NetConnection*, U32, BitStream* stream)
{
   stream->writeString(mMessage);
   return 0;
}

void SimpleNetObject::readGhostUpdate(NetConnection*, BitStream* stream)
{
   stream->readString(mMessage);
   // After a stream error nothing is printed, as the buffer may not hold a full message.
   if (!stream->hasError())
      Con::printf("Got message: %s", mMessage);
}
