// pipeConnection.h -- test helper: a connection that sends its packets into a PacketPipe, and delivery of what a pipe holds.
#pragma once

#include "packetPipe.h"

#include "core/bitStream.h"
#include "net/netConnection.h"

#include <string>
#include <vector>

/// Sends into `mOut` (or drops the next `mDropNext` packets) and records the
/// errors that end it.
class PipeConnection : public NetConnection
{
public:
   explicit PipeConnection(PacketPipe& out) : mOut(out) {}
   void transmitPacket(BitStream& stream) override
   {
      if (mDropNext > 0)
      {
         mDropNext--;
         return;
      }
      mOut.send(stream.getBuffer(), stream.getPosition());
   }
   void onConnectionError(const char* message) override { mErrors.push_back(message); }

   PacketPipe& mOut;
   U32 mDropNext = 0;
   std::vector<std::string> mErrors;
};

/// Hands every datagram in the pipe to the connection.
inline void deliver(PacketPipe& pipe, NetConnection* to)
{
   std::vector<U8> packet;
   while (pipe.next(packet))
   {
      BitStream stream(packet.data(), S32(packet.size()));
      to->receiveRawPacket(stream);
   }
}
