// fileTransferPipeTest.cpp -- file transfer between two connections over in-memory pipes: a file crossing a lossy link intact, and ghost-always objects that wait for the resource files they need.
#include "pipeConnection.h"
#include "support/gameFolder.h"

#include "console/objects/simManager.h"
#include "net/netObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
   /// A ghost-always object naming a resource file; its ghost registers only
   /// when the client has that file.
   class ResourceProbe : public NetObject
   {
      typedef NetObject Parent;

   public:
      DECLARE_CONOBJECT(ResourceProbe);

      ResourceProbe() { setNetFlags(Ghostable | ScopeAlways); }

      bool onAdd() override
      {
         if (isGhost() && !ResourceManager::get()->find(mPath.c_str()))
            return false;
         return Parent::onAdd();
      }
      U32 writeGhostUpdate(NetConnection*, U32, BitStream* stream) override
      {
         stream->writeString(mPath.c_str());
         return 0;
      }
      void readGhostUpdate(NetConnection*, BitStream* stream) override
      {
         char path[256];
         stream->readString(path);
         mPath = path;
      }

      std::string mPath;
   };
   IMPLEMENT_CO_NETOBJECT(ResourceProbe);

   /// Bytes that show where a chunk went astray: every position differs from
   /// its neighbours and from the same position 63 bytes on.
   std::string patterned(size_t size)
   {
      std::string bytes(size, 0);
      for (size_t i = 0; i < size; i++)
         bytes[i] = char((i * 7 + i / 251) & 0xFF);
      return bytes;
   }
}

/// A server and a client connection linked by two pipes, in a game folder.
/// Both sides share the folder, so a file "only the server has" is written
/// when the client asks for it and removed once the server has opened it:
/// what the client ends with came over the link.
class FileTransferPipeTest : public ::testing::Test
{
protected:
   void TearDown() override
   {
      for (PipeConnection* connection : { client, server })
         if (connection)
            connection->deleteObject();
      if (probe)
         probe->deleteObject();
   }

   void link(U32 seed, PacketPipe::Conditions conditions = PacketPipe::Conditions())
   {
      toServer = PacketPipe(seed, conditions);
      toClient = PacketPipe(seed + 7, conditions);
      client = new PipeConnection(toServer);
      server = new PipeConnection(toClient);
      client->registerObject();
      server->registerObject();
      Sim::getClientGroup()->addObject(server);
      client->setIsConnectionToServer();
      client->setGhostTo(true);
      server->setGhostFrom(true);
   }

   /// The server's copy of a file, served on request.
   void serve(const std::string& path, const std::string& bytes)
   {
      servedPath = path;
      servedBytes = bytes;
   }

   void serveWhenAsked()
   {
      const auto& missing = client->getDownloadState().missingFiles;
      if (!served && !servedPath.empty() && !missing.empty() && missing.front() == servedPath)
      {
         game.write(servedPath, servedBytes);
         served = true;
      }
      if (served && !withdrawn && game.saw("Sending file '" + servedPath + "'."))
      {
         std::filesystem::remove(game.path(servedPath));   // the open stream reads on
         ResourceManager::get()->removePath(game.path(servedPath).c_str());
         withdrawn = true;
      }
   }

   void exchange()
   {
      NetObject::flushDirtyMasks();
      server->sendPacketIfDue(true);
      deliver(toClient, *client);
      serveWhenAsked();
      client->sendPacketIfDue(true);
      deliver(toServer, *server);
      serveWhenAsked();
   }

   size_t linesStartingWith(const std::string& prefix) const
   {
      size_t count = 0;
      for (const std::string& line : GameFolder::lines())
         count += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
      return count;
   }

   GameFolder game;
   PacketPipe toServer, toClient;
   PipeConnection* client = nullptr;
   PipeConnection* server = nullptr;
   SimObjectPtr<ResourceProbe> probe;
   std::string servedPath, servedBytes;
   bool served = false, withdrawn = false;
};

