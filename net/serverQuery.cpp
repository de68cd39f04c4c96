// serverQuery.cpp -- the server query engine: list requests, pings, information requests, filters and heartbeats.
#include "net/serverQuery.h"

#include "console/console.h"
#include "console/language/numberText.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simEvent.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/gameConnection.h"
#include "net/netInterface.h"
#include "net/serverQueryPackets.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

#include <cstdio>
#include <cstring>

namespace
{
   const char* gMasterServerAddress = "";

   // Selects which ServerQuery method a posted event runs; HeartbeatStep takes the default branch
   // of process.
   enum StepKind
   {
      MasterQueryStep,
      ListPacketStep,
      PingStep,
      HeartbeatStep,
   };

   /// ProcessMasterQueryEvent, ProcessPacketEvent, ProcessPingEvent and
   /// HeartbeatEvent in one: the step and the session it was posted for.
   class ServerQueryEvent : public SimEvent
   {
   public:
      // repost matters to PingStep alone. For HeartbeatStep the session is a heartbeat session,
      // counted apart from the query sessions, so ending one leaves the other running.
      ServerQueryEvent(S32 kind, U32 session, bool repost) : mKind(kind), mSession(session), mRepost(repost) {}
      // The event does not check the session itself; the called method compares it with the
      // current number and returns when it is stale. Posted events are therefore outdated rather
      // than removed.
      void process(SimObject*) override
      {
         ServerQuery& query = ServerQuery::get();
         switch (mKind)
         {
         case MasterQueryStep: query.sendListRequest(mSession); break;
         case ListPacketStep: query.checkListPackets(mSession); break;
         case PingStep: query.processPings(mSession, mRepost); break;
         default: query.heartbeatTick(mSession); break;
         }
      }

   private:
      S32 mKind;
      U32 mSession;
      bool mRepost;
   };

   // Reports to script through onServerQueryStatus. The states passed in are start, update, ping,
   // query and done, and progress is a fraction written as text.
   void status(const char* state, const char* message, const char* progress)
   {
      Con::executef(4, "onServerQueryStatus", state, message, progress);
   }
}

void serverQueryInit()
{
   Con::addVariable("MasterServerAddress", TypeString, &gMasterServerAddress);
}

ServerQuery& ServerQuery::get()
{
   static ServerQuery sQuery;
   return sQuery;
}

NetInterface& ServerQuery::sender()
{
   return mInterface ? *mInterface : netInterface();
}

void ServerQuery::reset()
{
   NetInterface* keep = mInterface;
   *this = ServerQuery();
   mInterface = keep;
}

void ServerQuery::postStep(S32 kind, U32 session, U32 time, bool repost)
{
   // time is an absolute simulation time, which is why callers add their delay to the current or
   // target time.
   Sim::postEvent(Sim::getRootGroup(), new ServerQueryEvent(kind, session, repost), time);
}

//-----------------------------------------------------------------------------
// Lists

void ServerQuery::clearLists()
{
   // A new session number outdates the ping and list steps still posted for the old lists, so they
   // return without touching the new ones.
   mSession++;
   mListPackets.clear();
   mServers.clear();
   mFinished.clear();
   mPings.clear();
   mQueries.clear();
   mPingsCounted = mQueriesCounted = 0;
   mUnsolicitedPings = 0;
   mAwaitingList = false;
}

ServerInfo* ServerQuery::findServer(const NetAddress& address)
{
   for (ServerInfo& info : mServers)
      if (netCompareAddresses(info.address, address))
         return &info;
   return nullptr;
}

// Returns null for a new address once MaxServers entries exist. The pointer refers into mServers
// and holds until the vector grows or loses an entry.
ServerInfo* ServerQuery::findOrAddServer(const NetAddress& address)
{
   if (ServerInfo* info = findServer(address))
      return info;
   if (mServers.size() >= MaxServers)
      return nullptr;
   mServers.emplace_back();
   mServers.back().address = address;
   return &mServers.back();
}

void ServerQuery::removeServer(const NetAddress& address)
{
   for (size_t i = 0; i < mServers.size(); i++)
      if (netCompareAddresses(mServers[i].address, address))
      {
         mServers.erase(mServers.begin() + S32(i));
         return;
      }
}

