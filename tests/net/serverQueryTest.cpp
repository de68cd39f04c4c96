// serverQueryTest.cpp -- the query engine against a fake master server and fake game servers (and a real one over loopback): lists, retries, pings, information, filters, favourites, refreshes, heartbeats and hostile answers.
#include "loopbackInterface.h"
#include "queryTestInterface.h"
#include "console/simTestFixture.h"

#include "net/serverQueryPackets.h"
#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   /// A loopback socket that hands query packets to the query code, as the
   /// program's own interface does.
   class QueryLoopbackInterface : public LoopbackInterface
   {
   public:
      void handleQueryPacket(const NetAddress& from, U8 type, BitStream& stream) override
      {
         serverQueryHandlePacket(*this, from, type, stream);
      }
   };
}

// Drives the one shared query engine by hand. What the engine sends collects in client.sent, the
// tests play the master and the game servers by feeding packets to client.receive, and nothing is
// resent or times out until advance() moves the clocks. A usual test starts a query from script,
// reads the key out of a sent packet, answers with it and then looks at the status text and the
// server list.
class ServerQueryTest : public SimTest
{
protected:
   // The engine is shared by all tests, so it is reset before it gets this test's interface. The
   // script callbacks append to $status and $types, which lets a test look for any report in the
   // sequence and not just the latest.
   void SetUp() override
   {
      SimTest::SetUp();
      query().reset();
      query().setInterface(&client);
      Platform::advanceGameClock(10000);
      eval("$status = \"\"; $types = \"\";"
           "function onServerQueryStatus(%s, %m, %p) { $status = $status @ %s @ \"|\" @ %m @ \"|\" @ %p @ \";\"; }"
           "function onClearGameTypes() { $types = $types @ \"clear;\"; }"
           "function onAddGameType(%n) { $types = $types @ \"game \" @ %n @ \";\"; }"
           "function onClearMissionTypes() { $types = $types @ \"clearm;\"; }"
           "function onAddMissionType(%n) { $types = $types @ \"mission \" @ %n @ \";\"; }"
           "$pref::Net::RegionMask = 1; $pref::Client::ServerFavoriteCount = 0;"
           "$Pref::Master0 = \"1:IP:10.1.1.1:28002\";");
   }
   // The engine must let go of `client` before the fixture destroys it. All ten master variables
   // are cleared, because some tests set more than the first.
   void TearDown() override
   {
      query().reset();
      query().setInterface(nullptr);
      eval("for (%i = 0; %i < 10; %i++) $Pref::Master[%i] = \"\";");
      SimTest::TearDown();
   }

   static ServerQuery& query() { return ServerQuery::get(); }
   static std::string status() { return Con::getVariable("$status"); }

   /// Moves the game clock and Sim time on together, in steps of 100 ms.
   void advance(U32 ms)
   {
      // Time moves in whole steps, so a wait is rounded up: 250 would move 300 ms. The game clock
      // goes first, so that whatever Sim time sets off already sees the new time.
      for (U32 done = 0; done < ms; done += 100)
      {
         Platform::advanceGameClock(100);
         Sim::advanceTime(100);
      }
   }

   // The key follows the type and flags bytes and is stored low byte first: 07 00 05 00 gives
   // 0x00050007. The datagram must hold at least six bytes.
   static U32 keyOf(const QueryTestInterface::Datagram& datagram)
   {
      const std::vector<U8>& b = datagram.bytes;
      return U32(b[2]) | U32(b[3]) << 8 | U32(b[4]) << 16 | U32(b[5]) << 24;
   }

   /// The last datagram of a type sent to an address.
   QueryTestInterface::Datagram lastTo(U8 type, const NetAddress& to)
   {
      QueryTestInterface::Datagram found;
      // No early exit: later matches overwrite earlier ones, which leaves the newest.
      for (const QueryTestInterface::Datagram& datagram : client.sentOfType(type))
         if (netCompareAddresses(datagram.to, to))
            found = datagram;
      EXPECT_FALSE(found.bytes.empty()) << "nothing of type " << int(type) << " sent there";
      return found;
   }

