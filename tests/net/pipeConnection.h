// pipeConnection.h -- test helper: a connection that sends its packets into a PacketPipe, and a client and server joined by two pipes.
#pragma once

#include "packetPipe.h"

#include "core/bitStream.h"
#include "net/netConnection.h"

#include <string>
#include <vector>

/// Sends into `mOut` (or drops the next `mDropNext` packets), counts what it
/// sent and records the errors that end it.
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
      mSent++;
   }
   void onConnectionError(const char* message) override { mErrors.push_back(message); }

   /// The rates as the connection holds them, for tests that set them directly.
   NetRate& curRate() { return mCurRate; }
   NetRate& maxRate() { return mMaxRate; }

   PacketPipe& mOut;
   U32 mDropNext = 0;
   U32 mSent = 0;
   std::vector<std::string> mErrors;
};

/// A client connection and its server joined by a pipe each way (lossy when
/// conditions say so, from a fixed seed).
struct PipeLink
{
   PacketPipe toServer, toClient;
   PipeConnection client{toServer}, server{toClient};

   explicit PipeLink(U32 seed = 1, PacketPipe::Conditions conditions = PacketPipe::Conditions())
      : toServer(seed, conditions), toClient(seed + 7, conditions)
   {
      client.setIsConnectionToServer();
   }

   /// One exchange: the client sends, the server hears it and answers.
   void exchange()
   {
      client.sendPacketIfDue(true);
      deliver(toServer, server);
      server.sendPacketIfDue(true);
      deliver(toClient, client);
   }
};
