// serverQueryAnswers.cpp -- the query engine's handling of game servers' ping and information answers, with the filters.
#include "net/serverQuery.h"

#include "console/consoleOutput.h"
#include "core/bitStream.h"
#include "net/gameConnection.h"
#include "net/serverQueryPackets.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

#include <cstring>

namespace
{
   /// A ping answer as read; `complete` is false when the packet ended early.
   struct PingAnswer
   {
      char versionText[256];
      U32 protocol = 0, lowestProtocol = 0, version = 0;
      char name[256];
      bool complete = false;

      // The reads follow the packet's field order, so they cannot be rearranged. Errors are
      // checked once, after the last read, which is why a caller must look at complete before
      // using any field.
      PingAnswer(BitStream& stream, U8 flags)
      {
         serverQueryReadText(stream, flags, versionText);
         stream.readU32(&protocol);
         stream.readU32(&lowestProtocol);
         stream.readU32(&version);
         serverQueryReadText(stream, flags, name);
         complete = !stream.hasError();
      }
   };

   // An information answer as read. Like PingAnswer, it is usable only when complete is true;
   // state gets a far larger buffer than the other texts and its own long-string reader.
   struct InfoAnswer
   {
      char gameType[256], missionType[256], missionName[256];
      U8 status = 0, players = 0, maxPlayers = 0, bots = 0;
      U16 cpu = 0;
      char info[256];
      char state[ServerQuery::InfoTextSize];
      bool complete = false;

      InfoAnswer(BitStream& stream, U8 flags)
      {
         serverQueryReadText(stream, flags, gameType);
         serverQueryReadText(stream, flags, missionType);
         serverQueryReadText(stream, flags, missionName);
         stream.readU8(&status);
         stream.readU8(&players);
         stream.readU8(&maxPlayers);
         stream.readU8(&bots);
         stream.readU16(&cpu);
         serverQueryReadText(stream, flags, info);
         serverQueryReadLongString(stream, state, sizeof(state));
         complete = !stream.hasError();
         // Cuts at the first ".mis" and drops whatever follows, so "Canyon.mis" is shown as
         // "Canyon".
         if (char* mis = std::strstr(missionName, ".mis"))
            *mis = 0;
      }
   };

   // An empty type is not "any": as a filter it would match only servers that report an empty
   // type.
   bool isAny(const std::string& type)
   {
      return Platform::stricmp(type.c_str(), "any") == 0;
   }
}

// Takes one server out of the ping stage. It either moves to mQueries, to be asked for
// information, or is dropped as failed or filtered out.
void ServerQuery::handlePingResponse(const NetAddress& from, U8 flags, U32 key, BitStream& stream)
{
   // With no ping outstanding, even a broadcast answer is ignored, so new servers can join only
   // while the ping stage still has entries.
   if (mPings.empty())
      return;
   const S32 found = findPing(from);
   if (found < 0)
   {
      // A LAN server answering the broadcast; anyone can claim to be one,
      // so only so many join a query this way.
      if (!isFinished(from) && mUnsolicitedPings < MaxUnsolicitedPings)
      {
         mUnsolicitedPings++;
         // The contents of this packet are not used. The server gets a ping of its own, and its
         // answer to that one must pass the key check below.
         addPing(from);
      }
      return;
   }
   // A copy, because the entry is erased from mPings below while the record lives on in mQueries.
   PendingPing record = mPings[size_t(found)];
   // An answer to an older session or to a different sequence number is ignored, and the ping
   // stays pending.
   if (key != serverQueryKey(record.session, record.sequence))
      return;
   const PingAnswer answer(stream, flags);
   if (!answer.complete)
      return;

   ServerInfo* known = findServer(from);
   // Filters apply only to a master query, and not to a server being refreshed; one that is not
   // listed yet counts as not refreshing.
   const bool apply =
      mFilter.kind == QueryFilterSettings::MasterQuery && (!known || !(known->status & ServerInfo::StatusRefreshing));
   const bool report = !waitingForList();
   char address[NetAddressTextSize];
   netAddressToString(from, address);

   // failed: the server stays listed as failed; otherwise it is removed.
   const auto drop = [&](const char* format, bool failed) {
      Con::printf(format, address);
      markFinished(from);
      mPings.erase(mPings.begin() + found);
      if (!failed)
         removeServer(from);
      else if (ServerInfo* info = findServer(from))
         info->status = ServerInfo::StatusTimedOut;
      if (report)
         reportPingStatus();
   };

   // This test does not depend on apply, so it also holds for LAN queries and refreshes.
   if (std::strcmp(answer.versionText, "VER1") != 0)
      return drop("Server %s is a different version.", true);
   if (answer.protocol < GameConnection::CurrentProtocolVersion)
      return drop("Protocol for server %s does not meet minimum protocol.", true);
   if (answer.lowestProtocol > GameConnection::MinRequiredProtocolVersion)
      return drop("You do not meet the minimum protocol for server %s.", true);
   // Unsigned subtraction stays right when the clock wraps, and a negative result becomes 0. Sent
   // at 1000 and answered at 1085 gives a ping of 85, which passes a maxPing of 85 but not one of
   // 84.
   const S32 elapsed = S32(Platform::getGameClock() - record.time);
   const U32 ping = elapsed > 0 ? U32(elapsed) : 0;
   if (apply && mFilter.maxPing > 0 && ping > mFilter.maxPing)
      return drop("Server %s filtered out by maximum ping.", false);
   if (apply && (mFilter.filterFlags & QueryFilterSettings::CurrentVersion) && answer.version != getAppVersionNumber())
      return drop("Server %s filtered out by version number.", false);

   // Without an entry the server still moves on to mQueries, but handleInfoResponse then finds
   // nothing to fill in and returns.
   if (ServerInfo* info = findOrAddServer(from))
   {
      info->ping = ping;
      info->version = answer.version;
      if (info->name.empty())
         info->name = answer.name;
   }
   markFinished(from);
   // The record starts afresh for the information stage: time 0 means not yet sent, and the tries
   // are counted anew. The session is kept.
   record.sequence = 0;
   record.time = 0;
   record.tries = QueryTries;
   mQueries.push_back(record);
   mQueriesCounted++;
   mPings.erase(mPings.begin() + found);
   if (report)
      reportPingStatus();
}

