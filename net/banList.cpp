// banList.cpp -- adding, expiring and exporting bans.
#include "net/banList.h"

#include "console/console.h"
#include "console/language/scriptScanner.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "platform/platform.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

#include <cstdio>
#include <algorithm>
#include <limits>

namespace
{
   bool hasRunOut(S32 bannedUntil)
   {
      return bannedUntil != 0 && bannedUntil < S32(Platform::calendarSeconds());
   }
}

BanList& BanList::global()
{
   static BanList list;
   return list;
}

void BanList::addBanAbsolute(S32 uniqueId, const char* transportAddress, S32 bannedUntil)
{
   if (hasRunOut(bannedUntil))
      return;
   for (BanInfo& ban : mList)
   {
      if (ban.uniqueId == uniqueId)
      {
         ban.bannedUntil = bannedUntil;
         return;
      }
   }
   std::string address(transportAddress ? transportAddress : "");
   address.resize(std::min(address.size(), size_t(MaxAddressLength)));
   if (Platform::strnicmp(address.c_str(), "ip:", 3) == 0)
   {
      const size_t port = address.find(':', 3);
      if (port != std::string::npos)
         address.replace(port + 1, std::string::npos, "*");
   }
   mList.push_back({ uniqueId, address, bannedUntil });
}

void BanList::addBan(S32 uniqueId, const char* transportAddress, S32 seconds)
{
   if (seconds == -1)
   {
      addBanAbsolute(uniqueId, transportAddress, 0);
      return;
   }
   // Summed in 64 bits: an end past the last second an entry can hold (early
   // 2038) would wrap into the past and ban no one.  Such an end never
   // comes, so the ban is for ever.
   const S64 end = S64(Platform::calendarSeconds()) + seconds;
   if (end > S64(std::numeric_limits<S32>::max()))
      addBanAbsolute(uniqueId, transportAddress, 0);
   else if (end > 0)   // 0 itself would read as for ever; earlier ends are long past
      addBanAbsolute(uniqueId, transportAddress, S32(end));
}

void BanList::removeBan(S32 uniqueId)
{
   for (size_t i = 0; i < mList.size(); i++)
   {
      if (mList[i].uniqueId == uniqueId)
      {
         mList.erase(mList.begin() + long(i));
         return;
      }
   }
}

bool BanList::isBanned(S32 uniqueId)
{
   for (size_t i = 0; i < mList.size();)
   {
      if (hasRunOut(mList[i].bannedUntil))
      {
         mList.erase(mList.begin() + long(i));
         continue;
      }
      if (mList[i].uniqueId == uniqueId)
         return true;
      i++;
   }
   return false;
}

void BanList::exportToFile(const char* name)
{
   char expanded[1024], path[1024];
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), name))
      return;
   Platform::absolutePath(expanded, path, sizeof(path));
   FileStream file;
   if (!ResourceManager::openSave(file, path, FileStream::Write))
      return;
   for (const BanInfo& ban : mList)
   {
      // Addresses come from peers: escaped, so the file stays one call per line.
      char escaped[4 * MaxAddressLength + 1];
      Con::expandEscape(escaped, ban.transportAddress.c_str());
      char line[sizeof(escaped) + 64];
      const int length = std::snprintf(line, sizeof(line), "BanList::addAbsolute(%d, \"%s\", %d);\r\n", ban.uniqueId,
                                       escaped, ban.bannedUntil);
      file.write(U32(length), line);
   }
}
