// ghostingLoad.cpp -- one server ghosting moving objects to many clients over loopback UDP through a lossy proxy: server time per tick, bytes per client, time to full replication.
//
//   bench_ghostingLoad [objects=1000] [clients=32] [lossPercent=5] [seconds=20]
//
// Everything runs in this process on 127.0.0.1: the server's interface, one
// interface per client, and a proxy with one socket per client that relays
// datagrams both ways and drops the given share of connection packets (the
// handshake passes untouched, so every run starts from the same connected
// state).  Time is the game clock, advanced 32 ms per tick without sleeping:
// "time until every client holds every object" is game time, the server
// figures are processor time measured around the server's own work.
#include "console/console.h"
#include "console/simManager.h"
#include "core/bitStream.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "net/gameConnection.h"
#include "net/netInterface.h"
#include "net/netObject.h"
#include "platform/platformTime.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
   /// A moving object: position and velocity, one state bit for each.
   class BenchMover : public NetObject
   {
      typedef NetObject Parent;

   public:
      DECLARE_CONOBJECT(BenchMover);
      enum { PositionMask = 1, VelocityMask = 2 };

      BenchMover() { setNetFlags(Ghostable); }

      void step(std::mt19937& random)
      {
         if (random() % 16 == 0)
         {
            mVel[0] = F32(S32(random() % 200) - 100);
            mVel[1] = F32(S32(random() % 200) - 100);
            setMaskBits(VelocityMask);
         }
         mPos[0] = std::fmod(mPos[0] + mVel[0] * 0.032f + 1000.0f, 1000.0f);
         mPos[1] = std::fmod(mPos[1] + mVel[1] * 0.032f + 1000.0f, 1000.0f);
         setMaskBits(PositionMask);
      }

      U32 writeGhostUpdate(NetConnection*, U32 mask, BitStream* stream) override
      {
         if (stream->writeBool(mask & PositionMask))
         {
            stream->writeInt(S32(mPos[0] * 16), 14);
            stream->writeInt(S32(mPos[1] * 16), 14);
         }
         if (stream->writeBool(mask & VelocityMask))
         {
            stream->writeSignedUnitFloat(mVel[0] / 100.0f, 10);
            stream->writeSignedUnitFloat(mVel[1] / 100.0f, 10);
         }
         return 0;
      }

      void readGhostUpdate(NetConnection*, BitStream* stream) override
      {
         if (stream->readBool())
         {
            mPos[0] = F32(stream->readInt(14)) / 16;
            mPos[1] = F32(stream->readInt(14)) / 16;
         }
         if (stream->readBool())
         {
            mVel[0] = stream->readSignedUnitFloat(10) * 100;
            mVel[1] = stream->readSignedUnitFloat(10) * 100;
         }
      }

      F32 mPos[2] = { 0, 0 };
      F32 mVel[2] = { 0, 0 };
   };
   IMPLEMENT_CO_NETOBJECT(BenchMover);

   int openSocket(NetAddress& address)
   {
      const int fd = socket(AF_INET, SOCK_DGRAM, 0);
      const int buffer = 4 << 20;
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
      sockaddr_in local = {};
      local.sin_family = AF_INET;
      local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
      socklen_t length = sizeof(local);
      getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
      address = {};
      address.type = NetAddress::IPAddress;
      std::memcpy(address.netNum, &local.sin_addr.s_addr, 4);
      address.port = ntohs(local.sin_port);
      return fd;
   }

   void sendTo(int fd, const NetAddress& to, const U8* data, U32 size)
   {
      sockaddr_in target = {};
      target.sin_family = AF_INET;
      std::memcpy(&target.sin_addr.s_addr, to.netNum, 4);
      target.sin_port = htons(to.port);
      sendto(fd, data, size, 0, reinterpret_cast<sockaddr*>(&target), sizeof(target));
   }

   /// A net interface on its own loopback socket; counts what it sends.
   class UdpInterface : public NetInterface
   {
   public:
      UdpInterface() { mSocket = openSocket(mAddress); }
      ~UdpInterface() override { close(mSocket); }
      void sendDatagram(const NetAddress& to, const U8* data, U32 size) override
      {
         mBytesSent += size;
         sendTo(mSocket, to, data, size);
      }
      void poll()
      {
         U8 buffer[1500];
         while (true)
         {
            sockaddr_in from = {};
            socklen_t length = sizeof(from);
            const ssize_t got = recvfrom(mSocket, buffer, sizeof(buffer), MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (got <= 0)
               return;
            NetAddress address = {};
            address.type = NetAddress::IPAddress;
            std::memcpy(address.netNum, &from.sin_addr.s_addr, 4);
            address.port = ntohs(from.sin_port);
            receiveDatagram(address, buffer, U32(got));
         }
      }
      NetAddress mAddress;
      U64 mBytesSent = 0;

   private:
      int mSocket;
   };

   /// One relay socket per client: what the client sends goes on to the
   /// server from this socket, what the server sends here goes back to the
   /// client.  Connection packets (odd first byte) are dropped by chance.
   class LossyProxy
   {
   public:
      LossyProxy(const NetAddress& server, double loss, U32 seed) : mServer(server), mLoss(loss), mRandom(seed) {}

      NetAddress addLink(const NetAddress& client)
      {
         Link link;
         link.client = client;
         link.fd = openSocket(link.address);
         mLinks.push_back(link);
         return link.address;
      }
      ~LossyProxy()
      {
         for (Link& link : mLinks)
            close(link.fd);
      }

      void relay()
      {
         U8 buffer[1500];
         for (Link& link : mLinks)
         {
            while (true)
            {
               sockaddr_in from = {};
               socklen_t length = sizeof(from);
               const ssize_t got = recvfrom(link.fd, buffer, sizeof(buffer), MSG_DONTWAIT,
                                            reinterpret_cast<sockaddr*>(&from), &length);
               if (got <= 0)
                  break;
               if ((buffer[0] & 1) && std::uniform_real_distribution<double>(0, 1)(mRandom) < mLoss)
                  continue;
               const bool fromServer = ntohs(from.sin_port) == mServer.port;
               sendTo(link.fd, fromServer ? link.client : mServer, buffer, U32(got));
            }
         }
      }

   private:
      struct Link
      {
         NetAddress client, address;
         int fd;
      };
      NetAddress mServer;
      double mLoss;
      std::mt19937 mRandom;
      std::vector<Link> mLinks;
   };

   double nowUs()
   {
      using namespace std::chrono;
      return double(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count()) / 1000.0;
   }

   /// Delivery on loopback is immediate but not synchronous: poll a few
   /// rounds until nothing moves.
   void settle(UdpInterface& server, std::vector<std::unique_ptr<UdpInterface>>& clients, LossyProxy& proxy,
               double& serverUs)
   {
      for (int round = 0; round < 3; round++)
      {
         proxy.relay();
         const double start = nowUs();
         server.poll();
         serverUs += nowUs() - start;
         for (auto& client : clients)
            client->poll();
      }
   }
}

