// netConnectionTest.cpp -- packet pacing, rate negotiation and clamping, and ping time-outs of connections.
#include "pipeConnection.h"
#include "console/simTestFixture.h"

#include "core/bitStream.h"
#include "net/netConnection.h"
#include "platform/net.h"
#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   /// Restores the rate preferences a test changes.
   struct SavedRates
   {
      S32 toServer = NetConnection::smPacketRateToServer, toClient = NetConnection::smPacketRateToClient,
          size = NetConnection::smPacketSize;
      ~SavedRates()
      {
         NetConnection::smPacketRateToServer = toServer;
         NetConnection::smPacketRateToClient = toClient;
         NetConnection::smPacketSize = size;
      }
   };
}

class NetConnectionTest : public SimTest
{
};

TEST_F(NetConnectionTest, RatePreferencesAreClampedToTheirRanges)
{
   SavedRates saved;
   struct Case
   {
      S32 toServer, toClient, size;
      U32 periodToServer, maxDelay, maxSize;
   };
   const Case cases[] = {
      { 32, 10, 200, 32, 102, 200 },
      { 0, 0, 0, 128, 1023, 100 },       // 1024 ms does not fit ten bits
      { 100, 100, 5000, 32, 32, 450 },
      { -5, -5, -5, 128, 1023, 100 },
   };
   for (const Case& c : cases)
   {
      NetConnection::smPacketRateToServer = c.toServer;
      NetConnection::smPacketRateToClient = c.toClient;
      NetConnection::smPacketSize = c.size;
      PacketPipe pipe;
      PipeConnection connection(pipe);
      EXPECT_EQ(NetConnection::getPacketPeriodToServer(), c.periodToServer);
      EXPECT_EQ(connection.getMaxRate().updateDelay, c.maxDelay);
      EXPECT_EQ(connection.getMaxRate().packetSize, c.maxSize);
      EXPECT_EQ(connection.getMaxRate().changed, c.maxDelay != 102 || c.maxSize != 200);
   }
}

TEST_F(NetConnectionTest, PacketsArePacedByTheAgreedPeriod)
{
   PipeLink link;
   // Send passes every millisecond; the first ones spend the credit that the
   // long silence before them built up (at most a second's worth).
   auto run = [&](U32 ms) {
      for (U32 i = 0; i < ms; i++)
      {
         Platform::advanceGameClock(1);
         link.server.sendPacketIfDue();
         link.client.sendPacketIfDue();
         deliver(link.toServer, link.server);
         deliver(link.toClient, link.client);
      }
   };
   run(3000);
   const U32 serverBefore = link.server.mSent, clientBefore = link.client.mSent;
   run(1020);
   EXPECT_EQ(link.server.mSent - serverBefore, 10u);   // every 102 ms to a client
   EXPECT_NEAR(double(link.client.mSent - clientBefore), 31.5, 0.5);   // every 32 ms to a server
}

TEST_F(NetConnectionTest, TheSlowerMaxRateWinsAndTheAgreedRateTravelsBack)
{
   PipeLink link;
   link.client.maxRate() = { 50, 300, true };
   link.client.sendPacketIfDue(true);
   deliver(link.toServer, link.server);
   EXPECT_EQ(link.server.getCurRate().updateDelay, 102u);   // own max delay is longer
   EXPECT_EQ(link.server.getCurRate().packetSize, 200u);    // own max size is smaller
   EXPECT_FALSE(link.server.getCurRate().changed);          // equal to what it had

   link.client.maxRate() = { 300, 150, true };
   link.client.sendPacketIfDue(true);
   deliver(link.toServer, link.server);
   EXPECT_EQ(link.server.getCurRate().updateDelay, 300u);
   EXPECT_EQ(link.server.getCurRate().packetSize, 150u);
   ASSERT_TRUE(link.server.getCurRate().changed);

   // The answer that carries the rate block is lost; once a later packet
   // settles it, the block goes again.
   link.server.sendPacketIfDue(true);
   link.toClient = PacketPipe();
   EXPECT_FALSE(link.server.getCurRate().changed);
   link.server.sendPacketIfDue(true);
   deliver(link.toClient, link.client);
   EXPECT_EQ(link.client.getCurRate().updateDelay, 102u);
   link.client.sendPacketIfDue(true);
   deliver(link.toServer, link.server);
   EXPECT_TRUE(link.server.getCurRate().changed);
   link.server.sendPacketIfDue(true);
   deliver(link.toClient, link.client);
   EXPECT_EQ(link.client.getCurRate().updateDelay, 300u);
   EXPECT_EQ(link.client.getCurRate().packetSize, 150u);
}

TEST_F(NetConnectionTest, AdoptedPeerRatesStayInsideThePreferenceRanges)
{
   PipeLink link;
   link.client.curRate() = { 1, 1000, true };
   link.client.sendPacketIfDue(true);
   deliver(link.toServer, link.server);
   EXPECT_EQ(link.server.getCurRate().updateDelay, 32u);
   EXPECT_EQ(link.server.getCurRate().packetSize, 450u);
}

TEST_F(NetConnectionTest, ASilentPeerIsPingedFifteenTimesThenTimedOut)
{
   PipeLink link;
   link.client.setNetworkConnection(true);
   Platform::advanceGameClock(100);
   link.client.resetTimeout();
   U32 now = Platform::getGameClock();
   U32 pings = 0;
   bool timedOut = false;
   for (U32 check = 0; check < 200 && !timedOut; check++)
   {
      now += 1500;
      const U32 before = link.client.mSent;
      timedOut = link.client.checkTimeout(now);
      pings += link.client.mSent - before;
      if (check == 2)
      {
         EXPECT_EQ(pings, 0u);   // 4500 ms is not more than 4500 ms
      }
      if (check == 3)
      {
         EXPECT_EQ(pings, 1u);
      }
   }
   EXPECT_TRUE(timedOut);
   EXPECT_EQ(pings, 15u);

   // Any valid packet starts the count afresh.
   link.client.resetTimeout();
   EXPECT_FALSE(link.client.checkTimeout(Platform::getGameClock() + 4600));
   PacketPipe pipe;
   PipeConnection local(pipe);
   EXPECT_FALSE(local.checkTimeout(0xFFFFFFF0u));   // only network connections time out
}

TEST_F(NetConnectionTest, ScriptMethodsOfLocalConnections)
{
   // A plain NetConnection may not be made remotely: both halves go.
   EXPECT_EQ(Con::evaluate("new NetConnection(Lonely); return Lonely.connectLocal();"), std::string("Unknown Error"));
   EXPECT_EQ(Sim::findObject("Lonely"), nullptr);

   eval("function GameConnection::onConnectRequest(%c) { return \"\"; }");
   EXPECT_EQ(Con::evaluate("new GameConnection(Paired); return Paired.connectLocal();"), std::string());
   EXPECT_EQ(Con::evaluate("return Paired.getAddress() SPC LocalClientConnection.getAddress();"), std::string("local local"));
   EXPECT_EQ(Con::evaluate("return Paired.getPing() + Paired.getPacketLoss();"), std::string("0"));

   eval("Paired.connect(\"ipx:zz\");");
   EXPECT_TRUE(capture.saw("NetConnection::connect: invalid address - ipx:zz"));
}

TEST_F(NetConnectionTest, ConnectWithoutAnOpenPortSaysSo)
{
   const std::string noPort = "NetConnection::connect: no network port is open, so nothing can reach the server; call "
                              "setNetPort(0) (any free port) or setNetPort(port) before connecting.";
   netCloseUdpPorts();
   eval("new GameConnection(TooEarly); TooEarly.connect(\"127.0.0.1:28999\");");
   EXPECT_TRUE(capture.saw(noPort));
   EXPECT_TRUE(capture.saw("Adding a pending connection"));   // the attempt itself goes on as before

   capture.clear();
   ASSERT_TRUE(netOpenPort(0));
   eval("new GameConnection(Ready); Ready.connect(\"127.0.0.1:28999\");");
   EXPECT_TRUE(capture.saw("Adding a pending connection"));
   EXPECT_FALSE(capture.saw(noPort));
   netCloseUdpPorts();
}