void ServerQuery::handleInfoResponse(const NetAddress& from, U8 flags, BitStream& stream)
{
   const S32 found = findQuery(from);
   if (found < 0)
      return;
   // A garbled answer leaves the request standing: it is asked again.
   const InfoAnswer answer(stream, flags);
   if (!answer.complete)
      return;
   // The request is settled before any filter runs, so no early return below can leave it pending.
   mQueries.erase(mQueries.begin() + found);
   reportQueryStatus();
   ServerInfo* info = findServer(from);
   if (!info)
      return;

   // Must be read before the status is overwritten further down, since both the filters and the
   // text updates depend on it.
   const bool refreshing = (info->status & ServerInfo::StatusRefreshing) != 0;
   const bool apply = !refreshing && mFilter.kind == QueryFilterSettings::MasterQuery;
   char address[NetAddressTextSize];
   netAddressToString(from, address);
   const auto filtered = [&](const char* format) {
      Con::printf(format, address);
      // This ends the life of the entry info points to, so each caller returns at once.
      removeServer(from);
   };

   // A stored type that differs only in case is kept as it is.
   if (info->gameType.empty() || Platform::stricmp(info->gameType.c_str(), answer.gameType) != 0)
      info->gameType = answer.gameType;
   if (apply && !isAny(mFilter.gameType) && Platform::stricmp(mFilter.gameType.c_str(), answer.gameType) != 0)
   {
      Con::printf("Server %s filtered out by rules set. (%s:%s)", address, mFilter.gameType.c_str(), answer.gameType);
      removeServer(from);
      return;
   }
   info->missionType = answer.missionType;
   if (apply && !isAny(mFilter.missionType) && Platform::stricmp(mFilter.missionType.c_str(), answer.missionType) != 0)
   {
      Con::printf("Server %s filtered out by mission type. (%s:%s)", address, mFilter.missionType.c_str(),
                  answer.missionType);
      removeServer(from);
      return;
   }
   info->missionName = answer.missionName;

   // Replaces the whole status, including the earlier refreshing mark; StatusResponded is added
   // only once the flag filters have passed.
   info->status = answer.status;
   if (apply && (mFilter.filterFlags & QueryFilterSettings::Dedicated) && !(answer.status & ServerStatusDedicated))
      return filtered("Server %s filtered out by dedicated flag.");
   if (apply && (mFilter.filterFlags & QueryFilterSettings::NotPassworded) && (answer.status & ServerStatusPassworded))
      return filtered("Server %s filtered out by no-password flag.");
   info->status |= ServerInfo::StatusResponded;

   info->playerCount = answer.players;
   // Both bounds are inclusive: with 2 and 8, servers with 2 or 8 players stay and those with 1 or
   // 9 go. The defaults 0 and 255 let every count through.
   if (apply && (answer.players < mFilter.minPlayers || answer.players > mFilter.maxPlayers))
      return filtered("Server %s filtered out by player count.");
   info->maxPlayers = answer.maxPlayers;
   info->botCount = answer.bots;
   if (apply && answer.bots > mFilter.maxBots)
      return filtered("Server %s filtered out by maximum bot count.");
   info->cpuSpeed = answer.cpu;
   if (apply && answer.cpu < mFilter.minCPU)
      return filtered("Server %s filtered out by minimum CPU speed.");

   // Texts already held are replaced only during a refresh; otherwise the first non-empty one
   // stays.
   if (info->info.empty() || (refreshing && info->info != answer.info))
      info->info = answer.info;
   if (info->state.empty() || (refreshing && info->state != answer.state))
      info->state = answer.state;
}
