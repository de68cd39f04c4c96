// serverQueryPacketsTest.cpp -- a running server's answers to pings, information and master requests, byte for byte, and the text forms.
#include "queryTestInterface.h"
#include "console/simTestFixture.h"

#include "net/serverQueryPackets.h"
#include "platform/platformProcessor.h"

#include <gtest/gtest.h>

// Sends raw request packets to a server interface and compares its answers with packets built by
// hand. SetUp fills the script variables that the answers are made from; ask() then delivers one
// request and returns the single datagram that came back, or nothing. Tests change a variable
// between calls to see which bytes follow it. Expected packets repeat the key that ask() uses,
// because an answer has to carry the key of its request.
class ServerQueryPacketsTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // Pins the processor speed, so that the 2400 in the expected answers does not depend on the
      // machine.
      Platform::processor().mhz = 2400;
      eval("$Server::ServerType = \"MultiPlayer\";"
           "$Pref::Server::Name = \"Pine Hollow\";"
           "$Server::GameType = \"Race\"; $Server::MissionType = \"Laps\"; $Server::MissionName = \"dunes.mis\";"
           "$Server::Dedicated = 1; $Pref::Server::Password = \"\";"
           "$Server::PlayerCount = 3; $Pref::Server::MaxPlayers = 16; $Server::BotCount = 2;"
           "$Pref::Server::Info = \"Welcome\"; $Pref::Server::RegionMask = 4;"
           "$Server::GuidList = \"\";"
           "$Pref::Master0 = \"2:IP:10.1.1.1:28002\";"
           "function onServerInfoQuery() { return \"Doing well\"; }");
   }
   // The variables are cleared before the base class takes its own setup down, while scripts can
   // still run.
   void TearDown() override
   {
      eval("$Pref::Master0 = \"\"; $Server::ServerType = \"\"; $Pref::Server::Password = \"\";");
      SimTest::TearDown();
   }

   /// The one answer to a header-only request, empty when none was sent.
   std::vector<U8> ask(U8 type, U8 flags, const NetAddress& from = testAddress(10, 0, 0, 9, 4000))
   {
      // Earlier answers are thrown away, so that the size check below counts this request's answer
      // alone.
      server.sent.clear();
      server.receive(from, PacketBytes().header(type, flags, 0x00050007).bytes);
      if (server.sent.empty())
         return {};
      EXPECT_EQ(server.sent.size(), 1u);
      EXPECT_TRUE(netCompareAddresses(server.sent[0].to, from));
      return server.sent[0].bytes;
   }

   QueryTestInterface server;
};

TEST_F(ServerQueryPacketsTest, PingAnswerWithPlainTextsIsByteExact)
{
   eval("$Pref::Server::Name = \"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234\";");   // 30 characters: 24 are sent
   // With NoStringCompress the texts are a length byte and plain characters, which PacketBytes can
   // build. The answer gives back the request's flags and key.
   const std::vector<U8> expected = PacketBytes()
                                       .header(GamePingResponse, NoStringCompress, 0x00050007)
                                       .text("VER1")
                                       .u32(12)
                                       .u32(12)
                                       .u32(1430)
                                       .text("ABCDEFGHIJKLMNOPQRSTUVWX")
                                       .bytes;
   EXPECT_EQ(ask(GamePingRequest, NoStringCompress), expected);
}

TEST_F(ServerQueryPacketsTest, PingAnswerWithStreamStrings)
{
   // With flags 0 the strings take BitStream's own encoding, so the expected packet is written by
   // a BitStream too and then cut to the bytes it used.
   U8 buffer[64] = {};
   BitStream expected(buffer, sizeof(buffer));
   serverQueryWriteHeader(expected, GamePingResponse, 0, 0x00050007);
   expected.writeString("VER1");
   expected.writeU32(12);
   expected.writeU32(12);
   expected.writeU32(1430);
   expected.writeString("Pine Hollow");
   EXPECT_EQ(ask(GamePingRequest, 0), std::vector<U8>(buffer, buffer + expected.getPosition()));
}

TEST_F(ServerQueryPacketsTest, QuietCasesGetNoAnswer)
{
   EXPECT_TRUE(ask(GamePingRequest, OnlineQuery).empty());
   EXPECT_TRUE(ask(GameInfoRequest, OnlineQuery).empty());
   // The odd capitals check that the server type is compared without regard to case.
   eval("$Server::ServerType = \"sInGlEpLaYeR\";");
   EXPECT_TRUE(ask(GamePingRequest, 0).empty());
   EXPECT_FALSE(ask(GameInfoRequest, 0).empty());   // only pings are refused for single player
   eval("$Server::ServerType = \"MultiPlayer\";");
   server.setAllowsConnections(false);
   EXPECT_TRUE(ask(GamePingRequest, 0).empty());
   EXPECT_TRUE(ask(GameInfoRequest, 0).empty());
   // The request comes from the configured master's host, so the closed server is the only reason
   // left for silence.
   EXPECT_TRUE(ask(GameMasterInfoRequest, 0, testAddress(10, 1, 1, 1, 5)).empty());
}