bool ServerQuery::isFinished(const NetAddress& address) const
{
   for (const NetAddress& done : mFinished)
      if (netCompareAddresses(done, address))
         return true;
   return false;
}

void ServerQuery::markFinished(const NetAddress& address)
{
   if (!isFinished(address))
      mFinished.push_back(address);
}

S32 ServerQuery::findPing(const NetAddress& address) const
{
   for (size_t i = 0; i < mPings.size(); i++)
      if (netCompareAddresses(mPings[i].address, address))
         return S32(i);
   return -1;
}

S32 ServerQuery::findQuery(const NetAddress& address) const
{
   for (size_t i = 0; i < mQueries.size(); i++)
      if (netCompareAddresses(mQueries[i].address, address))
         return S32(i);
   return -1;
}

bool ServerQuery::waitingForList() const
{
   return mAwaitingList;
}

void ServerQuery::addPing(const NetAddress& address)
{
   // An address is queued once: repeats and addresses already finished in this session are
   // dropped, so overlapping list packets cause no second ping. To ping a finished address again,
   // its mark has to be removed from mFinished first.
   if (isFinished(address) || findPing(address) >= 0 || mPings.size() >= MaxServers)
      return;
   mPings.push_back({ address, mSession, 0, 0, PingTries, false });
   mPingsCounted++;
}

void ServerQuery::addBroadcastPing(const NetAddress& address)
{
   if (isFinished(address))
      return;
   // A broadcast gets a single try and is left out of mPingsCounted, matching reportPingStatus,
   // which does not count it among the pings left.
   mPings.push_back({ address, mSession, 0, 0, 1, true });
}

// A favourite is a script variable holding name, tab and address. It enters the server list before
// it answers, so one that cannot be reached stays listed with a timed-out status. Entries without
// a tab, with an empty name or with an address that does not convert are skipped.
void ServerQuery::addFavorites()
{
   S32 count = Con::getIntVariable("$pref::Client::ServerFavoriteCount", 0);
   if (count < 0)
   {
      Con::setIntVariable("$pref::Client::ServerFavoriteCount", 0);
      return;
   }
   for (S32 i = 0; i < count; i++)
   {
      char name[48];
      std::snprintf(name, sizeof(name), "Pref::Client::ServerFavorite%d", i);
      const char* entry = Con::getVariable(name);
      const char* tab = entry ? std::strchr(entry, '\t') : nullptr;
      if (!tab || tab == entry)
         continue;
      const size_t nameLength = size_t(tab - entry);
      const std::string serverName(entry, nameLength < ServerNameMaxLength ? nameLength : size_t(ServerNameMaxLength));
      char addressText[256];
      std::snprintf(addressText, sizeof(addressText), "%s", tab + 1);
      NetAddress address;
      if (!netStringToAddress(addressText, &address))
         continue;
      ServerInfo* info = findOrAddServer(address);
      if (!info)
         continue;
      info->name = serverName;
      info->isFavorite = true;
      addPing(address);
   }
}

//-----------------------------------------------------------------------------
// Starting and ending

void ServerQuery::startMasterQuery(const QueryFilterSettings& filter)
{
   mActive = true;
   mListReceived = false;
   clearLists();
   status("start", "Querying master server", "0");
   mFilter = filter;
   mFilter.kind = QueryFilterSettings::MasterQuery;
   serverQueryMasterServers(mMasterList);
   mMaster.lastRequestTime = 0;
   mMaster.tries = MasterTries;
   if (pickMaster())
   {
      // Set before the first request so that processPings does not report an empty query as done
      // while the list is still on its way.
      mAwaitingList = true;
      sendListRequest(mSession);
   }
   else
      Con::errorf("No master servers found!");
}