   // Counts resends too, so a test can tell how many tries one address has had.
   size_t countTo(U8 type, const NetAddress& to)
   {
      size_t count = 0;
      for (const QueryTestInterface::Datagram& datagram : client.sentOfType(type))
         count += netCompareAddresses(datagram.to, to) ? 1 : 0;
      return count;
   }

   // Sends one packet of a server list from the master's address. `index` counts from 0 while the
   // engine's messages count from 1, and each entry takes six bytes, four of address and two of
   // port.
   void listResponse(U32 key, U8 index, U8 total, const std::vector<NetAddress>& servers)
   {
      PacketBytes packet;
      packet.header(MasterServerListResponse, 0, key).u8(index).u8(total).u16(U32(servers.size()));
      for (const NetAddress& server : servers)
         packet.u8(server.netNum[0]).u8(server.netNum[1]).u8(server.netNum[2]).u8(server.netNum[3]).u16(server.port);
      client.receive(master, packet.bytes);
   }

   /// A server answers our last ping (plain texts).
   void answerPing(const NetAddress& server, const char* name = "Server", U32 version = 1430)
   {
      // Each resend carries a new key, so the key comes from the newest ping; the engine ignores
      // an answer to an older one. A ping must have gone to this server already.
      const U32 key = keyOf(lastTo(GamePingRequest, server));
      client.receive(server, PacketBytes()
                                .header(GamePingResponse, NoStringCompress, key)
                                .text("VER1")
                                .u32(12)
                                .u32(12)
                                .u32(version)
                                .text(name)
                                .bytes);
   }

   // The defaults describe a server that passes the filters of the master query test, so a test
   // changes just the field it wants refused.
   struct Info
   {
      std::string gameType = "Race", missionType = "Laps", missionName = "dunes.mis";
      U8 status = ServerStatusDedicated, players = 3, maxPlayers = 16, bots = 0;
      U16 cpu = 2000;
      std::string info = "Welcome", state = "Lap 2";
   };

   // The header key is 0 and the answer is still accepted, so information is matched to its
   // request by the sender's address and not by key. It counts only once the engine has asked that
   // server.
   void answerInfo(const NetAddress& server, const Info& info)
   {
      client.receive(server, PacketBytes()
                                .header(GameInfoResponse, NoStringCompress, 0)
                                .text(info.gameType)
                                .text(info.missionType)
                                .text(info.missionName)
                                .u8(info.status)
                                .u8(info.players)
                                .u8(info.maxPlayers)
                                .u8(info.bots)
                                .u16(info.cpu)
                                .text(info.info)
                                .longText(info.state)
                                .bytes);
   }

   QueryTestInterface client;
   // The same address as $Pref::Master0 in SetUp; a list is taken only from the master that was
   // asked.
   const NetAddress master = testAddress(10, 1, 1, 1, 28002);
   const NetAddress serverA = testAddress(10, 0, 0, 1, 28000);
   const NetAddress serverB = testAddress(10, 0, 0, 2, 28000);
};

