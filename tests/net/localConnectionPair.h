// localConnectionPair.h -- test helper: a client and server game connection joined in memory, and send passes to flush them.
#pragma once

#include "console/simTestFixture.h"

#include "net/gameConnection.h"
#include "net/netInterface.h"
#include "platform/platformTime.h"

#include <string>

/// A game connection pair in this process, made by connectLocal: TestClient
/// and its server half LocalClientConnection.
class LocalConnectionPair : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      eval("$log = \"\";"
           "function GameConnection::onConnectRequest(%c) { return \"\"; }"
           "new GameConnection(TestClient);"
           "$result = TestClient.connectLocal();");
      ASSERT_EQ(Con::getVariable("$result"), std::string());
      client = dynamic_cast<GameConnection*>(Sim::findObject("TestClient"));
      server = dynamic_cast<GameConnection*>(Sim::findObject("LocalClientConnection"));
      ASSERT_TRUE(client && server);
      Con::setVariable("log", "");   // callbacks other tests defined may have logged
   }

   /// A few send passes, both ways.
   void flush()
   {
      for (int i = 0; i < 4; i++)
      {
         Platform::advanceGameClock(200);
         netSendPacketsToServer();
         netSendPacketsToClients();
      }
   }

   static std::string log() { return Con::getVariable("$log"); }

   GameConnection* client = nullptr;
   GameConnection* server = nullptr;
};