void ServerQuery::startLanQuery(U16 port, const QueryFilterSettings& filter)
{
   mActive = true;
   clearLists();
   // Follows clearLists, which would drop the favourites again, and puts them in the same ping
   // queue as the broadcast.
   addFavorites();
   mFilter = filter;
   mFilter.kind = QueryFilterSettings::LanQuery;
   // On a LAN query the caller's game type, mission type and query flags are overridden; the other
   // filter fields except kind stay as given.
   mFilter.gameType = mFilter.missionType = "Any";
   mFilter.queryFlags = 0;
   char text[64];
   std::snprintf(text, sizeof(text), "IP:BROADCAST:%u", port);
   NetAddress broadcast;
   if (netStringToAddress(text, &broadcast))
      addBroadcastPing(broadcast);
   status("start", "Querying LAN servers", "0");
   processPings(mSession, true);
}

// Pings one server again within the current session, leaving the rest of the list in place. An
// address that is not in the list is pinged too.
void ServerQuery::refreshServer(const NetAddress& address)
{
   mActive = true;
   if (ServerInfo* info = findServer(address))
      info->status = ServerInfo::StatusRefreshing;
   for (size_t i = 0; i < mFinished.size(); i++)
      if (netCompareAddresses(mFinished[i], address))
      {
         // addPing refuses finished addresses, so the mark has to go first.
         mFinished.erase(mFinished.begin() + S32(i));
         break;
      }
   status("start", "Refreshing server...", "0");
   mPingsCounted = mQueriesCounted = 0;
   addPing(address);
   processPings(mSession, true);
}

// Drops the pending work and marks the servers that have not responded as timed out. The session
// number stays, so a ping step already posted still runs, finds both queues empty and reports
// done; list steps stop on mActive.
void ServerQuery::cancel()
{
   if (!mActive)
      return;
   Con::printf("Server query canceled.");
   mListPackets.clear();
   mAwaitingList = false;
   for (std::vector<PendingPing>* list : { &mPings, &mQueries })
   {
      for (const PendingPing& record : *list)
      {
         ServerInfo* info = findServer(record.address);
         if (info && !(info->status & ServerInfo::StatusResponded))
            info->status = ServerInfo::StatusTimedOut;
      }
      list->clear();
   }
   mActive = false;
}

// Ends the query in two stages. While pings are pending it gives them up but keeps mQueries, so
// the information requests already queued can still go out; with no pings left it cancels
// everything.
void ServerQuery::stop()
{
   if (!mActive)
      return;
   mListPackets.clear();
   if (mPings.empty())
   {
      cancel();
      return;
   }
   for (const PendingPing& record : mPings)
      markFinished(record.address);
   mPings.clear();
}

//-----------------------------------------------------------------------------
// Masters and list packets

bool ServerQuery::pickMaster()
{
   mMaster.session = mSession;
   // Zero makes the next sendListRequest send at once instead of waiting for MasterRetryMs.
   mMaster.lastRequestTime = 0;
   mMaster.sequence = 0;
   mMaster.tries = MasterTries;
   if (mMasterList.empty())
      return false;
   const U32 region = U32(Con::getIntVariable("$pref::Net::RegionMask", 0));
   // The clock picks where the search begins. With three masters and time 1000 it starts at 1000 %
   // 3 = 1 and tries 1, 2, 0; the first with exactly the wanted region wins, otherwise entry 1 is
   // used.
   const size_t start = Sim::getCurrentTime() % mMasterList.size();
   char text[NetAddressTextSize];
   for (size_t i = 0; i < mMasterList.size(); i++)
   {
      const MasterServerEntry& entry = mMasterList[(start + i) % mMasterList.size()];
      if (entry.region == region)
      {
         mMaster.entry = entry;
         Con::printf("Found master server %s in same region.", netAddressText(entry.address, text));
         return true;
      }
   }
   mMaster.entry = mMasterList[start];
   Con::printf("No master servers found in this region, trying %s.", netAddressText(mMaster.entry.address, text));
   return true;
}