int main(int argc, char** argv)
{
   const int objectCount = argc > 1 ? std::atoi(argv[1]) : 1000;
   const int clientCount = argc > 2 ? std::atoi(argv[2]) : 32;
   const double loss = (argc > 3 ? std::atof(argv[3]) : 5.0) / 100.0;
   const int seconds = argc > 4 ? std::atoi(argv[4]) : 20;

   FrameAllocator::init(FrameAllocator::DefaultCapacity);
   StringTable::create();
   Con::init();
   Sim::init();
   // The fastest rates a client may ask for: 32 packets a second of 450 bytes.
   Con::evaluate("$pref::Net::PacketRateToClient = 32; $pref::Net::PacketSize = 450;"
                 "function GameConnection::onConnectRequest(%c) { return \"\"; }");

   UdpInterface server;
   LossyProxy proxy(server.mAddress, loss, 1);
   std::vector<std::unique_ptr<UdpInterface>> clientInterfaces;
   std::vector<SimObjectPtr<GameConnection>> clients;
   double ignored = 0;
   for (int i = 0; i < clientCount; i++)
   {
      clientInterfaces.emplace_back(new UdpInterface);
      GameConnection* connection = new GameConnection;
      connection->registerObject();
      connection->checkMaxRate();
      connection->setInterface(clientInterfaces.back().get());
      connection->connect(proxy.addLink(clientInterfaces.back()->mAddress));
      clients.push_back(connection);
   }
   for (int i = 0; i < 20; i++)
      settle(server, clientInterfaces, proxy, ignored);

   std::vector<GameConnection*> serverSide;
   for (NetConnection* walk = NetConnection::getConnectionList(); walk; walk = walk->getNextConnection())
      if (!walk->isConnectionToServer())
         serverSide.push_back(static_cast<GameConnection*>(walk));
   for (auto& client : clients)
      if (!client || !client->isEstablished())
      {
         std::fprintf(stderr, "a client did not connect\n");
         return 1;
      }
   std::printf("%d clients connected; %d objects, %.0f%% loss on connection packets\n", int(serverSide.size()),
               objectCount, loss * 100);

   std::mt19937 random(7);
   std::vector<BenchMover*> objects;
   for (int i = 0; i < objectCount; i++)
   {
      BenchMover* object = new BenchMover;
      object->mPos[0] = F32(random() % 1000);
      object->mPos[1] = F32(random() % 1000);
      object->registerObject();
      Sim::getRootGroup()->addObject(object);
      objects.push_back(object);
   }
   for (GameConnection* connection : serverSide)
   {
      connection->activateGhosting();
      for (BenchMover* object : objects)
         connection->objectLocalScopeAlways(object);
   }

   const int ticks = seconds * 1000 / 32;
   double serverUs = 0, worstTickUs = 0;
   const U64 bytesBefore = server.mBytesSent;
   const U32 startClock = Platform::getGameClock();
   S32 fullAt = -1;
   for (int tick = 0; tick < ticks; tick++)
   {
      Platform::advanceGameClock(32);
      double tickUs = 0;
      double start = nowUs();
      for (BenchMover* object : objects)
         object->step(random);
      netSendPacketsToClients();
      tickUs += nowUs() - start;
      for (auto& client : clients)
         if (client)
            client->sendPacketIfDue();
      settle(server, clientInterfaces, proxy, tickUs);
      serverUs += tickUs;
      worstTickUs = std::max(worstTickUs, tickUs);

      if (fullAt < 0)
      {
         bool full = true;
         for (auto& client : clients)
            full = full && client && client->getGhostsActive() == objectCount;
         if (full)
            fullAt = S32(Platform::getGameClock() - startClock);
      }
   }

   const double simulatedSeconds = ticks * 0.032;
   std::printf("server time per tick: %.2f ms mean, %.2f ms worst (%d ticks of 32 ms)\n", serverUs / ticks / 1000.0,
               worstTickUs / 1000.0, ticks);
   std::printf("bytes per client per second: %.0f\n",
               double(server.mBytesSent - bytesBefore) / clientCount / simulatedSeconds);
   if (fullAt >= 0)
      std::printf("every client held every object after %d ms of game time\n", fullAt);
   else
      std::printf("not every client held every object after %.0f s\n", simulatedSeconds);

   for (auto& client : clients)
      if (client)
         client->deleteObject();
   for (GameConnection* connection : serverSide)
      connection->deleteObject();
   Sim::shutdown();
   return 0;
}
