// remoteCommandTest.cpp -- commandToServer / commandToClient over a local connection pair: argument encodings, tagged strings and refused counts.
#include "localConnectionPair.h"

#include "core/bitStream.h"
#include "net/remoteCommandEvent.h"

#include <gtest/gtest.h>

#include <string>

// These tests run script commands across a client and server connection held in one process and
// check what the receiving side's handler was given. The usual path is that eval defines a handler
// which writes to $log and sends the command, flush() carries the packets over, and log() reads
// the result, so log() means nothing before flush(). Two tests leave that path: one packs
// arguments into bare bit buffers without a connection, and one writes a packet bit by bit to give
// the server a count that the script functions would not send.
class RemoteCommandTest : public LocalConnectionPair
{
};

TEST_F(RemoteCommandTest, ArgumentsArriveAsTheyWereGiven)
{
   // The handler gets the server's connection id as %client before the sent arguments, so the log
   // opens with that id. The empty third argument has to keep its place, which is why two bars
   // stand side by side after 042.
   eval("function serverCmdHello(%client, %a, %b, %c, %d, %e, %f)"
        "{ $log = %client @ \"|\" @ %a @ \"|\" @ %b @ \"|\" @ %c @ \"|\" @ %d @ \"|\" @ %e @ \"|\" @ %f; }"
        "commandToServer('Hello', 42, \"042\", \"\", 40000, \"-2147483648\", \"\", \"\");");
   flush();
   EXPECT_EQ(log(), std::string(server->getIdString()) + "|42|042||40000|-2147483648|");
}

// A value travels as an integer only when it prints back as the same text: "007" would return as
// "7", so it goes as text. For 127 the cost is 2 code bits, 2 flags and 7 magnitude bits, 11 in
// all; 128 needs the second size flag and 15 bits, 20 in all.
TEST(RemoteCommandArguments, IntegersPackInTheSmallestFormTheRestTravelsAsText)
{
   // Bits after the 2-bit code: sign, "fits 7", ["fits 15",] magnitude.
   struct Case
   {
      const char* text;
      S32 code;      ///< 1 plain text, 3 integer
      S32 bits;      ///< the whole argument, for integers
   } cases[] = {
      { "0", 3, 2 + 2 + 7 },
      { "127", 3, 2 + 2 + 7 },
      { "-127", 3, 2 + 2 + 7 },
      { "128", 3, 2 + 3 + 15 },
      { "-128", 3, 2 + 3 + 15 },
      { "32767", 3, 2 + 3 + 15 },
      { "32768", 3, 2 + 3 + 31 },
      { "-32768", 3, 2 + 3 + 31 },
      { "2147483647", 3, 2 + 3 + 31 },    // the largest that packs
      { "-2147483647", 3, 2 + 3 + 31 },   // the smallest that packs
      { "2147483648", 1, 0 },             // one past each end
      { "-2147483648", 1, 0 },
      { "-0", 1, 0 },
      { "007", 1, 0 },
      { "+5", 1, 0 },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text);
      U8 buffer[64] = {};
      BitStream out(buffer, sizeof(buffer));
      packRemoteArgument(&out, c.text);
      BitStream in(buffer, sizeof(buffer));
      char text[RemoteArgumentSize];
      unpackRemoteArgument(&in, text);
      EXPECT_STREQ(text, c.text);
      // The reader must stop at the very bit where the writer stopped, or the next argument in a
      // packet would be read from the wrong place.
      EXPECT_EQ(in.getBitPosition(), out.getBitPosition());
      // A third stream starts again at bit 0, because `in` has already moved past the code.
      BitStream code(buffer, sizeof(buffer));
      EXPECT_EQ(code.readInt(2), c.code);
      if (c.code == 3)
      {
         EXPECT_EQ(out.getBitPosition(), c.bits);
      }
   }
}

TEST_F(RemoteCommandTest, TaggedArgumentsAreAnnouncedAndExpandedOnTheOtherSide)
{
   // The number and the name are words 1 and 2 of the expanded text, so word 0 is skipped. Round 7
   // adds "7 Bob7/Bob7;", which shows the name both expanded in the text and passed as an
   // argument.
   eval("function clientCmdGreet(%text, %count) { $log = $log @ getWord(%text, 1) @ \" \" @ getWord(%text, 2) @ \"/\" @ %count @ \";\"; }");
   // More tagged strings than a connection has slots: the oldest get reused.
   for (int i = 0; i < 40; i++)
      eval(("commandToClient(LocalClientConnection, 'Greet', '" + std::to_string(i) + " %1', Bob" + std::to_string(i) + ");").c_str());
   flush();
   std::string expected;
   for (int i = 0; i < 40; i++)
      expected += std::to_string(i) + " Bob" + std::to_string(i) + "/Bob" + std::to_string(i) + ";";
   EXPECT_EQ(log(), expected);
}

TEST_F(RemoteCommandTest, CommandsMustBeTagged)
{
   // Double quotes make a plain string, while the single quotes used elsewhere make the tag that
   // the command needs.
   eval("commandToServer(\"Hello\");");
   EXPECT_TRUE(capture.saw("Remote Command Error - command must be a tag."));
}

TEST_F(RemoteCommandTest, MoreArgumentsThanAnEventHoldsDropTheSender)
{
   const U32 remoteCommandId = U32(AbstractClassRep::findByName("RemoteCommandEvent")->getClassId(0));
   U8 buffer[256] = {};
   BitStream stream(buffer, sizeof(buffer));
   client->buildPacketHeader(stream, ConnectionProtocol::DataPacket);
   stream.writeInt(0, 2);   // no rate blocks
   stream.writeInt(0, 1);   // no unordered events
   stream.writeInt(1, 1);
   stream.writeInt(0, 1);
   stream.writeInt(0, 7);
   stream.writeInt(S32(remoteCommandId), S32(NetClassIds::bitSize[0][NetClassTypeEvent]));
   // The count field is 5 bits wide and can carry up to 31, so 25 reaches the reader intact and
   // has to be refused there.
   stream.writeInt(25, 5);
   for (int i = 0; i < 25; i++)
      stream.writeInt(0, 2);
   stream.writeInt(0, 1);
   BitStream received(buffer, S32(stream.getPosition()));
   // The id is taken first because the refused packet deletes the server connection, and `server`
   // must not be used after that.
   const SimObjectId serverId = server->getId();
   server->receiveRawPacket(received);
   EXPECT_TRUE(capture.saw("Client " + std::to_string(serverId) + " packet error: Invalid packet.."));
   EXPECT_EQ(Sim::findObject("LocalClientConnection"), nullptr);
}