TEST_F(ServerQueryTest, MasterQueryListsPingsAsksAndFilters)
{
   // Asks for game type Race, any mission type and dedicated servers only. The request below does
   // not keep the order of these arguments: the sixth, 4, is sent after the last, just ahead of
   // the 1000.
   eval("queryMasterServer(0, \"Race\", \"any\", 2, 16, 4, 1, 0, 1000, 1);");
   ASSERT_EQ(client.sent.size(), 1u);
   EXPECT_TRUE(netCompareAddresses(client.sent[0].to, master));
   const U32 listKey = keyOf(client.sent[0]);
   // The 255 stands where the request for a missing packet has that packet's index.
   EXPECT_EQ(client.sent[0].bytes, PacketBytes()
                                      .header(MasterServerListRequest, 0, listKey)
                                      .u8(255)
                                      .text("Race")
                                      .text("any")
                                      .u8(2)
                                      .u8(16)
                                      .u32(1)
                                      .u32(0)
                                      .u8(1)
                                      .u8(4)
                                      .u16(1000)
                                      .u8(0)
                                      .bytes);
   EXPECT_TRUE(capture.saw("Found master server IP:10.1.1.1:28002 in same region."));

   const NetAddress serverC = testAddress(10, 0, 0, 3, 28000);
   listResponse(listKey, 0, 1, { serverA, serverB, serverC });
   EXPECT_TRUE(capture.saw("Received server list packet 1 of 1 from the master server (3 servers)."));
   EXPECT_EQ(client.sentOfType(GamePingRequest).size(), 3u);

   answerPing(serverA, "Alpha");
   answerPing(serverB, "Bravo");
   answerPing(serverC, "Charlie", 1200);   // another version: kept, no version filter
   // Information requests go out as time passes, so the clock must move between the ping answers
   // and this count.
   advance(100);
   EXPECT_EQ(client.sentOfType(GameInfoRequest).size(), 2u);   // two at a time
   Info alpha;
   answerInfo(serverA, alpha);
   // Only the game type differs from what was asked for, so no other rule can be what removes this
   // server.
   Info bravo;
   bravo.gameType = "Deathmatch";
   answerInfo(serverB, bravo);
   EXPECT_TRUE(capture.saw("Server IP:10.0.0.2:28000 filtered out by rules set. (Race:Deathmatch)"));
   // The third server was waiting for one of the two places; this step sends its request, without
   // which its answer would be ignored.
   advance(100);
   Info charlie;
   charlie.status = 0;   // not dedicated, and dedicated servers only were asked for
   answerInfo(serverC, charlie);
   EXPECT_TRUE(capture.saw("Server IP:10.0.0.3:28000 filtered out by dedicated flag."));
   advance(100);

   EXPECT_NE(status().find("start|Querying master server|0;"), std::string::npos);
   // With one ping of three settled the progress is 1/6 and not 1/3, so the pings do not fill the
   // whole bar.
   EXPECT_NE(status().find("ping|Pinging servers: 2 left...|0.166667;"), std::string::npos);
   const std::string done = "done|One server found.|1;";
   // Keeps the subtraction below from wrapping around when the status is shorter than the expected
   // ending.
   ASSERT_GE(status().size(), done.size());
   // Compares the very end of the text, so the query may report nothing after it is done.
   EXPECT_EQ(status().substr(status().size() - done.size()), done);

   // Index 0 fills the $ServerInfo variables. Index 1 is past the end and returns 0 without
   // touching them, as the checks below still find the first server there.
   eval("$count = getServerCount(); $set = setServerInfo(0); $past = setServerInfo(1);");
   EXPECT_STREQ(Con::getVariable("$count"), "1");
   EXPECT_STREQ(Con::getVariable("$set"), "1");
   EXPECT_STREQ(Con::getVariable("$past"), "0");
   EXPECT_STREQ(Con::getVariable("$ServerInfo::Address"), "IP:10.0.0.1:28000");
   EXPECT_STREQ(Con::getVariable("$ServerInfo::Name"), "Alpha");
   EXPECT_STREQ(Con::getVariable("$ServerInfo::MissionName"), "dunes");
   EXPECT_STREQ(Con::getVariable("$ServerInfo::State"), "Lap 2");
   EXPECT_STREQ(Con::getVariable("$ServerInfo::Dedicated"), "1");
   EXPECT_STREQ(Con::getVariable("$ServerInfo::Password"), "0");
   EXPECT_STREQ(Con::getVariable("$ServerInfo::Version"), "1430");
   // The script variable holds the status bits as a decimal number, here 1073741825.
   EXPECT_STREQ(Con::getVariable("$ServerInfo::Status"), std::to_string(0x40000001).c_str());
}

