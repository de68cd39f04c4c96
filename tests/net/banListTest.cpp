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

TEST(BanList, LengthsWhoseEndPassesTheRangeBanForEver)
{
   // Lengths of thirty years and more end after the last second an entry can
   // hold; summed in 32 bits they wrapped into the past and banned no one.
   const S32 now = S32(Platform::calendarSeconds());
   struct Case
   {
      S32 seconds;
      bool banned;
      S32 until;   ///< -1: now + seconds
   };
   const Case cases[] = {
      {3600, true, -1},
      {1000000000, true, 0},
      {2147483647, true, 0},
      {-1, true, 0},
      {-10, false, 0},
      {-2147483647 - 1, false, 0},   // ends before 1970: nothing, and never "for ever"
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.seconds);
      BanList list;
      list.addBan(7, "IP:1.2.3.4:5", c.seconds);
      EXPECT_EQ(list.isBanned(7), c.banned);
      if (c.banned)
      {
         ASSERT_EQ(list.getList().size(), 1u);
         const S32 until = list.getList()[0].bannedUntil;
         if (c.until == -1)
            EXPECT_NEAR(double(until), double(now) + c.seconds, 2.0);
         else
            EXPECT_EQ(until, c.until);
      }
      else
         EXPECT_TRUE(list.getList().empty());
   }
}

TEST(BanList, ExecutingTheExportRecreatesTheListWithAddressesEscaped)
{
   GameFolder folder;
   BanList& list = BanList::global();
   const S32 later = S32(Platform::calendarSeconds()) + 3600;
   Con::evaluate(("BanList::add(7, \"IP:1.2.3.4:5\", -1);"
                  "BanList::addAbsolute(8, \"evil\\\"); quit(); (\\\"\", " + std::to_string(later) + ");"
                  "BanList::add(9, \"far\", 1000000000);"
                  "BanList::export(\"bans.cs\");").c_str(), false, "test.cs");
   const std::string before = dump(list);
   const std::string text = folder.read("bans.cs");
   const std::string first = "BanList::addAbsolute(7, \"IP:1.2.3.4:*\", 0);\r\n";
   EXPECT_EQ(text.substr(0, first.size()), first);
   const std::string last = "BanList::addAbsolute(9, \"far\", 0);\r\n";
   EXPECT_EQ(text.substr(text.size() - last.size()), last);
   for (S32 id : { 7, 8, 9 })
      list.removeBan(id);
   ASSERT_EQ(dump(list), "");
   Con::evaluate(text.c_str(), false, "bans.cs");
   EXPECT_EQ(dump(list), before);
   EXPECT_EQ(list.getList().size(), 3u);
   for (S32 id : { 7, 8, 9 })
      list.removeBan(id);
}