void ServerQuery::sendListPacketRequest(U8 index, U32 sequence, const NetAddress& to)
{
   // The filter travels only with the request for the whole list. A request for a single packet
   // writes empty texts and zeros in the same fields, so the layout stays the same.
   const bool whole = index == ServerQueryListAll;
   BitStream* stream = BitStream::acquirePacketStream();
   serverQueryWriteHeader(*stream, MasterServerListRequest, mFilter.queryFlags, serverQueryKey(mSession, sequence));
   stream->writeU8(index);
   serverQueryWriteShortString(*stream, whole ? mFilter.gameType.c_str() : "");
   serverQueryWriteShortString(*stream, whole ? mFilter.missionType.c_str() : "");
   stream->writeU8(whole ? mFilter.minPlayers : 0);
   stream->writeU8(whole ? mFilter.maxPlayers : 0);
   stream->writeU32(whole ? mFilter.regionMask : 0);
   const bool sameVersion = whole && (mFilter.filterFlags & QueryFilterSettings::CurrentVersion);
   stream->writeU32(sameVersion ? getAppVersionNumber() : 0);
   stream->writeU8(whole ? mFilter.filterFlags : 0);
   stream->writeU8(whole ? mFilter.maxBots : 0);
   stream->writeU16(whole ? mFilter.minCPU : 0);
   stream->writeU8(0);   // buddies
   serverQuerySend(sender(), to, *stream);
}

void ServerQuery::sendListRequest(U32 session)
{
   // Ends the polling chain: returning without a new post means that no further step follows after
   // a session change, a cancel or the first list answer.
   if (session != mSession || !mActive || mListReceived)
      return;
   const U32 now = Platform::getGameClock();
   if (mMaster.lastRequestTime == 0 || mMaster.lastRequestTime + MasterRetryMs < now)
   {
      char text[NetAddressTextSize];
      // Tries are counted down at each send, so this branch runs one retry interval after the last
      // one. The silent master leaves the list before pickMaster runs, which keeps it from being
      // chosen again and ends the search once the list is empty.
      if (mMaster.tries == 0)
      {
         Con::printf("Server list request to %s timed out.", netAddressText(mMaster.entry.address, text));
         for (size_t i = 0; i < mMasterList.size(); i++)
            if (netCompareAddresses(mMasterList[i].address, mMaster.entry.address))
            {
               mMasterList.erase(mMasterList.begin() + S32(i));
               break;
            }
         if (!pickMaster())
         {
            mAwaitingList = false;
            Con::errorf("There are no more master servers to try!");
            status("done", "No master servers found.", "0");
            return;
         }
         status("update", "Switching master servers...", "0");
      }
      mMaster.tries--;
      // Zero is reserved for never sent, so a clock reading of 0 is stored as 1.
      mMaster.lastRequestTime = now ? now : 1;
      mMaster.sequence = ++mSequence;
      sendListPacketRequest(ServerQueryListAll, mMaster.sequence, mMaster.entry.address);
      Con::printf("Requesting the server list from master server %s (%u tries left)...",
                  netAddressText(mMaster.entry.address, text), mMaster.tries);
      if (mMaster.tries < 2)
         status("update", "Retrying the master server...", "0");
   }
   // Posted again for the next step; the clock test above decides whether that call sends
   // anything.
   postStep(MasterQueryStep, session, Sim::getTargetTime() + 1);
}

void ServerQuery::handleListResponse(U32 key, BitStream& stream)
{
   U8 index = 0;
   stream.readU8(&index);
   U32 sequence = mMaster.sequence;
   S32 pending = -1;
   for (size_t i = 0; i < mListPackets.size(); i++)
      if (mListPackets[i].index == index)
         pending = S32(i);
   // After the first answer a missing packet may have been requested again under its own sequence,
   // so the key is checked against that record's number instead of the master request's.
   if (mListReceived && pending >= 0)
      sequence = mListPackets[size_t(pending)].sequence;
   if (stream.hasError() || key != serverQueryKey(mSession, sequence))
      return;

   U8 total = 0;
   U16 count = 0;
   stream.readU8(&total);
   stream.readU16(&count);
   if (stream.hasError())
      return;
   Con::printf("Received server list packet %u of %u from the master server (%u servers).", index + 1U, U32(total),
               U32(count));
   // The count may claim more than the packet holds: reading stops there.
   for (U32 i = 0; i < count; i++)
   {
      U8 ip[4] = {};
      U16 port = 0;
      for (U8& part : ip)
         stream.readU8(&part);
      stream.readU16(&port);
      if (stream.hasError())
         break;
      char text[64];
      std::snprintf(text, sizeof(text), "IP:%u.%u.%u.%u:%u", ip[0], ip[1], ip[2], ip[3], port);
      NetAddress address;
      if (netStringToAddress(text, &address))
         addPing(address);
   }

   if (mListReceived)
   {
      // The packet has arrived, so its record goes; the posted list step notices when none are
      // left and starts the pings.
      if (pending >= 0)
         mListPackets.erase(mListPackets.begin() + pending);
      return;
   }
   mListMaster = mMaster.entry.address;
   mListReceived = true;
   mAwaitingList = false;
   const U32 now = Platform::getGameClock();
   // The first packet to arrive, whichever it is, tells how many there are: with total 4 and index
   // 1, packets 0, 2 and 3 become pending. They start with the current time and are requested only
   // if they fail to arrive by themselves.
   for (U32 i = 0; i < total; i++)
      if (i != index)
         mListPackets.push_back({ U8(i), mMaster.sequence, now, ListPacketTries });
   checkListPackets(mSession);
}