TEST_F(ServerQueryTest, SilentMasterIsAskedThreeTimesThenAnotherOne)
{
   // The number before each address is its region mask. The first three have 2 while SetUp asks
   // for 1, so none is in the region and the first is taken instead; a mask of 0 and a text that
   // is no address are both refused.
   eval("$Pref::Master0 = \"2:IP:10.1.1.1:28002\"; $Pref::Master1 = \"2:IP:10.1.1.2:28002\";"
        "$Pref::Master2 = \"2:IP:10.1.1.3:28002\"; $Pref::Master3 = \"0:IP:10.1.1.4:1\"; $Pref::Master4 = \"junk\";"
        "queryMasterServer(0, \"Any\", \"Any\", 0, 255, 255, 0, 0, 0, 0);");
   EXPECT_TRUE(capture.saw("Bad master server address: 0:IP:10.1.1.4:1"));
   EXPECT_TRUE(capture.saw("Bad master server address: junk"));
   EXPECT_TRUE(capture.saw("No master servers found in this region, trying IP:10.1.1.1:28002."));
   // Stops just short of the two-second wait. The following steps end at 3.9 and 5.9 seconds, each
   // just after another try.
   advance(1900);
   EXPECT_EQ(countTo(MasterServerListRequest, master), 1u);
   advance(2000);
   advance(2000);
   EXPECT_EQ(countTo(MasterServerListRequest, master), 3u);
   EXPECT_TRUE(capture.saw("Requesting the server list from master server IP:10.1.1.1:28002 (0 tries left)..."));
   EXPECT_NE(status().find("update|Retrying the master server...|0;"), std::string::npos);
   EXPECT_EQ(status().find("Switching"), std::string::npos);
   // The third try runs out during this step. The fourth request counted below therefore goes to
   // another master, while the first one stays at three.
   advance(2000);
   EXPECT_TRUE(capture.saw("Server list request to IP:10.1.1.1:28002 timed out."));
   EXPECT_NE(status().find("update|Switching master servers...|0;"), std::string::npos);
   EXPECT_EQ(countTo(MasterServerListRequest, master), 3u);
   EXPECT_EQ(client.sentOfType(MasterServerListRequest).size(), 4u);

   // Two masters are left, and three tries of two seconds each take about 12 seconds, so 20 are
   // enough to use them up.
   advance(20000);
   EXPECT_TRUE(capture.saw("There are no more master servers to try!"));
   EXPECT_NE(status().find("done|No master servers found.|0;"), std::string::npos);
}

TEST_F(ServerQueryTest, MissingListPacketIsAskedAgainFourTimes)
{
   eval("queryMasterServer(3, \"Any\", \"Any\", 0, 255, 255, 0, 0, 0, 0);");
   const U32 listKey = keyOf(client.sent[0]);
   // Packets 0 and 2 of three arrive, which leaves a gap at index 1, called #2 in the messages.
   listResponse(listKey, 0, 3, { serverA });
   listResponse(listKey, 2, 3, { serverB });   // still under the first request's key
   // From here on the list requests counted are only those for the missing packet.
   client.sent.clear();
   advance(1100);
   ASSERT_EQ(client.sentOfType(MasterServerListRequest).size(), 1u);
   // Taken as a copy, since the vector it is read from ends with this statement.
   const QueryTestInterface::Datagram again = client.sentOfType(MasterServerListRequest)[0];
   // The request names packet 1 and leaves the filters empty. The query flags, 3, are repeated in
   // the header under a new key.
   EXPECT_EQ(again.bytes, PacketBytes()
                             .header(MasterServerListRequest, 3, keyOf(again))
                             .u8(1)
                             .text("")
                             .text("")
                             .u8(0)
                             .u8(0)
                             .u32(0)
                             .u32(0)
                             .u8(0)
                             .u8(0)
                             .u16(0)
                             .u8(0)
                             .bytes);
   EXPECT_TRUE(capture.saw("Rerequesting server list packet #2..."));
   EXPECT_EQ(client.sentOfType(GamePingRequest).size(), 0u);   // pinging waits for the list
   // After four tries the missing packet is given up, and the query goes on with the two servers
   // it knows.
   advance(4500);
   EXPECT_EQ(client.sentOfType(MasterServerListRequest).size(), 4u);
   EXPECT_TRUE(capture.saw("Server list packet #2 timed out."));
   EXPECT_EQ(client.sentOfType(GamePingRequest).size(), 2u);
}

