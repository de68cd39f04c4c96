// masterServerList.cpp -- reading the master servers from the preferences.
#include "net/masterServerList.h"

#include "console/consoleOutput.h"
#include "console/consoleVariables.h"

#include <cstdio>
#include <cstring>

// Builds the list of master servers from the preferences and tests whether an address belongs to
// one of them. Nothing is cached: the test rebuilds the list on each call, so a changed preference
// counts at once, and bad entries are reported again each time.
void serverQueryMasterServers(std::vector<MasterServerEntry>& list)
{
   list.clear();
   for (U32 i = 0; i < MaxMasterServers; i++)
   {
      char name[32];
      std::snprintf(name, sizeof(name), "Pref::Master%u", i);
      const char* text = Con::getVariable(name);
      if (!text || !*text)
         continue;
      const char* colon = std::strchr(text, ':');
      MasterServerEntry entry = {};
      bool valid = false;
      if (colon)
      {
         // The number ends at the first ':', so the address may hold further colons. ":<address>"
         // has no number and gets region 1.
         S32 region = 1;
         if (std::sscanf(text, "%d", &region) != 1)
            region = 1;
         entry.region = U32(region);
         valid = region != 0 && netStringToAddress(colon + 1, &entry.address);
      }
      if (valid)
         list.push_back(entry);
      else
         Con::errorf("Bad master server address: %s", text);
   }
   if (list.empty())
      Con::errorf("No master servers found");
}

bool serverQueryIsMasterServer(const NetAddress& address)
{
   std::vector<MasterServerEntry> masters;
   serverQueryMasterServers(masters);
   // Ports are not compared; another port on a master's host matches too.
   for (const MasterServerEntry& entry : masters)
      if (std::memcmp(entry.address.netNum, address.netNum, 4) == 0)
         return true;
   return false;
}
