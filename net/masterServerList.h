// masterServerList.h -- the master servers named in the preferences.
#pragma once

#include "platform/netAddress.h"
#include "platform/types.h"

#include <vector>

struct MasterServerEntry
{
   NetAddress address;
   U32 region;
};

enum { MaxMasterServers = 10 };

/// Reads $Pref::Master0 .. $Pref::Master9 afresh into list (emptied first).
/// Each non-empty text is "<region>:<address>"; the region reads as a
/// decimal number (1 when none can be read).  Entries with region 0, a bad
/// address or no ':' print "Bad master server address: %s" at error level;
/// no entry at all prints "No master servers found".
void serverQueryMasterServers(std::vector<MasterServerEntry>& list);

/// True when the address's IPv4 bytes are those of a configured master.
bool serverQueryIsMasterServer(const NetAddress& address);