TEST_F(ServerQueryTest, TenPingsAtOnceFourTriesEachAndStaleAnswersIgnored)
{
   // Twelve servers are two more than may be pinged at once, so the last two have to wait for a
   // place.
   std::vector<NetAddress> servers;
   for (U8 i = 1; i <= 12; i++)
      servers.push_back(testAddress(10, 0, 1, i, 28000));
   eval("queryMasterServer(0, \"Any\", \"Any\", 0, 255, 255, 0, 0, 0, 0);");
   listResponse(keyOf(client.sent[0]), 0, 1, servers);
   EXPECT_EQ(client.sentOfType(GamePingRequest).size(), 10u);
   EXPECT_EQ(countTo(GamePingRequest, servers[10]), 0u);

   const QueryTestInterface::Datagram first = lastTo(GamePingRequest, servers[0]);
   // A ping waits about 0.8 seconds, so this passes one timeout and no more.
   advance(900);   // every ping renewed: the first key is stale now
   EXPECT_EQ(countTo(GamePingRequest, servers[0]), 2u);
   client.receive(servers[0], PacketBytes()
                                 .header(GamePingResponse, NoStringCompress, keyOf(first))
                                 .text("VER1")
                                 .u32(12)
                                 .u32(12)
                                 .u32(1430)
                                 .text("Late")
                                 .bytes);
   // The late answer was otherwise in order; only its old key keeps the server out of the list.
   EXPECT_EQ(query().getServerCount(), 0u);

   // Now at 3.9 seconds, past the four tries of 0.8 seconds that each of the first ten servers
   // gets.
   advance(3000);
   EXPECT_EQ(countTo(GamePingRequest, servers[0]), 4u);
   EXPECT_TRUE(capture.saw("Pinging Server IP:10.0.1.1:28000 (0)..."));
   EXPECT_TRUE(capture.saw("Ping to server IP:10.0.1.1:28000 timed out."));
   EXPECT_GE(countTo(GamePingRequest, servers[11]), 1u);   // moved up once others timed out
   // Gives the last two servers time for their four tries as well, after which nothing is left to
   // wait for.
   advance(4000);
   EXPECT_NE(status().find("done|No servers found.|1;"), std::string::npos);
}

