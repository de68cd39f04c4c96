// serverQuery.h -- the server query engine: master-server, LAN and single-server queries, and heartbeats.
#pragma once

#include "net/masterServerList.h"
#include "net/serverInfo.h"
#include "platform/netAddress.h"
#include "platform/types.h"

#include <string>
#include <vector>

class BitStream;
class NetInterface;

/// Binds `$MasterServerAddress` (empty by default), the master server the
/// queries ask.  Game start-up calls it once.
void serverQueryInit();

/// The criteria of a query.
struct QueryFilterSettings
{
   enum Kind { MasterQuery = 0, LanQuery = 2 };
   enum FilterFlags { Dedicated = 0x01, NotPassworded = 0x02, CurrentVersion = 0x80 };

   S32 kind = MasterQuery;
   std::string gameType = "Any";      ///< "any" in any case matches every server
   std::string missionType = "Any";
   U8 queryFlags = 0;
   U8 minPlayers = 0;
   U8 maxPlayers = 255;
   U8 maxBots = 255;
   U32 regionMask = 0xFFFFFFFF;
   U32 maxPing = 0;                   ///< ms; 0 = no limit
   U8 filterFlags = 0;
   U16 minCPU = 0;                    ///< MHz
};

/// One query at a time, driven by Sim events on the root group and by the
/// answers that arrive.  Every query start begins a new session: steps and
/// answers of an older session end by themselves, since the session is the
/// high half of every key.
///
/// A master query asks one master for the list (3 tries, 2 s apart, then the
/// next master), collects the list packets (a missing one is asked for again
/// each second, 4 times), pings the servers (10 at a time, 4 tries 800 ms
/// apart), asks those that answered for their information (2 at a time, 4
/// tries) and filters them.  A LAN query and a single-server refresh start
/// at pinging.  Progress reaches the script through "onServerQueryStatus".
///
/// Bounds against hostile answers: at most MaxUnsolicitedPings servers a
/// query may join by answering a ping they were not sent (the LAN
/// broadcast), and at most MaxServers entries in all.
class ServerQuery
{
public:
   enum
   {
      MasterRetryMs = 2000,
      MasterTries = 3,
      ListPacketRetryMs = 1000,
      ListPacketTries = 4,
      ListPacketCheckMs = 30,
      PingRetryMs = 800,
      PingTries = 4,
      QueryTries = 4,
      PingsAtOnce = 10,
      QueriesAtOnce = 2,
      HeartbeatMs = 120000,
      InfoTextSize = 2048,
      MaxUnsolicitedPings = 256,
      MaxServers = 4096,
   };

   /// The one engine of the program.
   static ServerQuery& get();

   /// The interface requests go out through (null: the program's own).
   void setInterface(NetInterface* netInterface) { mInterface = netInterface; }

   // ---- Script entry points ---------------------------------------------------
   void startMasterQuery(const QueryFilterSettings& filter);
   /// Pings the favourites and the LAN broadcast address on port; only the
   /// number criteria of filter are kept, and no filter applies.
   void startLanQuery(U16 port, const QueryFilterSettings& filter);
   void refreshServer(const NetAddress& address);
   /// Both only while a query is active.
   void cancel();
   void stop();
   void startHeartbeat();
   void stopHeartbeat();

   U32 getServerCount() const { return U32(mServers.size()); }
   const ServerInfo* getServer(U32 index) const { return index < mServers.size() ? &mServers[index] : nullptr; }
   /// Copies server index into the "ServerInfo::" variables; false, with
   /// nothing changed, past the end.
   bool setServerInfo(U32 index) const;
   bool isActive() const { return mActive; }

   /// A query answer (types 4, 8, 16, 20) with its header read; other types
   /// are ignored.
   void handlePacket(NetInterface& netInterface, const NetAddress& from, U8 type, U8 flags, U32 key,
                     BitStream& stream);

   // ---- Timed steps (the Sim events run these) ---------------------------------
   void sendListRequest(U32 session);
   void checkListPackets(U32 session);
   void processPings(U32 session, bool repost);
   void heartbeatTick(U32 heartbeatSession);

   /// Forgets everything (tests).
   void reset();

private:
   struct PendingListPacket
   {
      U8 index;
      U32 sequence;
      U32 time;
      U32 tries;
   };

   struct PendingPing
   {
      NetAddress address;
      U32 session;
      U32 sequence;
      U32 time;   ///< 0 until first sent
      U32 tries;
      bool broadcast;
   };

   struct CurrentMaster
   {
      MasterServerEntry entry;
      U32 session;
      U32 lastRequestTime;   ///< 0 until first asked
      U32 sequence;
      U32 tries;
   };

   NetInterface& sender();
   void clearLists();
   bool pickMaster();
   void sendListPacketRequest(U8 index, U32 sequence, const NetAddress& to);
   void addPing(const NetAddress& address);
   void addBroadcastPing(const NetAddress& address);
   void addFavorites();
   void reportPingStatus();
   void reportQueryStatus();
   void reportDone();
   void postStep(S32 kind, U32 session, U32 time, bool repost = false);

   void handleGameTypes(BitStream& stream);
   void handleListResponse(U32 key, BitStream& stream);
   void handlePingResponse(const NetAddress& from, U8 flags, U32 key, BitStream& stream);
   void handleInfoResponse(const NetAddress& from, U8 flags, BitStream& stream);

   ServerInfo* findServer(const NetAddress& address);
   ServerInfo* findOrAddServer(const NetAddress& address);
   void removeServer(const NetAddress& address);
   bool isFinished(const NetAddress& address) const;
   void markFinished(const NetAddress& address);
   S32 findPing(const NetAddress& address) const;
   S32 findQuery(const NetAddress& address) const;
   bool waitingForList() const;

   NetInterface* mInterface = nullptr;
   bool mActive = false;
   bool mListReceived = false;
   /// A master query is running and its list has not arrived: pings may go
   /// out, but nobody is asked for information and nothing is reported done
   /// until it does.  Only a master query that reached a master sets it, so
   /// a refresh or LAN query never waits for a list that nobody requested.
   bool mAwaitingList = false;
   U32 mSession = 0;
   U32 mSequence = 0;
   U32 mPingsCounted = 0;
   U32 mQueriesCounted = 0;
   U32 mUnsolicitedPings = 0;
   U32 mHeartbeatSession = 0;
   CurrentMaster mMaster = {};
   NetAddress mListMaster = {};
   std::vector<MasterServerEntry> mMasterList;
   std::vector<PendingListPacket> mListPackets;
   std::vector<ServerInfo> mServers;
   std::vector<NetAddress> mFinished;
   std::vector<PendingPing> mPings;
   std::vector<PendingPing> mQueries;
   QueryFilterSettings mFilter;
};

/// The query packet handler of the program's interface: reads the flags and
/// key after the type byte, answers requests (10, 14, 18) through the
/// interface and hands answers (4, 8, 16, 20) to the engine.
void serverQueryHandlePacket(NetInterface& netInterface, const NetAddress& from, U8 type, BitStream& stream);