void ServerQuery::checkListPackets(U32 session)
{
   if (session != mSession || !mActive)
      return;
   const U32 now = Platform::getGameClock();
   for (size_t i = 0; i < mListPackets.size();)
   {
      PendingListPacket& packet = mListPackets[i];
      if (packet.time + ListPacketRetryMs >= now)
      {
         i++;
         continue;
      }
      // A packet that stays away is given up without ending the query; the servers from the other
      // packets are still pinged.
      if (packet.tries == 0)
      {
         Con::printf("Server list packet #%u timed out.", packet.index + 1U);
         // i stays put after an erase because the next record has moved into its place.
         mListPackets.erase(mListPackets.begin() + S32(i));
         continue;
      }
      Con::printf("Rerequesting server list packet #%u...", packet.index + 1U);
      packet.tries--;
      packet.sequence = ++mSequence;
      packet.time = now;
      sendListPacketRequest(packet.index, packet.sequence, mListMaster);
      i++;
   }
   // Pinging waits until every list packet has arrived or been given up.
   if (mListPackets.empty())
      processPings(session, true);
   else
      postStep(ListPacketStep, session, Sim::getCurrentTime() + ListPacketCheckMs);
}

void ServerQuery::handleGameTypes(BitStream& stream)
{
   Con::printf("Received game type list from the master server.");
   char name[256];
   for (const char* clear : { "onClearGameTypes", "onClearMissionTypes" })
   {
      // Position 7 is the first letter after "onClear": G for game types, M for mission types. The
      // packet holds the two lists in that order, each a count followed by short strings.
      const char* add = clear[7] == 'G' ? "onAddGameType" : "onAddMissionType";
      Con::executef(1, clear);
      U8 count = 0;
      stream.readU8(&count);
      for (U32 i = 0; i < count && !stream.hasError(); i++)
      {
         serverQueryReadShortString(stream, name);
         if (!stream.hasError())
            Con::executef(2, add, name);
      }
   }
}

//-----------------------------------------------------------------------------
// Pings and information requests

void ServerQuery::reportPingStatus()
{
   if (mPings.empty())
   {
      reportQueryStatus();
      return;
   }
   U32 left = 0;
   for (const PendingPing& record : mPings)
      if (!record.broadcast)
         left++;
   char text[64];
   if (left)
      std::snprintf(text, sizeof(text), "Pinging servers: %u left...", left);
   else
      std::snprintf(text, sizeof(text), "Waiting for lan servers...");
   // Pings fill the first half of the progress: with 10 counted and 4 left, 6 / 20 gives 0.3. The
   // signed casts keep the difference from wrapping when more are left than were counted.
   const F64 fraction = mPingsCounted ? F64(S32(mPingsCounted) - S32(left)) / (2.0 * mPingsCounted) : 0.0;
   char progress[32];
   scriptFormatFloat(progress, sizeof(progress), fraction);
   status("ping", text, progress);
}