TEST_F(ServerQueryTest, LanQueryTakesBroadcastAnswerersAndFavoritesWithoutFilters)
{
   // A favourite needs a name, a tab and an address. The second has no tab and the third no name,
   // so both are passed over, and only the broadcast and one favourite are pinged. The filters ask
   // for Race and 50 to 60 players, which neither server below meets.
   eval("$pref::Client::ServerFavoriteCount = 3;"
        "$Pref::Client::ServerFavorite0 = \"A favourite with a name that is too long\tIP:10.0.0.1:28000\";"
        "$Pref::Client::ServerFavorite1 = \"no tab here\";"
        "$Pref::Client::ServerFavorite2 = \"\tIP:10.0.0.9:28000\";"
        "queryLanServers(28000, 0, \"Race\", \"Race\", 50, 60, 0, 0, 1, 9999, 255);");
   const NetAddress broadcast = testAddress(255, 255, 255, 255, 28000);
   EXPECT_EQ(countTo(GamePingRequest, broadcast), 1u);
   EXPECT_TRUE(capture.saw("LAN server ping: IP:Broadcast:28000..."));
   EXPECT_EQ(countTo(GamePingRequest, serverA), 1u);
   EXPECT_EQ(client.sent.size(), 2u);

   // Server B answers the broadcast: it is pinged directly next.
   client.receive(serverB, PacketBytes().header(GamePingResponse, NoStringCompress, 0).text("VER1").bytes);
   // Lets the direct ping to server B go out; answerPing needs its key.
   advance(100);
   answerPing(serverA, "Ignored: a favourite keeps its name");
   answerPing(serverB, "Bravo", 1000);
   advance(100);
   Info info;
   info.gameType = "Other";
   // Other than Race and far above 60 players: both servers would be dropped if this query applied
   // its filters.
   info.players = 200;
   answerInfo(serverA, info);
   answerInfo(serverB, info);
   advance(1000);
   ASSERT_EQ(query().getServerCount(), 2u);
   // The name is cut to 24 characters, and the space after "name" is the last of them.
   EXPECT_EQ(query().getServer(0)->name, "A favourite with a name ");
   EXPECT_TRUE(query().getServer(0)->isFavorite);
   EXPECT_EQ(query().getServer(1)->name, "Bravo");
   EXPECT_NE(status().find("done|2 servers found.|1;"), std::string::npos);

   // A refresh of a known server replaces texts that changed.
   eval("querySingleServer(\"IP:10.0.0.2:28000\", 0);");
   // Tests the whole value and not one bit: starting a refresh wipes the marks left by the earlier
   // answers.
   EXPECT_EQ(query().getServer(1)->status, U32(ServerInfo::StatusRefreshing));
   answerPing(serverB, "New name is not taken");
   advance(100);
   info.info = "Changed";
   info.state = "Lap 9";
   answerInfo(serverB, info);
   EXPECT_EQ(query().getServer(1)->info, "Changed");
   EXPECT_EQ(query().getServer(1)->state, "Lap 9");
   // The refresh replaced the information and state texts, but the name is kept although the ping
   // brought another.
   EXPECT_EQ(query().getServer(1)->name, "Bravo");
}

TEST_F(ServerQueryTest, SingleServerRefreshEndsWhateverRanBefore)
{
   // A real server in this process answers over loopback sockets.
   QueryLoopbackInterface server, refresher;
   // A server that does not allow connections would leave the pings unanswered.
   server.setAllowsConnections(true);
   // Takes the place of the fixture's client, so the engine's packets really cross a socket to
   // `server`.
   query().setInterface(&refresher);
   char address[NetAddressTextSize];
   netAddressToString(server.address(), address);
   eval("$Server::ServerType = \"MultiPlayer\"; $Pref::Server::Name = \"Alpha\"; $Server::GameType = \"Race\";"
        "function onServerInfoQuery() { return \"Lap 2\"; }");

   // Each leaves the engine in a master query's filter with no list: a
   // refresh must not wait for a list nobody requested.
   const char* before[] = {
      "",
      "$Pref::Master0 = \"\"; queryMasterServer(0, \"Any\", \"Any\", 0, 255, 255, 0, 0, 0, 0);",
      "queryMasterServer(0, \"Any\", \"Any\", 0, 255, 255, 0, 0, 0, 0); cancelServerQuery();",
   };
   // The empty entry is the plain case. The other two leave a master query behind, one that had no
   // master to ask and one that was cancelled.
   for (const char* setup : before)
   {
      SCOPED_TRACE(setup);
      // Forgets the server found in the round before, so that a count of one has to come from this
      // refresh.
      query().reset();
      eval(setup);
      // $status is emptied after the setup has run; otherwise the earlier query's own reports
      // could satisfy the loop and the checks below.
      eval((std::string("$status = \"\"; querySingleServer(\"") + address + "\", 0);").c_str());
      // At most 20 rounds, two seconds on the engine's clock. Each round first moves the packets
      // and then the time that lets the next request go out.
      for (int round = 0; round < 20 && status().find("done|") == std::string::npos; round++)
      {
         pump({ &server, &refresher });
         advance(100);
      }
      EXPECT_NE(status().find("start|Refreshing server...|0;"), std::string::npos);
      EXPECT_NE(status().find("done|One server found.|1;"), std::string::npos) << status();
      ASSERT_EQ(query().getServerCount(), 1u);
      EXPECT_EQ(query().getServer(0)->name, "Alpha");
      EXPECT_EQ(query().getServer(0)->gameType, "Race");
      EXPECT_EQ(query().getServer(0)->state, "Lap 2");
   }
}

