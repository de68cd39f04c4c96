// simpleNetObjectTest.cpp -- the test ghost object between the two halves of a local game connection, driven from script.
#include "localConnectionPair.h"

#include "core/bitStream.h"
#include "net/simpleNetObject.h"

#include <gtest/gtest.h>

// Checks how server objects appear as ghosts on the client, from the first ghosting round through
// updates, deletion and reset. Script creates the objects and switches ghosting on, flush()
// carries the traffic, and the results are read from captured console lines, script queries and
// object lookups. Both ends live in one process, so a ghost can be compared directly with its
// server object. Later tests feed the client a hand-built packet and vary when the object is
// created.
class SimpleNetObjectTest : public LocalConnectionPair
{
protected:
   // Counts exact matches of a whole line over everything captured so far, so later expectations
   // include the earlier messages.
   U32 count(const std::string& text)
   {
      U32 seen = 0;
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         seen += line.text == text;
      return seen;
   }
};

TEST_F(SimpleNetObjectTest, TextReachesTheClientThroughAGhostAlwaysRoundAndAfter)
{
   // The callbacks and First are in place before ghosting is activated, so the round announces one
   // object and each step lands in $log in order.
   eval("function onGhostAlwaysStarted(%n) { $log = $log @ \"started \" @ %n @ \";\"; }"
        "function onGhostAlwaysObjectReceived() { $log = $log @ \"object;\"; }"
        "function GameConnection::onGhostAlwaysObjectsReceived(%c) { $log = $log @ \"ready;\"; }"
        "new SimpleNetObject(First);"
        "LocalClientConnection.activateGhosting();");
   flush();
   EXPECT_EQ(log(), "started 1;object;ready;");
   EXPECT_EQ(count("Got message: Hello World!"), 1u);
   EXPECT_TRUE(capture.saw("Ghost Always objects received."));
   EXPECT_EQ(Con::evaluate("return TestClient.getGhostsActive();"), std::string("1"));
   EXPECT_EQ(Con::evaluate("return LocalClientConnection.getGhostID(First);"), std::string("4095"));
   // The index belongs to the connection's pairing: the server object itself reports -1, while its
   // ghost reports 4095 below.
   EXPECT_EQ(Con::evaluate("return First.getGhostID();"), std::string("-1"));
   const std::string ghostId = Con::evaluate("return TestClient.resolveGhostID(4095);");
   NetObject* ghost = dynamic_cast<NetObject*>(Sim::findObject(ghostId.c_str()));
   ASSERT_NE(ghost, nullptr);
   EXPECT_TRUE(ghost->isGhost());
   EXPECT_EQ(ghost->getServerObject(), Sim::findObject("First"));
   EXPECT_EQ(Con::evaluate(("return " + ghostId + ".getGhostID();").c_str()), std::string("4095"));
   EXPECT_EQ(Con::evaluate("return LocalClientConnection.resolveObjectFromGhostIndex(4095);"),
             std::string(Sim::findObject("First")->getIdString()));

   // A second object arrives with the next packet; a new text on each client once.
   eval("new SimpleNetObject(Second); First.setMessage(\"How are you?\");");
   flush();
   // Second adds its own greeting to the one First printed, hence 2, while the changed text of
   // First prints once.
   EXPECT_EQ(count("Got message: Hello World!"), 2u);
   EXPECT_EQ(count("Got message: How are you?"), 1u);
   EXPECT_EQ(Con::evaluate("return TestClient.getGhostsActive();"), std::string("2"));

   // Deleting a server object deletes its ghost; a reset empties the client.
   eval("First.delete();");
   flush();
   // The lookup goes by the saved id because the ghost pointer taken earlier no longer refers to a
   // live object.
   EXPECT_EQ(Sim::findObject(ghostId.c_str()), nullptr);
   EXPECT_EQ(Con::evaluate("return TestClient.getGhostsActive();"), std::string("1"));
   eval("LocalClientConnection.resetGhosting();");
   flush();
   EXPECT_EQ(Con::evaluate("return TestClient.getGhostsActive();"), std::string("0"));
   EXPECT_EQ(Con::evaluate("return TestClient.resolveGhostID(0);"), std::string("0"));
}

