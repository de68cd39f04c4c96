// gameConnectionTest.cpp -- game connections over loopback sockets: connect checks and reasons, arguments, drops and the script methods.
#include "loopbackInterface.h"
#include "console/simTestFixture.h"

#include "net/gameConnection.h"

#include <gtest/gtest.h>

#include <string>

// Joins a client and a server in one process over two loopback interfaces and checks what the
// script callbacks log. SetUp() installs handlers that append to $log; connect() then creates the
// client, dials the server and pumps both ends so that the handshake plays out. A test sets
// $verdict before connect(): an empty string admits the client, other text becomes the rejection
// reason. Both ends share one console, so a single log shows the order of server and client
// callbacks.
class GameConnectionTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      eval("$log = \"\";"
           "function GameConnection::onConnectRequest(%c, %addr, %a) { $log = $log @ \"request \" @ %a @ \";\"; return $verdict; }"
           "function GameConnection::onConnect(%c, %a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11, %a12, %a13, %a14, %a15)"
           "{ $log = $log @ \"connect \" @ %a1 @ \",\" @ %a2 @ \",\" @ %a15 @ \";\"; }"
           "function GameConnection::onConnectionAccepted(%c) { $log = $log @ \"accepted;\"; }"
           "function GameConnection::onConnectRequestRejected(%c, %r) { $log = $log @ \"rejected \" @ %r @ \";\"; }"
           "function GameConnection::onConnectionDropped(%c, %r) { $log = $log @ \"dropped \" @ %r @ \";\"; }"
           "function GameConnection::onDrop(%c, %r) { $log = $log @ \"drop \" @ %r @ \";\"; }");
   }
   void TearDown() override
   {
      // Clears the password a test may have set, since a leftover one could refuse the next test's
      // client.
      Con::setVariable("Pref::Server::Password", "");
      SimTest::TearDown();
   }

   // `setup` is script that runs once the client exists but before it dials, which is the place
   // for join passwords and arguments. The returned pointer is usable after an accepted connect; a
   // rejected client is already deleted when this returns.
   GameConnection* connect(const char* setup = "")
   {
      eval((std::string("new GameConnection(TestClient);") + setup).c_str());
      GameConnection* connection = dynamic_cast<GameConnection*>(Sim::findObject("TestClient"));
      connection->setInterface(&client);
      connection->connect(server.address());
      pump({ &client, &server });
      return connection;
   }

   static std::string log() { return Con::getVariable("$log"); }

   LoopbackInterface client, server;
};

TEST_F(GameConnectionTest, AcceptedClientsArriveWithTheirArgumentsInOrder)
{
   eval("$verdict = \"\";");
   std::string args;
   for (int i = 1; i <= 15; i++)
      args += std::string(i > 1 ? ", " : "") + "\"a" + std::to_string(i) + "\"";
   GameConnection* connection = connect(("TestClient.setConnectArgs(" + args + ");").c_str());
   EXPECT_EQ(log(), "request a1;connect a1,a2,a15;accepted;");
   EXPECT_TRUE(connection->isEstablished());
   EXPECT_EQ(GameConnection::getServerConnection(), connection);
   EXPECT_EQ(connection->getProtocolVersion(), 12u);
   EXPECT_EQ(Con::evaluate("return TestClient.getServerConnection();"), std::string(connection->getIdString()));
}

TEST_F(GameConnectionTest, RejectionsCarryTheirReason)
{
   struct Case
   {
      const char* serverPassword;
      const char* joinPassword;
      const char* verdict;
      const char* expected;
   };
   // A wrong password is refused before onConnectRequest runs, so the first log has no "request"
   // entry. With no server password set, the join password is no obstacle and the script's verdict
   // decides.
   const Case cases[] = {
      { "secret", "wrong", "", "rejected CHR_PASSWORD;" },
      { "", "anything", "Full", "request ;rejected Full;" },
   };
   for (const Case& c : cases)
   {
      Con::setVariable("Pref::Server::Password", c.serverPassword);
      Con::setVariable("verdict", c.verdict);
      Con::setVariable("log", "");
      connect((std::string("TestClient.setJoinPassword(\"") + c.joinPassword + "\");").c_str());
      EXPECT_EQ(log(), c.expected);
      EXPECT_EQ(Sim::findObject("TestClient"), nullptr);   // a rejected client is deleted
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         EXPECT_EQ(line.text.find("wrong"), std::string::npos) << "password printed: " << line.text;
   }
}

TEST_F(GameConnectionTest, AKickReachesTheClientAndTheServersOnDrop)
{
   eval("$verdict = \"\";");
   connect();
   NetConnection* serverSide = NetConnection::lookup(client.address());
   ASSERT_NE(serverSide, nullptr);
   // The server's connection object lives beside the client's, so script can delete it by id.
   // Emptying $log first drops the handshake's entries.
   eval(("$log = \"\"; " + std::string(serverSide->getIdString()) + ".delete(\"Kicked\");").c_str());
   pump({ &client, &server });
   EXPECT_EQ(log(), "drop Kicked;dropped Kicked;");
   EXPECT_EQ(Sim::findObject("TestClient"), nullptr);
   // Asked through a fresh, unconnected object: the answer must not still name the deleted client.
   EXPECT_EQ(Con::evaluate("return new GameConnection().getServerConnection();"), std::string("-1"));
   EXPECT_TRUE(capture.saw("GameConnection::getServerConnection - no connection available."));
}
