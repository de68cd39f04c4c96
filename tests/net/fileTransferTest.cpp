// fileTransferTest.cpp -- missing resource files fetched from the server in chunks over a local connection pair: progress, skipped and declined files, size and path limits.
#include "support/gameFolder.h"

#include "console/consoleRegistration.h"
#include "net/fileTransferPath.h"
#include "net/gameConnection.h"
#include "net/netInterface.h"
#include "platform/platformPaths.h"
#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
   /// Counts the ends of download rounds.
   class FileTestConnection : public GameConnection
   {
      typedef GameConnection Parent;

   public:
      DECLARE_CONOBJECT(FileTestConnection);
      // Replaces the parent's own step at the end of a round, so a test sees how often rounds end
      // and nothing else follows from it.
      void updateGhostAlways() override { roundsEnded++; }
      int roundsEnded = 0;
   };
   IMPLEMENT_CONOBJECT(FileTestConnection);
}

class FileTransferTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      // An empty return from onConnectRequest lets the connection in, and connectLocal() gives
      // back an empty string on success. $chunks gathers each progress call as "path got size;".
      // Both switches are cleared so that neither side declines transfers.
      game.eval("function GameConnection::onConnectRequest(%c) { return \"\"; }"
                "$chunks = \"\";"
                "function onFileChunkReceived(%path, %got, %size) { $chunks = $chunks @ %path SPC %got SPC %size @ \";\"; }"
                "$NetConnection::neverUploadFiles = \"\"; $NetConnection::neverDownloadFiles = \"\";"
                "new FileTestConnection(TestClient);"
                "$result = TestClient.connectLocal();");
      ASSERT_EQ(Con::getVariable("$result"), std::string());
      client = dynamic_cast<FileTestConnection*>(Sim::findObject("TestClient"));
      server = dynamic_cast<FileTestConnection*>(Sim::findObject("LocalClientConnection"));
      ASSERT_TRUE(client && server);
      // Drops the log lines of connecting, so that tests count only their own.
      game.clear();
   }
   void TearDown() override
   {
      // These settings are static and would carry over into the next test. The client check below
      // matters because TearDown also runs when an assertion in SetUp has failed.
      FileTransferSettings::maxDownloadSize = FileTransferSettings::DefaultMaxDownloadSize;
      FileTransferSettings::allowScriptTransfer = false;
      if (client)
         client->deleteObject();
   }

   /// Send passes both ways.
   void flush(int rounds = 6)
   {
      for (int i = 0; i < rounds; i++)
      {
         // Sends are spaced by the game clock, so it has to move on before each pass.
         Platform::advanceGameClock(200);
         netSendPacketsToServer();
         netSendPacketsToClients();
      }
   }

   /// The client asks for paths it lacks; then the server is given the
   /// files it will send, and the server reads them at once (a file of up to
   /// 32 chunks is read whole while the request is handled); then they vanish
   /// again, so what the client ends with is what came over the connection.
   void fetch(const std::vector<std::string>& paths, const std::vector<std::pair<std::string, std::string>>& serverFiles)
   {
      // The request comes before the files exist: a path that is already present is dropped from
      // the list, and nothing would cross the connection.
      client->beginFileDownloads(paths);
      for (const auto& file : serverFiles)
         game.write(file.first, file.second);
      Platform::advanceGameClock(200);
      // Only the client's pass runs here. The files must be gone before flush() lets the client
      // save its copies, or the removal below would delete what had just arrived.
      netSendPacketsToServer();
      for (const auto& file : serverFiles)
      {
         std::filesystem::remove(game.path(file.first));
         ResourceManager::get()->removePath(game.path(file.first).c_str());
      }
      flush();
   }

   size_t linesStartingWith(const std::string& prefix) const
   {
      size_t count = 0;
      for (const std::string& line : GameFolder::lines())
         count += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
      return count;
   }

   GameFolder game;
   SimObjectPtr<FileTestConnection> client;
   SimObjectPtr<FileTestConnection> server;
};

TEST_F(FileTransferTest, FileArrivesInChunksWithProgress)
{
   std::string bytes;
   // Multiplying by 7 gives 200 different byte values, so a chunk put in the wrong place shows.
   for (int i = 0; i < 200; i++)
      bytes += char(i * 7);
   fetch({ "dl/map.bin" }, { { "dl/map.bin", bytes } });

   EXPECT_TRUE(game.saw("Sending request for file dl/map.bin"));
   EXPECT_TRUE(game.saw("Sending file 'dl/map.bin'."));
   EXPECT_TRUE(game.saw("Saving file dl/map.bin."));
   // 200 bytes make three full chunks of 63 and a last one of 11. The last completes the file
   // without a progress call, so the list ends at 189.
   EXPECT_STREQ(Con::getVariable("$chunks"), "dl/map.bin 63 200;dl/map.bin 126 200;dl/map.bin 189 200;");
   EXPECT_EQ(game.read("dl/map.bin"), bytes);
   EXPECT_EQ(client->getDownloadState().filesDownloaded, 1u);
   EXPECT_EQ(client->roundsEnded, 1);
   EXPECT_STREQ(client->getLastError(), "");
}