TEST_F(SimpleNetObjectTest, ScriptMethodsRefuseWhatIsNotThere)
{
   eval("new SimpleNetObject(Lonely);"
        "Lonely.scopeToClient(NoSuchConnection);"
        "$id = TestClient.getGhostID(NoSuchObject);");
   EXPECT_TRUE(capture.saw("NetObject::scopeToClient: Couldn't find connection NoSuchConnection"));
   EXPECT_TRUE(capture.saw("NetConnection::serverToGhostID - could not find specified object"));
   EXPECT_EQ(Con::getVariable("$id"), std::string("-1"));
   // One past 4095, the index First received in the test above; an unresolvable index yields 0.
   EXPECT_EQ(Con::evaluate("return TestClient.resolveGhostID(4096);"), std::string("0"));
}

TEST_F(SimpleNetObjectTest, AMalformedGhostPacketDropsTheConnection)
{
   eval("LocalClientConnection.activateGhosting();");
   flush();
   U8 buffer[64] = {};
   BitStream stream(buffer, sizeof(buffer));
   stream.writeInt(0, 2);        // no rate blocks
   stream.writeInt(0, 2);        // no events
   stream.writeInt(1, 1);        // ghosting
   // The width travels as its value minus 3, so 18 is written as 15, the largest value four bits
   // hold.
   stream.writeInt(18 - 3, 4);   // 18-bit indices
   stream.writeInt(1, 1);
   // All 18 bits set give index 262143, far beyond the 4095 seen in normal ghosting.
   stream.writeInt(0x3FFFF, 18);
   stream.writeInt(1, 1);        // delete
   stream.writeInt(0, 1);
   BitStream received(buffer, S32(stream.getPosition()));
   // The packet goes straight into the client's reader, past the link. The connection is deleted
   // as a result, so the check below looks it up by name instead of using the client pointer.
   client->readDataPacket(received);
   EXPECT_TRUE(capture.saw("Connection error: Invalid packet.."));
   EXPECT_EQ(Sim::findObject("TestClient"), nullptr);
}

namespace
{
   /// When a scope-always object is made, counted in send passes after
   /// activateGhosting (-1: before it).
   struct Moment
   {
      const char* name;
      int passes;
   };
   const Moment kMoments[] = {
      { "BeforeTheRound", -1 },
      { "RightAfterActivating", 0 },   // a game making its level in onConnect
      { "WhileTheClientLoads", 1 },    // the round went out, the client's answer has not come
      { "AfterTheRound", 8 },
   };

   // GoogleTest finds this through argument-dependent lookup, so it must stay in Moment's
   // namespace; failures then print the name instead of raw bytes.
   void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }
}

class ScopeAlwaysMomentTest : public SimpleNetObjectTest, public ::testing::WithParamInterface<Moment>
{
protected:
   // A finer step than flush(), which completes the whole round in the first test; stopping after
   // one pass leaves the client's answer outstanding.
   void pass()
   {
      Platform::advanceGameClock(200);
      netSendPacketsToServer();
      netSendPacketsToClients();
   }
};

TEST_P(ScopeAlwaysMomentTest, TheObjectAndItsLaterUpdatesReachTheClient)
{
   const int passes = GetParam().passes;
   if (passes < 0)
      eval("new SimpleNetObject(Late);");
   eval("LocalClientConnection.activateGhosting();");
   for (int i = 0; i < passes; i++)
      pass();
   if (passes >= 0)
   {
      // The moment is the one the case is named for.
      EXPECT_EQ(server->isGhosting(), passes >= 8);
      eval("new SimpleNetObject(Late);");
   }
   flush();
   EXPECT_TRUE(server->isGhosting());
   EXPECT_EQ(count("Got message: Hello World!"), 1u);
   EXPECT_EQ(Con::evaluate("return TestClient.getGhostsActive();"), std::string("1"));
   // The index is asked of the server's end and resolved at the client's, so no fixed number is
   // assumed for any of the moments.
   const std::string ghostId =
      Con::evaluate("return TestClient.resolveGhostID(LocalClientConnection.getGhostID(Late));");
   NetObject* ghost = dynamic_cast<NetObject*>(Sim::findObject(ghostId.c_str()));
   ASSERT_NE(ghost, nullptr);
   EXPECT_EQ(ghost->getServerObject(), Sim::findObject("Late"));

   // A first arrival alone would not prove the ghost stays connected to its object, so a later
   // change must get through too.
   eval("Late.setMessage(\"later\");");
   flush();
   EXPECT_EQ(count("Got message: later"), 1u);
}

// The lambda makes the case name the test's suffix, such as AfterTheRound; GoogleTest needs these
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Moments, ScopeAlwaysMomentTest, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });
