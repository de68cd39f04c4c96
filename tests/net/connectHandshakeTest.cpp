// connectHandshakeTest.cpp -- the connect handshake between two interfaces over loopback sockets: challenge, accept, reject, time-outs and refused requests.
#include "loopbackInterface.h"
#include "console/simTestFixture.h"

#include "core/bitStream.h"
#include "net/connectDigest.h"
#include "net/netConnection.h"
#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   std::vector<std::string> gHappened;

   /// A connection that may be made remotely and records its notices.
   class HandshakeConnection : public NetConnection
   {
      typedef NetConnection Parent;

   public:
      DECLARE_CONOBJECT(HandshakeConnection);
      bool allowsRemoteCreation() override { return true; }
      void onConnectionEstablished(bool initiator) override { gHappened.push_back(initiator ? "client up" : "server up"); }
      void onConnectRequestRejected(const char* reason) override { gHappened.push_back(std::string("rejected ") + reason); }
      void onConnectRequestTimedOut() override { gHappened.push_back("request timed out"); }
      void onConnectionDropped(const char* reason) override { gHappened.push_back(std::string("dropped ") + reason); }
      void onConnectionTimedOut() override { gHappened.push_back("timed out"); }
   };
   IMPLEMENT_CONOBJECT(HandshakeConnection);

   /// Refuses every request with a reason of its own.
   class PickyConnection : public HandshakeConnection
   {
      typedef HandshakeConnection Parent;

   public:
      DECLARE_CONOBJECT(PickyConnection);
      bool unpackConnectRequest(BitStream*, const char** errorOut) override
      {
         *errorOut = "Full";
         return false;
      }
   };
   IMPLEMENT_CONOBJECT(PickyConnection);

   /// A connection class that may not be made by a peer.
   class ServerOnlyConnection : public NetConnection
   {
      typedef NetConnection Parent;

   public:
      DECLARE_CONOBJECT(ServerOnlyConnection);
      ServerOnlyConnection() { gHappened.push_back("constructed ServerOnlyConnection"); }
   };
   IMPLEMENT_CONOBJECT(ServerOnlyConnection);

   /// Not a connection at all: a request naming it must not even build one.
   class NotAConnection : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(NotAConnection);
      NotAConnection() { gHappened.push_back("constructed NotAConnection"); }
   };
   IMPLEMENT_CONOBJECT(NotAConnection);

   NetConnection* serverSideOf(LoopbackInterface& client)
   {
      NetConnection* found = NetConnection::lookup(client.address());
      return found && !found->isConnectionToServer() ? found : nullptr;
   }
}

class ConnectHandshake : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      gHappened.clear();
   }

   /// A registered client connection of the class, connecting to the server.
   NetConnection* startClient(const char* className = "HandshakeConnection")
   {
      NetConnection* connection = dynamic_cast<NetConnection*>(ConsoleObject::createByName(className));
      connection->registerObject();
      connection->setInterface(&client);
      connection->connect(server.address());
      return connection;
   }

   /// A connect request from a raw client, with the digest the server gave
   /// it (or a spoiled one), naming className.
   void sendRawRequest(const char* className, bool spoilDigest = false)
   {
      const U32 sequence = 77;
      BitStream* stream = BitStream::acquirePacketStream();
      stream->writeU8(NetInterface::ConnectChallengeRequest);
      stream->writeU32(sequence);
      client.sendDatagram(server.address(), stream->getBuffer(), stream->getPosition());
      server.poll();
      usleep(2000);
      // The client interface has no pending connection: read the answer here.
      ASSERT_FALSE(server.mSent.empty());
      std::vector<U8> response = server.mSent.back();
      BitStream in(response.data(), S32(response.size()));
      U8 type = 0;
      U32 echoed = 0, digest[4];
      in.readU8(&type);
      in.readU32(&echoed);
      for (U32& word : digest)
         in.readU32(&word);
      ASSERT_EQ(type, NetInterface::ConnectChallengeResponse);
      ASSERT_EQ(echoed, sequence);
      if (spoilDigest)
         digest[2] ^= 1;

      stream = BitStream::acquirePacketStream();
      stream->writeU8(NetInterface::ConnectRequest);
      stream->writeU32(sequence);
      for (U32 word : digest)
         stream->writeU32(word);
      stream->writeString(className);
      stream->writeU32(0);
      stream->writeU32(AbstractClassRep::getClassCRC(0));
      client.sendDatagram(server.address(), stream->getBuffer(), stream->getPosition());
      pump({ &server });
   }

   LoopbackInterface client, server;
};

