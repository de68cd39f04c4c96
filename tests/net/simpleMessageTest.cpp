// simpleMessageTest.cpp -- the msg test event reaches the other end exactly once, even when most packets are lost.
#include "localConnectionPair.h"

#include <gtest/gtest.h>

#include <vector>

// Sends a script message and native connection messages over a local connection pair and checks
// what the receiving end gets. One test counts a console line on a lossy link; the other records
// callback arguments for exact comparison.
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
   // Whole lines are compared, so a second delivery would raise seen to 2 and a lost message would
   // leave it at 0.
   const std::string expected = "RMSG " + std::to_string(server->getId()) + "  hi";
   U32 seen = 0;
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      seen += line.text == expected;
   EXPECT_EQ(seen, 1u);
}

namespace
{
   struct RecordedMessage
   {
      U32 type, sequence, count;
   };
   std::vector<RecordedMessage> gMessages;

   class MessageRecorder : public GameConnection
   {
      typedef GameConnection Parent;

   public:
      DECLARE_CONOBJECT(MessageRecorder);
      void handleConnectionMessage(U32 type, U32 sequence, U32 count) override { gMessages.push_back({ type, sequence, count }); }
   };
   IMPLEMENT_CONOBJECT(MessageRecorder);
}

TEST_F(SimpleMessageTest, ConnectionMessagesKeepAllTheirBits)
{
   // The vector outlives a single test, so entries left from an earlier run would upset the size
   // and indices checked below.
   gMessages.clear();
   eval("new MessageRecorder(Recorder); $result = Recorder.connectLocal();");
   NetConnection* recorder = dynamic_cast<NetConnection*>(Sim::findObject("Recorder"));
   ASSERT_NE(recorder, nullptr);
   // The sequence has all 32 bits set and the count its low 13, so a field cut short in transit
   // shows.
   recorder->postConnectionMessage(7, 0xFFFFFFFFu, 8191);   // types 4 and 5 belong to file transfer
   recorder->postConnectionMessage(1, 7, 0);
   flush();
   ASSERT_EQ(gMessages.size(), 2u);
   EXPECT_EQ(gMessages[0].type, 7u);
   EXPECT_EQ(gMessages[0].sequence, 0xFFFFFFFFu);
   EXPECT_EQ(gMessages[0].count, 8191u);
   EXPECT_EQ(gMessages[1].sequence, 7u);
}
