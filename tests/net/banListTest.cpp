// banListTest.cpp -- bans: adding, expiry on the way, removal and an export that re-creates the list when executed.
#include "support/gameFolder.h"

#include "net/banList.h"
#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   std::string dump(const BanList& list)
   {
      std::string out;
      for (const BanList::BanInfo& ban : list.getList())
         out += std::to_string(ban.uniqueId) + " " + ban.transportAddress + " " + std::to_string(ban.bannedUntil) + ";";
      return out;
   }
}

TEST(BanList, AddsUpdatesAndExpiresBans)
{
   BanList list;
   const S32 now = S32(Platform::calendarSeconds());
   list.addBan(7, "IP:10.0.0.5:28000", -1);
   list.addBanAbsolute(8, "somewhere", now + 100);
   list.addBanAbsolute(9, "past", now - 10);          // already over: nothing
   list.addBanAbsolute(8, "elsewhere", now + 200);    // only the end time changes
   list.addBanAbsolute(10, "ip:10.0.0.6:1", now + 1);
   EXPECT_EQ(dump(list), "7 IP:10.0.0.5:* 0;8 somewhere " + std::to_string(now + 200) + ";10 ip:10.0.0.6:* " +
                            std::to_string(now + 1) + ";");
   EXPECT_TRUE(list.isBanned(7));
   EXPECT_FALSE(list.isBanned(9));
   list.removeBan(42);   // not banned: no change
   list.removeBan(8);
   EXPECT_FALSE(list.isBanned(8));

   // A ban that has run out is dropped by the next look-up.
   list.addBanAbsolute(11, "soon", now + 1);
   while (S32(Platform::calendarSeconds()) <= now + 1)
      Platform::sleepMilliseconds(50);
   EXPECT_FALSE(list.isBanned(11));
   EXPECT_EQ(dump(list), "7 IP:10.0.0.5:* 0;");
}

TEST(BanList, ExecutingTheExportRecreatesTheListWithAddressesEscaped)
{
   GameFolder folder;
   BanList& list = BanList::global();
   const S32 later = S32(Platform::calendarSeconds()) + 3600;
   Con::evaluate(("BanList::add(7, \"IP:1.2.3.4:5\", -1);"
                  "BanList::addAbsolute(8, \"evil\\\"); quit(); (\\\"\", " + std::to_string(later) + ");"
                  "BanList::export(\"bans.cs\");").c_str(), false, "test.cs");
   const std::string before = dump(list);
   const std::string text = folder.read("bans.cs");
   const std::string first = "BanList::addAbsolute(7, \"IP:1.2.3.4:*\", 0);\r\n";
   EXPECT_EQ(text.substr(0, first.size()), first);
   for (S32 id : { 7, 8 })
      list.removeBan(id);
   ASSERT_EQ(dump(list), "");
   Con::evaluate(text.c_str(), false, "bans.cs");
   EXPECT_EQ(dump(list), before);
   EXPECT_EQ(list.getList().size(), 2u);
   for (S32 id : { 7, 8 })
      list.removeBan(id);
}
