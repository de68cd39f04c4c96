// simpleMessageEvent.h -- a test event that carries one text to the other end of a connection and prints it there.
#pragma once

#include "net/netEvent.h"

#include <string>

/// Wire form: the text as a bit stream string (at most 255 characters).
/// Processing prints "RMSG <receiving connection id>  <text>".
class SimpleMessageEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   DECLARE_CONOBJECT(SimpleMessageEvent);

   explicit SimpleMessageEvent(const char* message = "") : mMessage(message ? message : "") {}

   void packData(NetConnection* connection, BitStream* stream) override;
   void unpackData(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

private:
   std::string mMessage;
};