TEST_F(FileTransferTest, LargerFileFlowsAsChunksAreDelivered)
{
   std::string bytes;
   for (int i = 0; i < 5000; i++)
      bytes += char(i * 13 + i / 256);
   fetch({ "dl/big.bin" }, { { "dl/big.bin", bytes } });   // 80 chunks: 32 at first, then one per delivery
   // 5000 bytes are 79 chunks of 63 and one of 23. The 48 beyond the first 32 each wait for a
   // delivery, hence the extra rounds below.
   flush(60);
   EXPECT_EQ(game.read("dl/big.bin"), bytes);
   EXPECT_EQ(client->roundsEnded, 1);
}

TEST_F(FileTransferTest, FileTheServerLacksIsSkippedOnBothSides)
{
   // The missing file comes first, so the client has to pass over it and still match the data that
   // follows to two.bin.
   fetch({ "dl/none.bin", "dl/two.bin" }, { { "dl/two.bin", "second" } });
   EXPECT_TRUE(game.saw("No such file 'dl/none.bin'."));
   EXPECT_FALSE(game.exists("dl/none.bin"));
   EXPECT_EQ(game.read("dl/two.bin"), "second");
   EXPECT_EQ(client->getDownloadState().filesDownloaded, 1u);
   EXPECT_TRUE(client->getDownloadState().missingFiles.empty());
   EXPECT_EQ(client->roundsEnded, 1);
}

TEST_F(FileTransferTest, NothingIsAskedForWhenFilesAppearedOrDownloadsAreOff)
{
   game.write("dl/here.bin", "local");
   client->beginFileDownloads({ "dl/here.bin" });
   EXPECT_EQ(client->roundsEnded, 1);

   game.eval("$NetConnection::neverDownloadFiles = true;");
   // With downloads off the list is emptied and the round ends within the call, so the count goes
   // from 1 to 2.
   client->beginFileDownloads({ "dl/a.bin", "dl/b.bin" });
   EXPECT_EQ(client->roundsEnded, 2);
   EXPECT_TRUE(client->getDownloadState().missingFiles.empty());
   flush();
   EXPECT_EQ(linesStartingWith("Sending request for file"), 0u);
   EXPECT_EQ(client->getDownloadState().filesDownloaded, 0u);
}

TEST_F(FileTransferTest, ServerThatDeclinesEndsTheRoundOnce)
{
   game.eval("$NetConnection::neverUploadFiles = 1;");
   fetch({ "dl/a.bin", "dl/b.bin" }, {});
   flush(20);
   EXPECT_EQ(linesStartingWith("Sending request for file"), 2u);   // one request, not one per decline
   EXPECT_EQ(client->roundsEnded, 1);
   EXPECT_TRUE(client->getDownloadState().missingFiles.empty());

   // More than one request's worth: each request shrinks the list.
   std::vector<std::string> many;
   for (int i = 0; i < 40; i++)
      many.push_back("dl/many" + std::to_string(i) + ".bin");
   game.clear();
   fetch(many, {});
   flush(20);
   EXPECT_EQ(linesStartingWith("Sending request for file"), 40u);
   // The count carries on from the first fetch; the forty files, spread over several requests, add
   // a single round.
   EXPECT_EQ(client->roundsEnded, 2);
}

