// serverQueryLanTest.cpp -- a LAN query over real sockets: a broadcast inside a private network namespace finds a server, which is then pinged and asked directly.
#include "console/simTestFixture.h"

#include "core/bitStream.h"
#include "net/netInterface.h"
#include "net/serverQuery.h"
#include "platform/platformTime.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   /// A UDP socket on every address of the host, allowed to broadcast,
   /// answering and digesting query packets as the program does.
   class UdpQueryInterface : public NetInterface
   {
   public:
      // Port 0 lets the kernel choose a free port, which suits the asking side. A constructor
      // cannot return a failure, so the result of bind is kept for bound().
      explicit UdpQueryInterface(U16 port)
      {
         mSocket = socket(AF_INET, SOCK_DGRAM, 0);
         const int on = 1;
         // Without this option the kernel refuses to send to a broadcast address.
         setsockopt(mSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
         sockaddr_in local = {};
         local.sin_family = AF_INET;
         // Listening on every address matters here: a socket bound to one host address would not
         // be handed the broadcast.
         local.sin_addr.s_addr = htonl(INADDR_ANY);
         local.sin_port = htons(port);
         mBound = bind(mSocket, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0;
      }
      ~UdpQueryInterface() override { close(mSocket); }
      bool bound() const { return mBound; }

      void sendDatagram(const NetAddress& to, const U8* data, U32 size) override
      {
         sockaddr_in target = {};
         target.sin_family = AF_INET;
         // netNum already holds the address bytes in network order, so they are copied as they
         // are; the port is kept in host order and has to be swapped.
         std::memcpy(&target.sin_addr.s_addr, to.netNum, 4);
         target.sin_port = htons(to.port);
         sendto(mSocket, data, size, 0, reinterpret_cast<sockaddr*>(&target), sizeof(target));
      }
      void handleQueryPacket(const NetAddress& from, U8 type, BitStream& stream) override
      {
         serverQueryHandlePacket(*this, from, type, stream);
      }
      // Takes every datagram that is waiting and returns without blocking once there is none. Each
      // goes through receiveDatagram, which brings query packets back to handleQueryPacket, and
      // any answer leaves through sendDatagram during the same call.
      void poll()
      {
         U8 buffer[1500];
         while (true)
         {
            sockaddr_in from = {};
            // recvfrom overwrites the length with the size it used, so it is set afresh for each
            // datagram.
            socklen_t length = sizeof(from);
            const ssize_t got =
               recvfrom(mSocket, buffer, sizeof(buffer), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
            if (got <= 0)
               return;
            NetAddress address = {};
            address.type = NetAddress::IPAddress;
            std::memcpy(address.netNum, &from.sin_addr.s_addr, 4);
            address.port = ntohs(from.sin_port);
            receiveDatagram(address, buffer, U32(got));
         }
      }

   private:
      int mSocket;
      bool mBound = false;
   };

   // Exit codes by which the child tells the parent how it ended. The two setup codes stay clear
   // of the 0 and 1 that a gtest run returns, so a machine that cannot build the network is
   // skipped and not counted as failed.
   enum ChildResult
   {
      Passed = 0,
      Failed = 1,
      NoNamespace = 77,
      NoNetworkTool = 78,
   };

   // Hands over the whole text in a single write, as the kernel accepts an id map only once. The
   // file must exist already, and a short write counts as failure.
   bool writeFile(const char* path, const char* text)
   {
      const int fd = open(path, O_WRONLY);
      if (fd < 0)
         return false;
      const bool ok = write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
      close(fd);
      return ok;
   }

   /// A network namespace of our own (as an unprivileged user through a user
   /// namespace, else directly), with two addresses joined by a veth pair and
   /// a default route, so a limited broadcast leaves and comes back.
   ChildResult enterPrivateNetwork()
   {
      // The ids are read before unshare: inside a new user namespace without a map they would read
      // as the overflow id.
      const uid_t uid = getuid();
      const gid_t gid = getgid();
      if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0)
      {
         char map[64];
         // An unprivileged process may write gid_map only after setgroups has been denied, so this
         // comes first.
         writeFile("/proc/self/setgroups", "deny");
         // Maps one id: with uid 1000 the text is "0 1000 1", which makes the user root inside the
         // namespace and so allowed to set up its links.
         std::snprintf(map, sizeof(map), "0 %u 1", unsigned(uid));
         writeFile("/proc/self/uid_map", map);
         std::snprintf(map, sizeof(map), "0 %u 1", unsigned(gid));
         writeFile("/proc/self/gid_map", map);
      }
      else if (unshare(CLONE_NEWNET) != 0)
         return NoNamespace;
      // The commands are chained with &&, so the first that fails ends the setup and gives a
      // nonzero result.
      const int rc = std::system("ip link set lo up && ip link add qv0 type veth peer name qv1 &&"
                                 " ip addr add 10.77.0.1/24 dev qv0 && ip addr add 10.77.0.2/24 dev qv1 &&"
                                 " ip link set qv0 up && ip link set qv1 up && ip route add default dev qv0");
      return rc == 0 ? Passed : NoNetworkTool;
   }
}

/// The test forks; the child takes a private network and runs this same
/// test binary again inside it (a fresh process, whose console's main thread
/// is its own), marked by InsideVariable; that run does the query.
class ServerQueryLanTest : public SimTest
{
protected:
   // Set only in the environment of the second run, where it chooses the query over another fork.
   static constexpr const char* InsideVariable = "OMBRASTEL_LAN_QUERY_INSIDE";

   // Plays both sides in one process: the query engine sends through `client`, while `server`
   // answers from the script variables set below. It needs the private network, since the
   // broadcast goes out on the default route.
   void runQuery()
   {
      UdpQueryInterface server(28123), client(0);
      ASSERT_TRUE(server.bound() && client.bound());
      ServerQuery& query = ServerQuery::get();
      query.reset();
      query.setInterface(&client);
      Platform::advanceGameClock(10000);
      eval("$Server::ServerType = \"MultiPlayer\"; $Pref::Server::Name = \"Lan Host\"; $Server::GameType = \"Race\";"
           "$Server::MissionName = \"canyon.mis\"; $Server::PlayerCount = 2;"
           "function onServerInfoQuery() { return \"Warming up\"; }"
           "function onServerQueryStatus(%s, %m, %p) { if (%s $= \"done\") $done = %m; }"
           "$done = \"\"; $pref::Client::ServerFavoriteCount = 0;"
           "queryLanServers(28123, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
      // Allows 100 rounds, about half a second of real time for the kernel to deliver and ten
      // seconds of simulated time for the engine's timers. The server is polled first, so its
      // answer can be read by the client in the same round.
      for (int round = 0; round < 100 && !*Con::getVariable("$done"); round++)
      {
         usleep(5000);
         server.poll();
         client.poll();
         Platform::advanceGameClock(100);
         Sim::advanceTime(100);
      }
      EXPECT_STREQ(Con::getVariable("$done"), "One server found.");
      const ServerInfo* found = query.getServer(0);
      ASSERT_TRUE(found);
      EXPECT_EQ(found->name, "Lan Host");
      EXPECT_EQ(found->missionName, "canyon");
      EXPECT_EQ(found->state, "Warming up");
      EXPECT_EQ(found->playerCount, 2);
      EXPECT_EQ(found->address.port, 28123);
      EXPECT_TRUE(found->status & ServerInfo::StatusResponded);
      query.reset();
      // The engine holds a pointer to the local `client`, so it is taken away before that object
      // ends.
      query.setInterface(nullptr);
   }
};

TEST_F(ServerQueryLanTest, BroadcastFindsTheServerWhichIsThenAskedDirectly)
{
   // This check comes before the fork; without it each run would start another one.
   if (std::getenv(InsideVariable))
      return runQuery();

   // readlink writes no terminator, so the buffer is zeroed and one byte is held back.
   char self[4096] = {};
   ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
   // Limits the second run to this one test, under whatever suite and name it has now.
   const std::string filter =
      std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
      "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
   // Puts out what this process has buffered, so it appears ahead of what the child prints to the
   // same output.
   std::fflush(nullptr);
   // Only the child enters the new namespaces; this process keeps its own network and user ids for
   // the tests that follow.
   const pid_t child = fork();
   ASSERT_GE(child, 0);
   if (child == 0)
   {
      const ChildResult network = enterPrivateNetwork();
      // The child leaves with _exit, as returning would carry on the parent's test run in a second
      // process.
      if (network != Passed)
         _exit(network);
      setenv(InsideVariable, "1", 1);
      execl(self, self, filter.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails, since a successful call does not return.
      _exit(Failed);
   }
   int status = 0;
   ASSERT_EQ(waitpid(child, &status, 0), child);
   // A child killed by a signal has no exit code, so this must hold before WEXITSTATUS is read.
   ASSERT_TRUE(WIFEXITED(status)) << "the query's process died";
   if (WEXITSTATUS(status) == NoNamespace)
      GTEST_SKIP() << "network namespaces are not permitted here: unshare(CLONE_NEWUSER | CLONE_NEWNET) refused";
   if (WEXITSTATUS(status) == NoNetworkTool)
      GTEST_SKIP() << "could not set up the private network with the `ip` tool (iproute2)";
   EXPECT_EQ(WEXITSTATUS(status), 0) << "the LAN query failed inside the namespace: see its output above";
}