TEST_F(ServerQueryTest, CancelMarksUnansweredServersAndStopLetsQueriesFinish)
{
   eval("$pref::Client::ServerFavoriteCount = 2;"
        "$Pref::Client::ServerFavorite0 = \"A\tIP:10.0.0.1:28000\";"
        "$Pref::Client::ServerFavorite1 = \"B\tIP:10.0.0.2:28000\";"
        "queryLanServers(28000, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   // Only A has answered, so when the query is stopped A is waiting for its information request
   // and B for its ping answer.
   answerPing(serverA);
   eval("stopServerQuery();");   // B's ping is dropped, A's information request still goes
   advance(100);
   EXPECT_EQ(countTo(GameInfoRequest, serverA), 1u);
   advance(1000);
   // An unanswered ping would have been sent again by now, so a count of one shows that stopping
   // dropped it.
   EXPECT_EQ(countTo(GamePingRequest, serverB), 1u);
   eval("cancelServerQuery();");
   EXPECT_TRUE(capture.saw("Server query canceled."));
   // A was still waiting for its information when the query was cancelled, and it is kept in the
   // list with this mark alone.
   EXPECT_EQ(query().getServer(0)->status, U32(ServerInfo::StatusTimedOut));
   EXPECT_FALSE(query().isActive());
}

TEST_F(ServerQueryTest, HeartbeatsEveryTwoMinutesUntilStopped)
{
   // A second master makes two heartbeats a round, one for each.
   eval("$Pref::Master1 = \"3:IP:10.1.1.2:28002\"; startHeartbeat();");
   EXPECT_EQ(client.sentOfType(GameHeartbeat).size(), 2u);
   EXPECT_TRUE(capture.saw("Sending heartbeat to master server [IP:10.1.1.2:28002]"));
   // The upper half of the key is taken from the packet itself, as it cannot be known beforehand.
   // What is checked is that the lower 16 bits are zero and that nothing follows the header.
   EXPECT_EQ(client.sent[0].bytes, PacketBytes().header(GameHeartbeat, 0, keyOf(client.sent[0]) & 0xFFFF0000).bytes);
   // Only Sim time moves here, so the repeat hangs on a Sim event and not on the game clock.
   Sim::advanceTime(120000);
   EXPECT_EQ(client.sentOfType(GameHeartbeat).size(), 4u);
   eval("stopHeartbeat();");
   // Two more periods pass without a heartbeat, so the pending one was cancelled and not merely
   // the next put off.
   Sim::advanceTime(240000);
   EXPECT_EQ(client.sentOfType(GameHeartbeat).size(), 4u);
}

TEST_F(ServerQueryTest, HostileAndBrokenAnswersAreIgnored)
{
   eval("queryMasterServer(0, \"Any\", \"Any\", 0, 255, 255, 0, 0, 0, 0);");
   const U32 listKey = keyOf(client.sent[0]);
   const NetAddress stranger = testAddress(10, 6, 6, 6, 28002);

   // Lists from elsewhere, with a wrong key, cut short or claiming more than they hold.
   client.receive(stranger, PacketBytes().header(MasterServerListResponse, 0, listKey).u8(0).u8(1).u16(1).u32(0x0100000A).u16(1).bytes);
   // The right sender with a key one too high: both the address and the key have to match.
   listResponse(listKey + 1, 0, 1, { serverA });
   // Ends before the total, so the packet has no entry to offer.
   client.receive(master, PacketBytes().header(MasterServerListResponse, 0, listKey).u8(0).bytes);
   EXPECT_EQ(client.sentOfType(GamePingRequest).size(), 0u);
   // Claims 60000 entries but holds eight bytes: one whole entry of six and a piece of a second,
   // which has to be thrown away.
   client.receive(master, PacketBytes().header(MasterServerListResponse, 0, listKey).u8(0).u8(1).u16(60000)
                             .u8(10).u8(0).u8(0).u8(1).u16(28000).u8(10).u8(0).bytes);
   EXPECT_EQ(client.sentOfType(GamePingRequest).size(), 1u);   // the one whole entry

   // Game types from elsewhere; from the master with counts beyond the packet.
   client.receive(stranger, PacketBytes().header(MasterServerGameTypesResponse, 0, 0).u8(1).text("X").u8(0).bytes);
   EXPECT_STREQ(Con::getVariable("$types"), "");
   // Nine game types are announced and one is there. The reader keeps it, stops at the end of the
   // packet and still clears the mission types.
   client.receive(master, PacketBytes().header(MasterServerGameTypesResponse, 0, 0).u8(9).text("Race").bytes);
   EXPECT_STREQ(Con::getVariable("$types"), "clear;game Race;clearm;");

   // Ping answers: short, garbled, a wrong version or protocol.
   for (const std::vector<U8>& bytes : std::vector<std::vector<U8>>{
           { GamePingResponse }, { GamePingResponse, 2, 0, 0 },
           PacketBytes().header(GamePingResponse, 2, keyOf(lastTo(GamePingRequest, serverA))).text("VER1").u32(12).bytes })
      client.receive(serverA, bytes);
   // None of the broken answers used up the ping; the next one still answers it.
   EXPECT_EQ(query().getServerCount(), 0u);
   // Complete and with the right key, but the first protocol number is 11 where a good answer has
   // 12.
   client.receive(serverA, PacketBytes().header(GamePingResponse, 2, keyOf(lastTo(GamePingRequest, serverA))).text("VER1").u32(11).u32(12).u32(1430).text("Old").bytes);
   EXPECT_TRUE(capture.saw("Protocol for server IP:10.0.0.1:28000 does not meet minimum protocol."));

   // Information nobody asked for; broken list packets of a settled list.
   answerInfo(serverB, Info());
   // Two bytes are less than a header, so nothing can be read from them.
   client.receive(master, { 8, 0 });
   EXPECT_EQ(query().getServerCount(), 0u);
}

TEST_F(ServerQueryTest, UnsolicitedPingAnswersJoinOnlyUpToACap)
{
   eval("queryLanServers(28000, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   // Each round uses another address, with i split over the last two bytes: 999 becomes
   // 10.2.3.231. None of them was asked directly, so all 1000 compete for the limited places.
   for (U32 i = 0; i < 1000; i++)
      client.receive(testAddress(10, 2, U8(i >> 8), U8(i), 28000),
                     PacketBytes().header(GamePingResponse, 2, 0).text("VER1").bytes);
   // Ten go out per step; a step a second drains the list at ten per 3.2 s.
   client.sent.clear();
   // 96 seconds is time for 30 groups of ten, or 300 servers. If MaxUnsolicitedPings were raised
   // above that, this wait would have to grow with it.
   advance(3200 * 30);
   // Nobody answers, so each server that was let in is pinged four times, and the count is four
   // times the cap.
   EXPECT_EQ(client.sentOfType(GamePingRequest).size(), U32(ServerQuery::MaxUnsolicitedPings) * 4);
}