void ServerQuery::reportQueryStatus()
{
   const U32 left = U32(mQueries.size());
   char text[64];
   std::snprintf(text, sizeof(text), "Querying servers: %u left...", left);
   // Information requests fill the second half: 10 counted and 4 left give 0.3 + 0.5 = 0.8.
   const F64 fraction =
      mQueriesCounted ? F64(S32(mQueriesCounted) - S32(left)) / (2.0 * mQueriesCounted) + 0.5 : 0.5;
   char progress[32];
   scriptFormatFloat(progress, sizeof(progress), fraction);
   status("query", text, progress);
}

void ServerQuery::reportDone()
{
   char text[64];
   const size_t count = mServers.size();
   if (count == 0)
      std::snprintf(text, sizeof(text), "No servers found.");
   else if (count == 1)
      std::snprintf(text, sizeof(text), "One server found.");
   else
      std::snprintf(text, sizeof(text), "%u servers found.", U32(count));
   status("done", text, "1");
}

// Advances both queues by one pass: pings are sent, retried or dropped first, and information
// requests follow once no ping is left. It returns early for a stale session but not for an
// inactive query. With repost set it keeps itself running; without it, the call makes a single
// pass.
void ServerQuery::processPings(U32 session, bool repost)
{
   if (session != mSession)
      return;
   const bool waiting = waitingForList() && mActive;
   const U32 now = Platform::getGameClock();
   char text[NetAddressTextSize];

   // Only the first PingsAtOnce records are active; when one is erased, the next moves into the
   // window and is sent in the same pass.
   for (size_t i = 0; i < mPings.size() && i < PingsAtOnce;)
   {
      PendingPing& record = mPings[i];
      if (record.time != 0 && record.time + PingRetryMs >= now)
      {
         i++;
         continue;
      }
      if (record.tries == 0)
      {
         if (!record.broadcast)
            Con::printf("Ping to server %s timed out.", netAddressText(record.address, text));
         if (ServerInfo* info = findServer(record.address))
            info->status = ServerInfo::StatusTimedOut;
         // record refers into mPings, so its address must be used before the erase.
         markFinished(record.address);
         mPings.erase(mPings.begin() + S32(i));
         if (!waiting)
            reportPingStatus();
         continue;
      }
      record.tries--;
      record.sequence = ++mSequence;
      record.time = now ? now : 1;
      if (record.broadcast)
         Con::printf("LAN server ping: %s...", netAddressText(record.address, text));
      else
         Con::printf("Pinging Server %s (%u)...", netAddressText(record.address, text), record.tries);
      serverQuerySendHeader(sender(), record.session, GamePingRequest, record.address, record.sequence, 0);
      i++;
   }

   if (mPings.empty() && !waiting)
   {
      for (size_t i = 0; i < mQueries.size() && i < QueriesAtOnce;)
      {
         PendingPing& record = mQueries[i];
         if (record.time != 0 && record.time + PingRetryMs >= now)
         {
            i++;
            continue;
         }
         ServerInfo* info = findServer(record.address);
         if (!info)
         {
            mQueries.erase(mQueries.begin() + S32(i));
            continue;
         }
         if (record.tries == 0)
         {
            Con::printf("Query to server %s timed out.", netAddressText(record.address, text));
            info->status = ServerInfo::StatusTimedOut;
            mQueries.erase(mQueries.begin() + S32(i));
            continue;
         }
         record.tries--;
         record.time = now ? now : 1;
         record.sequence = ++mSequence;
         Con::printf("Querying Server %s (%u)...", netAddressText(record.address, text), record.tries);
         serverQuerySendHeader(sender(), record.session, GameInfoRequest, record.address, record.sequence, 0);
         info->status |= ServerInfo::StatusQueried;
         i++;
      }
      // Returns before the repost, so this chain of ping steps ends with the done status.
      if (mQueries.empty())
      {
         reportDone();
         return;
      }
   }
   if (repost)
      postStep(PingStep, session, Sim::getTargetTime() + 1, true);
}

//-----------------------------------------------------------------------------
// Packets, results and heartbeats