TEST_F(ServerQueryPacketsTest, InfoAnswerIsByteExactAndRunsTheScriptEachTime)
{
   // The counter makes each run of the script visible: an answer kept from the first request would
   // say "Round 1" twice.
   eval("$Pref::Server::Password = \"secret\"; $infoCalls = 0;"
        "function onServerInfoQuery() { $infoCalls++; return \"Round\" SPC $infoCalls; }");
   // Builds the whole answer around the one text that varies. That state text has a 16-bit length
   // and the others an 8-bit one, and the password appears only as a status bit.
   const auto expected = [](const char* state) {
      return PacketBytes()
         .header(GameInfoResponse, NoStringCompress, 0x00050007)
         .text("Race")
         .text("Laps")
         .text("dunes.mis")
         .u8(ServerStatusDedicated | ServerStatusPassworded)
         .u8(3)
         .u8(16)
         .u8(2)
         .u16(2400)
         .text("Welcome")
         .longText(state)
         .bytes;
   };
   EXPECT_EQ(ask(GameInfoRequest, NoStringCompress), expected("Round 1"));
   EXPECT_EQ(ask(GameInfoRequest, NoStringCompress), expected("Round 2"));
}

// The number of ids always equals the player count of 3: one known id is followed by two zeros,
// and of five ids the first three are sent.
TEST_F(ServerQueryPacketsTest, MasterInfoAnswerPadsOrCutsThePlayerIds)
{
   const NetAddress master = testAddress(10, 1, 1, 1, 6000);   // any port of the master's host
   // The texts are plain here although the flags are 0, unlike in the answers to pings.
   const auto expected = [](std::vector<U32> ids) {
      PacketBytes bytes;
      bytes.header(GameMasterInfoResponse, 0, 0x00050007).text("Race").text("Laps").u8(16).u32(4).u32(1430);
      bytes.u8(ServerStatusDedicated).u8(2).u32(2400).u8(3);
      for (U32 id : ids)
         bytes.u32(id);
      return bytes.bytes;
   };
   eval("$Server::GuidList = \"77\";");
   EXPECT_EQ(ask(GameMasterInfoRequest, 0, master), expected({ 77, 0, 0 }));
   eval("$Server::GuidList = \"11\t12\t13\t14\t15\";");
   EXPECT_EQ(ask(GameMasterInfoRequest, 0, master), expected({ 11, 12, 13 }));
   EXPECT_TRUE(capture.saw("Received info request from a master server [IP:10.1.1.1:6000]."));

   // A neighbouring host that no $Pref::Master variable names gets no answer, though its request
   // is logged.
   EXPECT_TRUE(ask(GameMasterInfoRequest, 0, testAddress(10, 1, 1, 2, 6000)).empty());
   EXPECT_TRUE(capture.saw("Received info request from a machine [IP:10.1.1.2:6000]."));
}

TEST_F(ServerQueryPacketsTest, ShortAndUnknownRequestsAreIgnored)
{
   const NetAddress from = testAddress(10, 0, 0, 9, 4000);
   // A header is six bytes: type, flags and a 32-bit key. The first two packets end inside it, and
   // the last two are complete but carry types that get no answer.
   for (const std::vector<U8>& bytes : std::vector<std::vector<U8>>{
           { GamePingRequest }, { GamePingRequest, 0, 1, 2 }, { 2, 0, 0, 0, 0, 0 }, { 24, 0, 0, 0, 0, 0 } })
      server.receive(from, bytes);
   EXPECT_TRUE(server.sent.empty());
}

TEST(ServerQueryTexts, LongTextsAreCutToTheBufferAndTheRestPassedOver)
{
   U8 buffer[64] = {};
   BitStream out(buffer, sizeof(buffer));
   serverQueryWriteLongString(out, "0123456789abcdefghij");
   out.writeU8(0x5A);
   BitStream in(buffer, S32(out.getPosition()));
   // Room for seven characters and the terminator. The reader must still step over the other 13 of
   // the 20, or the marker byte 0x5A would not be next.
   char text[8];
   serverQueryReadLongString(in, text, sizeof(text));
   EXPECT_STREQ(text, "0123456");
   U8 after = 0;
   in.readU8(&after);
   EXPECT_EQ(after, 0x5A);

   // A length announcing far more than the packet holds: no overrun, an error.
   const U8 lying[] = { 0xFF, 0xFF, 'a', 'b' };
   // The length reads as 65535 with two bytes left behind it. The result has to be an empty string
   // and not the two characters that are there.
   BitStream short_(const_cast<U8*>(lying), sizeof(lying));
   char big[2048];
   serverQueryReadLongString(short_, big, sizeof(big));
   EXPECT_TRUE(short_.hasError());
   EXPECT_STREQ(big, "");
}