TEST_F(FileTransferTest, AnnouncedSizeBeyondTheLimitEndsTheDownload)
{
   game.eval("$Pref::Net::MaxDownloadSize = 100;");
   EXPECT_EQ(FileTransferSettings::maxDownloadSize, 100);
   fetch({ "dl/big.bin" }, { { "dl/big.bin", std::string(200, 'x') } });
   EXPECT_FALSE(game.exists("dl/big.bin"));
   EXPECT_TRUE(game.saw("The server offers dl/big.bin with 200 bytes, more than $Pref::Net::MaxDownloadSize (100)."));

   // A hostile server announcing nearly 4 GB gets no buffer of that size.
   FileTransferSettings::maxDownloadSize = FileTransferSettings::DefaultMaxDownloadSize;
   SimObjectPtr<FileTestConnection> fresh = client;
   game.eval("new FileTestConnection(SecondClient); SecondClient.connectLocal();");
   FileTestConnection* second = dynamic_cast<FileTestConnection*>(Sim::findObject("SecondClient"));
   ASSERT_TRUE(second);
   second->beginFileDownloads({ "dl/huge.bin" });
   // Called directly, with the announced size as second argument. Read as a signed 32-bit number
   // 0xFFFFFFF0 is -16, which would pass a plain comparison with the limit.
   second->handleFileTransferMessage(5, 0xFFFFFFF0u);
   EXPECT_STREQ(second->getLastError(), "File from server is too large.");
   // The size has to be refused before a buffer is allocated for it.
   EXPECT_TRUE(second->getDownloadState().buffer.empty());
   second->deleteObject();
}

TEST_F(FileTransferTest, ChunkPastTheAnnouncedSizeIsAnError)
{
   client->beginFileDownloads({ "dl/a.bin" });
   client->handleFileTransferMessage(5, 10);
   const U8 data[63] = {};
   // 63 bytes against 10 announced: the chunk must be refused, not copied past the end.
   client->chunkReceived(data, 63);
   EXPECT_STREQ(client->getLastError(), "Invalid file chunk from server.");
}

TEST_F(FileTransferTest, EmptyFileIsSavedAtOnce)
{
   // A file of 0 bytes has no chunks, so the announced size alone has to complete it.
   fetch({ "dl/empty.bin", "dl/next.bin" }, { { "dl/empty.bin", "" }, { "dl/next.bin", "n" } });
   EXPECT_TRUE(game.saw("Saving file dl/empty.bin."));
   EXPECT_TRUE(game.exists("dl/empty.bin"));
   // The round goes on: next.bin is asked for in a second request.
   EXPECT_EQ(linesStartingWith("Sending request for file dl/next.bin"), 2u);
   EXPECT_EQ(client->roundsEnded, 1);
}

TEST(FileTransferPath, RefusesPathsOutsideTheGameAndScripts)
{
   GameFolder game;
   // The .bin ending is otherwise allowed, so only the folder can be the reason for refusing this
   // one.
   const std::string prefsFile = std::string(getPrefsPath()) + "/prefs.bin";
   struct Case
   {
      std::string path;
      bool refused;
   };
   // A name that merely begins with two dots is allowed; ".." as a whole path part is not, with
   // either kind of slash. Script endings are matched in upper case too.
   const Case cases[] = {
      { "data/map.png", false }, { "data/..hidden/x.png", false }, { "", true },
      { "/etc/passwd", true }, { "\\windows\\x.dll", true }, { "C:/x.png", true },
      { "../up.png", true }, { "data/../../up.png", true }, { "data\\..\\..\\up.png", true },
      { "main.cs", true }, { "ui/menu.GUI", true }, { "missions/a.mis", true },
      { "main.cs.dso", true }, { "x.EDSO", true }, { prefsFile, true },
   };
   for (const Case& c : cases)
      EXPECT_EQ(fileTransferRefusal(c.path.c_str()) != nullptr, c.refused) << c.path;
   // The switch lifts the script rule alone: main.cs passes, while ../main.cs is still refused for
   // its path.
   FileTransferSettings::allowScriptTransfer = true;
   EXPECT_EQ(fileTransferRefusal("main.cs"), nullptr);
   EXPECT_NE(fileTransferRefusal("../main.cs"), nullptr);
   // Reset by hand, as this test has no fixture whose TearDown would do it.
   FileTransferSettings::allowScriptTransfer = false;
}

TEST_F(FileTransferTest, NeitherSideMovesScriptsOrPathsOutsideTheGame)
{
   // The file exists, so the refusal cannot come from a failed look-up.
   game.write("server.cs", "echo(\"owned\");");
   EXPECT_FALSE(server->handleFileDownloadRequest("server.cs"));
   EXPECT_TRUE(game.saw("Refusing to send 'server.cs': script file."));
   EXPECT_FALSE(server->handleFileDownloadRequest("../outside.bin"));

   // Refused names are taken out before any send pass; dl/fine.bin stays listed because none runs
   // in this test.
   client->beginFileDownloads({ "../evil.bin", "autoexec.cs", "dl/fine.bin" });
   EXPECT_TRUE(game.saw("Not downloading '../evil.bin': path leaves the game folder."));
   EXPECT_TRUE(game.saw("Not downloading 'autoexec.cs': script file."));
   EXPECT_EQ(client->getDownloadState().missingFiles, std::vector<std::string>{ "dl/fine.bin" });
}
