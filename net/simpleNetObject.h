// simpleNetObject.h -- a test ghost-always object with one text that every client prints whenever it changes.
#pragma once

#include "net/netObject.h"

/// Ghostable and ScopeAlways from construction, so every instance becomes a
/// ghost-always object when registered.  One state bit (MessageMask): the
/// update is the message as a bit stream string, whatever the mask.
class SimpleNetObject : public NetObject
{
   typedef NetObject Parent;

public:
   DECLARE_CONOBJECT(SimpleNetObject);

   enum
   {
      MessageMask = 1,
      MessageSize = 256,
   };

   SimpleNetObject();

   /// Dirty bit MessageMask; the text is cut to 255 characters.
   void setMessage(const char* text);
   const char* getMessage() const { return mMessage; }

   U32 writeGhostUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   /// Prints "Got message: <text>".
   void readGhostUpdate(NetConnection* connection, BitStream* stream) override;

private:
   char mMessage[MessageSize];
};
