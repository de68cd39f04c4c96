// ghostingLoad.cpp -- one server ghosting moving objects to many clients over loopback UDP through a lossy proxy: server time per tick, bytes per client, time to full replication.
//
//   bench_ghostingLoad [objects=1000] [clients=32] [lossPercent=5] [seconds=20] [packetsPerSecond=32] [packetSize=450]
//
// Everything runs in this process on 127.0.0.1: the server's interface, one
// interface per client, and a proxy with one socket per client that relays
// datagrams both ways and drops the given share of connection packets (the
// handshake passes untouched, so every run starts from the same connected
// state).  Time is the game clock, advanced 32 ms per tick without sleeping:
// "time until every client holds every object" is game time, the server
// figures are this thread's processor time spent in the server's own work
// (moving the objects, the send pass, reading the clients' packets).
#include "console/console.h"
#include "console/objects/simManager.h"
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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

   /// Two relay sockets per client: the client talks to one, the server
   /// hears the client from the other (so each end of a connection has its
   /// own peer address, as between machines).  Connection packets (odd first
   /// byte) are dropped by chance.
   class LossyProxy
   {
   public:
      LossyProxy(const NetAddress& server, double loss, U32 seed) : mServer(server), mLoss(loss), mRandom(seed) {}

      /// The address the client should connect to.
      NetAddress addLink(const NetAddress& client)
      {
         Link link;
         link.client = client;
         link.clientSide = openSocket(link.clientSideAddress);
         NetAddress unused;
         link.serverSide = openSocket(unused);
         mLinks.push_back(link);
         return link.clientSideAddress;
      }
      ~LossyProxy()
      {
         for (Link& link : mLinks)
         {
            close(link.clientSide);
            close(link.serverSide);
         }
      }

      void relay()
      {
         for (Link& link : mLinks)
         {
            forward(link.clientSide, link.serverSide, mServer);
            forward(link.serverSide, link.clientSide, link.client);
         }
      }

   private:
      struct Link
      {
         NetAddress client, clientSideAddress;
         int clientSide, serverSide;
      };

      void forward(int from, int via, const NetAddress& to)
      {
         U8 buffer[1500];
         while (true)
         {
            const ssize_t got = recv(from, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (got <= 0)
               return;
            if ((buffer[0] & 1) && std::uniform_real_distribution<double>(0, 1)(mRandom) < mLoss)
               continue;
            sendTo(via, to, buffer, U32(got));
         }
      }

      NetAddress mServer;
      double mLoss;
      std::mt19937 mRandom;
      std::vector<Link> mLinks;
   };

   /// Processor time of this thread (the whole run is one thread), so other
   /// load on the machine does not count.
   double nowUs()
   {
      timespec now = {};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
      return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1000.0;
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
   const int packetRate = argc > 5 ? std::atoi(argv[5]) : 32;
   const int packetSize = argc > 6 ? std::atoi(argv[6]) : 450;

   FrameAllocator::init(FrameAllocator::DefaultCapacity);
   StringTable::create();
   Con::init();
   Sim::init();
   // By default the fastest rates a client may ask for: 32 packets a second
   // of 450 bytes.
   NetConnection::smPacketRateToClient = packetRate;
   NetConnection::smPacketSize = packetSize;
   Con::evaluate("function GameConnection::onConnectRequest(%c) { return \"\"; }");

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
   std::printf("%d clients connected; %d objects, %.0f%% loss on connection packets, %d packets/s of %d bytes\n",
               int(serverSide.size()), objectCount, loss * 100, int(NetConnection::smPacketRateToClient),
               int(NetConnection::smPacketSize));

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
   std::printf("server processor time per tick: %.2f ms mean, %.2f ms worst (%d ticks of 32 ms)\n", serverUs / ticks / 1000.0,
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