void ServerQuery::handlePacket(NetInterface&, const NetAddress& from, U8 type, U8 flags, U32 key, BitStream& stream)
{
   switch (type)
   {
   case MasterServerGameTypesResponse:
      if (netCompareAddresses(from, mMaster.entry.address))
         handleGameTypes(stream);
      break;
   case MasterServerListResponse:
      if (mActive && netCompareAddresses(from, mMaster.entry.address))
         handleListResponse(key, stream);
      break;
   case GamePingResponse: handlePingResponse(from, flags, key, stream); break;
   case GameInfoResponse: handleInfoResponse(from, flags, stream); break;
   default: break;
   }
}

// Copies one entry into the ServerInfo:: script variables. For an index without an entry it
// returns false and leaves the values of the previous call in place.
bool ServerQuery::setServerInfo(U32 index) const
{
   const ServerInfo* info = getServer(index);
   if (!info)
      return false;
   char address[NetAddressTextSize];
   netAddressToString(info->address, address);
   Con::setIntVariable("ServerInfo::Status", S32(info->status));
   Con::setVariable("ServerInfo::Address", address);
   Con::setVariable("ServerInfo::Name", info->name.c_str());
   Con::setVariable("ServerInfo::GameType", info->gameType.c_str());
   Con::setVariable("ServerInfo::MissionName", info->missionName.c_str());
   Con::setVariable("ServerInfo::MissionType", info->missionType.c_str());
   Con::setVariable("ServerInfo::State", info->state.c_str());
   Con::setVariable("ServerInfo::Info", info->info.c_str());
   Con::setIntVariable("ServerInfo::PlayerCount", info->playerCount);
   Con::setIntVariable("ServerInfo::MaxPlayers", info->maxPlayers);
   Con::setIntVariable("ServerInfo::BotCount", info->botCount);
   Con::setIntVariable("ServerInfo::Version", S32(info->version));
   Con::setIntVariable("ServerInfo::Ping", S32(info->ping));
   Con::setIntVariable("ServerInfo::CPUSpeed", S32(info->cpuSpeed));
   Con::setBoolVariable("ServerInfo::Favorite", info->isFavorite);
   // The server's own bits share the status word with the query's bits, whose values start at
   // 0x10000000.
   Con::setBoolVariable("ServerInfo::Dedicated", (info->status & ServerStatusDedicated) != 0);
   Con::setBoolVariable("ServerInfo::Password", (info->status & ServerStatusPassworded) != 0);
   return true;
}

void ServerQuery::startHeartbeat()
{
   // The new number outdates a chain already running, so starting twice leaves one heartbeat
   // chain.
   heartbeatTick(++mHeartbeatSession);
}

void ServerQuery::stopHeartbeat()
{
   // No event is removed; the one still posted finds another number and neither sends nor posts
   // again.
   ++mHeartbeatSession;
}

void ServerQuery::heartbeatTick(U32 heartbeatSession)
{
   if (heartbeatSession != mHeartbeatSession)
      return;
   std::vector<MasterServerEntry> masters;
   // The masters are fetched anew for each beat, so a changed list takes effect without a restart.
   serverQueryMasterServers(masters);
   char text[NetAddressTextSize];
   for (const MasterServerEntry& master : masters)
   {
      Con::printf("Sending heartbeat to master server [%s]", netAddressText(master.address, text));
      serverQuerySendHeader(sender(), mSession, GameHeartbeat, master.address, 0, 0);
   }
   postStep(HeartbeatStep, heartbeatSession, Sim::getCurrentTime() + HeartbeatMs);
}

// Reads the flags and key at the front of the stream, drops the packet if they are cut short, then
// splits by role: the three request types are answered as a server, and other types go to the
// client's query.
void serverQueryHandlePacket(NetInterface& netInterface, const NetAddress& from, U8 type, BitStream& stream)
{
   U8 flags = 0;
   U32 key = 0;
   stream.readU8(&flags);
   stream.readU32(&key);
   if (stream.hasError())
      return;
   switch (type)
   {
   case GameMasterInfoRequest: serverQueryHandleMasterInfoRequest(netInterface, from, flags, key); break;
   case GamePingRequest: serverQueryHandlePingRequest(netInterface, from, flags, key); break;
   case GameInfoRequest: serverQueryHandleInfoRequest(netInterface, from, flags, key); break;
   default: ServerQuery::get().handlePacket(netInterface, from, type, flags, key, stream); break;
   }
}
