// serverQuery_script.cpp -- the server query script functions.
#include "net/serverQuery.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

namespace
{
   /// The number criteria, from argv[first] on: min players, max players,
   /// max bots, region mask, max ping, min CPU, filter flags.  Numbers are
   /// cut to their fields' widths.
   void readCriteria(QueryFilterSettings& filter, const char** argv, S32 first)
   {
      // The caller's argument count must cover argv[first + 6]. The casts keep the low bits, so
      // 300 for minPlayers becomes 44.
      filter.minPlayers = U8(Platform::atoi(argv[first]));
      filter.maxPlayers = U8(Platform::atoi(argv[first + 1]));
      filter.maxBots = U8(Platform::atoi(argv[first + 2]));
      filter.regionMask = U32(Platform::atoi(argv[first + 3]));
      filter.maxPing = U32(Platform::atoi(argv[first + 4]));
      filter.minCPU = U16(Platform::atoi(argv[first + 5]));
      filter.filterFlags = U8(Platform::atoi(argv[first + 6]));
   }
}

ConsoleFunction(queryMasterServer, void, 11, 11,
                "(flags, gameType, missionType, minPlayers, maxPlayers, maxBots, regionMask, maxPing, minCPU, "
                "filterFlags) Asks the master servers for game servers.")
{
   QueryFilterSettings filter;
   filter.queryFlags = U8(Platform::atoi(argv[1]));
   filter.gameType = argv[2];
   filter.missionType = argv[3];
   // argv[0] is the function's own name and three arguments come before the criteria, so they run
   // from argv[4] to argv[10], the last of the 11 entries.
   readCriteria(filter, argv, 4);
   ServerQuery::get().startMasterQuery(filter);
}

ConsoleFunction(queryLanServers, void, 12, 12,
                "(port, flags, gameType, missionType, minPlayers, maxPlayers, maxBots, regionMask, maxPing, minCPU, "
                "filterFlags) Looks for game servers on the local network.")
{
   QueryFilterSettings filter;
   // The leading port moves the criteria one place on from queryMasterServer's, to argv[5] through
   // argv[11]. A new argument in front of them must change this index and the argument counts
   // together.
   readCriteria(filter, argv, 5);
   ServerQuery::get().startLanQuery(U16(Platform::atoi(argv[1])), filter);
}

ConsoleFunction(querySingleServer, void, 3, 3, "(address, flags) Refreshes one server's information.")
{
   NetAddress address;
   // An address that can't be parsed ends here with a warning, before ServerQuery is touched.
   if (!netStringToAddress(argv[1], &address))
   {
      Con::warnf("querySingleServer() - bad address '%s'.", argv[1]);
      return;
   }
   ServerQuery::get().refreshServer(address);
}

ConsoleFunction(cancelServerQuery, void, 1, 1, "() Ends the running query; unanswered servers count as timed out.")
{
   ServerQuery::get().cancel();
}

ConsoleFunction(stopServerQuery, void, 1, 1, "() Stops pinging; information already asked for still arrives.")
{
   ServerQuery::get().stop();
}

ConsoleFunction(getServerCount, S32, 1, 1, "() The number of servers found.")
{
   // The cast only matches the signed type that the console function returns.
   return S32(ServerQuery::get().getServerCount());
}

ConsoleFunction(setServerInfo, bool, 2, 2, "(index) Copies a found server into the ServerInfo:: variables.")
{
   // The index isn't checked here, and the cast turns -1 into 4294967295; the script receives the
   // result that ServerQuery reports.
   return ServerQuery::get().setServerInfo(U32(Platform::atoi(argv[1])));
}

ConsoleFunction(startHeartbeat, void, 1, 1, "() Announces this server to the master servers every two minutes.")
{
   // Like the other functions here, this keeps no state of its own and passes the call to the
   // object from ServerQuery::get().
   ServerQuery::get().startHeartbeat();
}

ConsoleFunction(stopHeartbeat, void, 1, 1, "() Stops the heartbeats.")
{
   ServerQuery::get().stopHeartbeat();
}