TEST_F(ConnectHandshake, AClientAndServerShakeHandsAndExchangePackets)
{
   NetConnection* connection = startClient();
   pump({ &client, &server });
   EXPECT_EQ(gHappened, (std::vector<std::string>{ "server up", "client up" }));
   NetConnection* serverSide = serverSideOf(client);
   ASSERT_NE(serverSide, nullptr);
   EXPECT_TRUE(connection->isEstablished() && serverSide->isEstablished());
   EXPECT_EQ(serverSide->getConnectSequence(), connection->getConnectSequence());
   EXPECT_TRUE(capture.saw("Got Connect Request"));

   // Data packets flow both ways and acknowledge each other.
   for (int i = 0; i < 3; i++)
   {
      connection->sendPacketIfDue(true);
      serverSide->sendPacketIfDue(true);
      pump({ &client, &server });
   }
   // Each side's last packet is still unanswered.
   EXPECT_EQ(connection->getHighestAckedSeq(), 2u);
   EXPECT_EQ(serverSide->getHighestAckedSeq(), 2u);

   // A repeated request with the same sequence only repeats the accept.
   std::vector<U8> request;
   for (const std::vector<U8>& sent : client.mSent)
      if (sent[0] == NetInterface::ConnectRequest)
         request = sent;
   ASSERT_FALSE(request.empty());
   server.receiveDatagram(client.address(), request.data(), U32(request.size()));
   EXPECT_EQ(server.mSent.back()[0], NetInterface::ConnectAccept);
   EXPECT_EQ(serverSideOf(client), serverSide);

   // A disconnect with another sequence is ignored; the right one drops.
   for (U32 sequence : { connection->getConnectSequence() + 1, connection->getConnectSequence() })
   {
      BitStream* stream = BitStream::acquirePacketStream();
      stream->writeU8(NetInterface::Disconnect);
      stream->writeU32(sequence);
      stream->writeString("Bye");
      server.sendDatagram(client.address(), stream->getBuffer(), stream->getPosition());
      pump({ &client });
   }
   EXPECT_EQ(gHappened.back(), "dropped Bye");
   EXPECT_EQ(NetConnection::lookup(server.address()), nullptr);
   serverSide->deleteObject();
}

TEST_F(ConnectHandshake, TheServersReasonReachesARejectedClient)
{
   startClient("PickyConnection");
   pump({ &client, &server });
   EXPECT_EQ(gHappened, std::vector<std::string>{ "rejected Full" });
   EXPECT_EQ(serverSideOf(client), nullptr);
}

TEST_F(ConnectHandshake, RequestsThatMayNotMakeAConnectionAreIgnored)
{
   struct Case
   {
      const char* className;
      bool spoilDigest;
   };
   const Case cases[] = {
      { "HandshakeConnection", true },   // digest not the server's
      { "NotAConnection", false },
      { "ServerOnlyConnection", false },
      { "NoSuchClass", false },
   };
   for (const Case& c : cases)
   {
      gHappened.clear();
      sendRawRequest(c.className, c.spoilDigest);
      EXPECT_EQ(serverSideOf(client), nullptr) << c.className;
      for (const std::string& line : gHappened)
         EXPECT_NE(line, std::string("constructed NotAConnection")) << "built before the check";
   }
   // The same raw request with the right digest and class is accepted.
   sendRawRequest("HandshakeConnection");
   NetConnection* made = serverSideOf(client);
   ASSERT_NE(made, nullptr);
   made->deleteObject();
}

TEST_F(ConnectHandshake, ChallengesGoUnansweredWhileConnectionsAreRefused)
{
   server.setAllowsConnections(false);
   startClient();
   pump({ &client, &server });
   EXPECT_TRUE(capture.saw("Got Connect challenge Request from IP:127.0.0.1:" + std::to_string(client.address().port)));
   EXPECT_TRUE(server.mSent.empty());
   EXPECT_TRUE(gHappened.empty());
}

TEST_F(ConnectHandshake, AnUnansweredClientAsksFiveTimesThenGivesUp)
{
   server.setAllowsConnections(false);
   startClient();
   for (int i = 0; i < 20 && gHappened.empty(); i++)
   {
      Platform::advanceGameClock(1501);
      client.checkPendingTimeouts();
   }
   EXPECT_EQ(client.mSent.size(), 5u);
   EXPECT_EQ(gHappened, std::vector<std::string>{ "request timed out" });
}

TEST(ConnectDigest, TheBlockFunctionIsMd5s)
{
   // MD5 of the empty message is one block: 0x80, zeros, length 0.
   U32 state[4] = { 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476 };
   U32 block[16] = { 0x80 };
   md5Transform(state, block);
   EXPECT_EQ(state[0], 0xd98c1dd4u);
   EXPECT_EQ(state[1], 0x04b2008fu);
   EXPECT_EQ(state[2], 0x980980e9u);
   EXPECT_EQ(state[3], 0x7e42f8ecu);

   // The digest depends on every input.
   U32 secret[12] = { 1, 2, 3 };
   NetAddress address = {};
   address.port = 28000;
   U32 base[4], other[4];
   computeConnectDigest(address, 5, secret, base);
   address.port = 28001;
   computeConnectDigest(address, 5, secret, other);
   EXPECT_NE(std::vector<U32>(base, base + 4), std::vector<U32>(other, other + 4));
}
