// simpleMessageTest.cpp -- the msg test event reaches the other end exactly once, even when most packets are lost.
#include "localConnectionPair.h"

#include <gtest/gtest.h>

class SimpleMessageTest : public LocalConnectionPair
{
};

TEST_F(SimpleMessageTest, ArrivesOnceOverALossyLink)
{
   client->setSimulatedNetParams(0.6f, 0);
   server->setSimulatedNetParams(0.6f, 0);
   eval("msg(TestClient, \"hi\");");
   for (int i = 0; i < 20; i++)
      flush();
   const std::string expected = "RMSG " + std::to_string(server->getId()) + "  hi";
   U32 seen = 0;
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      seen += line.text == expected;
   EXPECT_EQ(seen, 1u);
}
