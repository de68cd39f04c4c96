// banList.h -- the players a server has banned and until when, exported as a script that re-creates the list.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

/// Entries are kept in insertion order.  The engine never consults the
/// list: server scripts ask it (typically from "onConnectRequest").
///
/// Not a script class: the functions "BanList::add" and the like are plain
/// namespace functions, which a class namespace of the same name would turn
/// into methods needing an object.
///
/// Export file: one line per entry,
///    BanList::addAbsolute(<id>, "<address>", <until>);\r\n
/// with the address escaped as a script literal.
class BanList
{
public:
   enum { MaxAddressLength = 127 };

   struct BanInfo
   {
      S32 uniqueId;
      std::string transportAddress;   ///< kept for the export only
      S32 bannedUntil;                ///< seconds since 1970; 0 = for ever
   };

   /// Nothing for a time in the past (other than 0); an id already banned
   /// only gets the new end time.  An "ip:" address bans every port of the
   /// host ("IP:10.0.0.5:28000" becomes "IP:10.0.0.5:*").
   void addBanAbsolute(S32 uniqueId, const char* transportAddress, S32 bannedUntil);
   /// -1 seconds bans for ever, and so does a length whose end lies past the
   /// range of bannedUntil; an end before 1970 adds nothing.
   void addBan(S32 uniqueId, const char* transportAddress, S32 seconds);
   /// Removes the first entry with the id.
   void removeBan(S32 uniqueId);
   /// Drops the entries that ran out on the way.
   bool isBanned(S32 uniqueId);
   /// Writes the export file; nothing (and no message) when it cannot be
   /// opened.
   void exportToFile(const char* name);

   const std::vector<BanInfo>& getList() const { return mList; }

   /// The one list the script functions work on.
   static BanList& global();

private:
   std::vector<BanInfo> mList;
};