TEST_F(FileTransferPipeTest, AFileCrossesALossyLinkIntact)
{
   // 80 chunks: more than are ever in flight, so lost chunks are sent again
   // while later ones wait for acknowledgements.
   const std::string bytes = patterned(80 * 63 - 20);
   for (U32 seed : { 3u, 17u, 40u })
   {
      SCOPED_TRACE(seed);
      link(seed, PacketPipe::Conditions(0.25, 0.1, 0.2));
      serve("dl/level.bin", bytes);
      client->beginFileDownloads({ "dl/level.bin" });
      for (int i = 0; i < 2000 && !client->getDownloadState().missingFiles.empty(); i++)
         exchange();
      EXPECT_TRUE(withdrawn);
      EXPECT_TRUE(client->getDownloadState().missingFiles.empty());
      EXPECT_EQ(client->getDownloadState().filesDownloaded, 1u);
      EXPECT_EQ(game.read("dl/level.bin"), bytes);
      EXPECT_TRUE(client->mErrors.empty());

      client->deleteObject();
      server->deleteObject();
      client = server = nullptr;
      std::filesystem::remove(game.path("dl/level.bin"));
      ResourceManager::get()->removePath(game.path("dl/level.bin").c_str());
      served = withdrawn = false;
      game.clear();
   }
}

TEST_F(FileTransferPipeTest, AGhostAlwaysObjectWaitsForTheFileItNeeds)
{
   for (bool lossy : { false, true })
   {
      SCOPED_TRACE(lossy ? "lossy" : "clean");
      probe = new ResourceProbe;
      probe->mPath = "data/tiles.dat";
      probe->registerObject();
      serve("data/tiles.dat", patterned(300));
      link(lossy ? 9 : 1, lossy ? PacketPipe::Conditions(0.2, 0.1, 0.2) : PacketPipe::Conditions());
      server->activateGhosting();
      for (int i = 0; i < 500 && !server->isGhosting(); i++)
         exchange();

      ASSERT_TRUE(server->isGhosting());
      EXPECT_TRUE(client->mErrors.empty());
      EXPECT_EQ(linesStartingWith("Sending request for file data/tiles.dat"), 1u);
      EXPECT_EQ(client->getDownloadState().filesDownloaded, 1u);
      EXPECT_EQ(game.read("data/tiles.dat"), patterned(300));
      auto* ghost = dynamic_cast<ResourceProbe*>(client->resolveGhost(server->getGhostIndex(probe)));
      ASSERT_NE(ghost, nullptr);
      EXPECT_EQ(ghost->mPath, "data/tiles.dat");
      EXPECT_EQ(client->getGhostsActive(), 1);

      client->deleteObject();
      server->deleteObject();
      probe->deleteObject();
      client = server = nullptr;
      std::filesystem::remove(game.path("data/tiles.dat"));
      ResourceManager::get()->removePath(game.path("data/tiles.dat").c_str());
      served = withdrawn = false;
      game.clear();
   }
}

TEST_F(FileTransferPipeTest, AGhostAlwaysObjectWhoseFileNoOneHasEndsTheConnection)
{
   probe = new ResourceProbe;
   probe->mPath = "data/nowhere.dat";
   probe->registerObject();
   link(1);
   server->activateGhosting();
   for (int i = 0; i < 30 && client->mErrors.empty(); i++)
      exchange();

   // One round: the server has no such file, the retry fetched nothing, and
   // the error that started the round ends the connection.
   EXPECT_EQ(client->mErrors, std::vector<std::string>{ "Invalid packet." });
   EXPECT_TRUE(game.saw("No such file 'data/nowhere.dat'."));
   EXPECT_EQ(linesStartingWith("Sending request for file"), 1u);
   EXPECT_EQ(client->getGhostsActive(), 0);
   EXPECT_FALSE(server->isGhosting());
}
