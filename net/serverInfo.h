// serverInfo.h -- one game server found by a query.
#pragma once

#include "platform/netAddress.h"
#include "platform/types.h"

#include <string>

/// A new entry is all zeros and empty texts but for its address.
struct ServerInfo
{
   /// Status bits beside the server's own (bit 0 dedicated, bit 1 password).
   enum Status : U32
   {
      StatusQueried = 0x10000000,     ///< information requested
      StatusRefreshing = 0x20000000,  ///< being refreshed by querySingleServer
      StatusResponded = 0x40000000,   ///< information received, not filtered out
      StatusTimedOut = 0x80000000,    ///< alone: no answer, wrong version or protocol
   };

   U8 playerCount = 0;
   U8 maxPlayers = 0;
   U8 botCount = 0;
   std::string name;          ///< from the first ping answer or a favourite
   std::string gameType;
   std::string missionName;   ///< cut before ".mis"
   std::string missionType;
   std::string state;         ///< the server's "onServerInfoQuery" result
   std::string info;
   NetAddress address = {};
   U32 version = 0;
   U32 ping = 0;              ///< ms
   U32 cpuSpeed = 0;          ///< MHz
   bool isFavorite = false;
   U32 status = 0;
};
