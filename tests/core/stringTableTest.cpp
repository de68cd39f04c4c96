// stringTableTest.cpp -- interning, case rules, growth and hashing of the string table.
#include "core/stringTable.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(StringTable, HashFoldsCaseAndSquaresBytes)
{
   struct Case
   {
      const char* text;
      U32 hash;
   };
   const Case cases[] = {
      {"", 0},
      {"a", 193},   // 97 * 97 = 0x24C1
      {"A", 193},
      {"ab", 262},
      {"onAdd", 772},
      {"ONADD", 772},
      {"\xC9", 209},   // upper half: no folding, 0xC9 * 0xC9 = 0x9E51
      {"\xE9", 17},
      {"hello world", 25720},
   };
   for (const Case& c : cases)
      EXPECT_EQ(StringTable::hashString(c.text), c.hash) << c.text;
   EXPECT_EQ(StringTable::hashStringN("abcdef", 2), 262u);
   EXPECT_EQ(StringTable::hashStringN("a", 10), 193u);
}

TEST(StringTable, FirstSpellingWinsUnlessCaseSensitive)
{
   StringTable::Table table;
   const char* alpha = table.insert("Alpha");
   EXPECT_STREQ(alpha, "Alpha");
   EXPECT_EQ(table.insert("ALPHA"), alpha);
   EXPECT_EQ(table.insert("alpha"), alpha);
   EXPECT_EQ(table.lookup("aLpHa"), alpha);
   EXPECT_EQ(table.getCount(), 1u);

   const char* upper = table.insert("ALPHA", true);
   EXPECT_NE(upper, alpha);
   EXPECT_STREQ(upper, "ALPHA");
   EXPECT_EQ(table.lookup("ALPHA", true), upper);
   EXPECT_EQ(table.lookup("alpha", true), nullptr);
   EXPECT_EQ(table.lookup("ALPHA"), alpha);

   // Bytes above 0x7F are never folded.
   EXPECT_NE(table.insert("\xC9t\xC9"), table.insert("\xE9t\xE9"));
   EXPECT_EQ(table.lookup("beta"), nullptr);
}

TEST(StringTable, GrowthKeepsEveryPointerAndTheFirstSpellingFirst)
{
   // Every name in two spellings, the case-sensitive one interned second;
   // the table grows many times, and is rebuilt by hand much larger and then
   // as small as it may be.
   StringTable::Table table;
   std::vector<std::string> texts;
   std::vector<const char*> first;
   std::vector<const char*> second;
   for (U32 i = 0; i < 3000; i++)
   {
      texts.push_back("Entry" + std::to_string(i * 7919));
      std::string upper = "ENTRY" + std::to_string(i * 7919);
      first.push_back(table.insert(texts.back().c_str()));
      second.push_back(table.insert(upper.c_str(), true));
      ASSERT_NE(first.back(), second.back());
      ASSERT_EQ(table.insert(upper.c_str()), first.back());
      // At most half full, so that a search meets an empty slot soon.
      ASSERT_LE(2 * table.getCount(), table.getSlotCount()) << "after text " << i;
      if (i == 1000)
         table.resize(1 << 16);
      if (i == 2000)
         table.resize(0);
   }
   EXPECT_EQ(table.getCount(), 6000u);
   for (size_t i = 0; i < texts.size(); i++)
   {
      std::string lower = "entry" + std::to_string(i * 7919);
      std::string upper = "ENTRY" + std::to_string(i * 7919);
      ASSERT_EQ(table.lookup(lower.c_str()), first[i]) << lower;
      ASSERT_EQ(table.insert(upper.c_str()), first[i]) << upper;
      ASSERT_EQ(table.lookup(upper.c_str(), true), second[i]) << upper;
      ASSERT_EQ(table.lookup(texts[i].c_str(), true), first[i]) << texts[i];
      ASSERT_EQ(table.lookup(lower.c_str(), true), nullptr) << lower;
      ASSERT_STREQ(first[i], texts[i].c_str());
   }
}

TEST(StringTable, SpellingsKeepTheirOrderWhenARunWrapsRound)
{
   // Small tables half full: in many of them a run of slots goes past the
   // array's end and on from its start, some with both spellings of a name
   // on either side; growing must still put the first spelling first.
   for (U32 t = 0; t < 200; t++)
   {
      StringTable::Table table;
      std::vector<std::string> names;
      std::vector<const char*> first;
      for (U32 n = 0; n < table.getSlotCount() / 4; n++)
      {
         names.push_back("n" + std::to_string(t) + "_" + std::to_string(n));
         first.push_back(table.insert(names.back().c_str()));
         table.insert(("N" + names.back().substr(1)).c_str(), true);
      }
      table.resize(4 * table.getSlotCount());
      for (size_t n = 0; n < names.size(); n++)
         ASSERT_EQ(table.insert(("N" + names[n].substr(1)).c_str()), first[n]) << names[n];
   }
}

TEST(StringTable, StartsInTheCallersSlotsAndLeavesThemToTheCaller)
{
   // The global table starts in an array of the program's image: the table
   // grows out of it without freeing it (a sanitized build would stop).
   StringTable::Table::Slot slots[64] = {};
   {
      StringTable::Table table(64, slots);
      const char* name = table.insert("Name");
      EXPECT_EQ(std::count_if(slots, slots + 64, [name](const auto& slot) { return slot.text == name; }), 1);
      std::vector<const char*> interned;
      for (int i = 0; i < 100; i++)
         interned.push_back(table.insert(("name" + std::to_string(i)).c_str()));
      EXPECT_GT(table.getSlotCount(), 64u);
      for (int i = 0; i < 100; i++)
         ASSERT_EQ(table.lookup(("NAME" + std::to_string(i)).c_str()), interned[i]);
      EXPECT_EQ(table.lookup("name"), name);
   }
}

TEST(StringTable, PrefixInterningAndLookup)
{
   StringTable::Table table;
   const char* abc = table.insertN("abcdef", 3);
   EXPECT_STREQ(abc, "abc");
   EXPECT_EQ(table.lookupN("abcdef", 3), abc);
   EXPECT_EQ(table.lookupN("ABCDEF", 3), abc);
   EXPECT_EQ(table.lookupN("ABCDEF", 3, true), nullptr);
   EXPECT_EQ(table.lookupN("abcdef", 4), nullptr);
   EXPECT_EQ(table.lookupN("abcdef", 2), nullptr);
   const char* ab = table.insertN("ab", 10);   // the text ends first
   EXPECT_EQ(table.lookup("ab"), ab);
   // A prefix finds the first spelling of its name, and a new one is
   // interned without the rest of the text.
   EXPECT_EQ(table.insertN("ABCxyz", 3), abc);
   const char* upper = table.insertN("ABCxyz", 3, true);
   EXPECT_STREQ(upper, "ABC");
   EXPECT_NE(upper, abc);
   EXPECT_EQ(table.lookup("ABC", true), upper);
   EXPECT_STREQ(table.insertN("$a123$b", 5), "$a123");
   EXPECT_EQ(table.insert("$A123"), table.lookup("$a123"));
   EXPECT_EQ(table.insertLength("$A123$b", 5), table.lookup("$a123"));
   EXPECT_STREQ(table.insertLength("$b77xx", 4), "$b77");
   EXPECT_EQ(table.insertLength("", 0), table.insert(""));

   std::string longText(300, 'x');
   longText[254] = 'y';
   const char* capped = table.insertN(longText.c_str(), 300);
   EXPECT_EQ(std::string(capped), longText.substr(0, 255));
}

TEST(StringTable, PreparedNameFindsWhatLookupFinds)
{
   // Prepared before the name exists, looked up while the table grows past
   // it: absent until interned (in another spelling), then the first one.
   StringTable::Table table;
   StringTable::PreparedName name = StringTable::prepare("$preparedName");
   EXPECT_EQ(table.lookup(name), nullptr);
   for (int i = 0; i < 200; i++)
      table.insert(("filler" + std::to_string(i)).c_str());
   EXPECT_EQ(table.lookup(name), nullptr);
   const char* spelled = table.insert("$PREPAREDname");
   for (int i = 200; i < 400; i++)
      table.insert(("filler" + std::to_string(i)).c_str());
   EXPECT_EQ(table.lookup(name), spelled);
   EXPECT_EQ(table.lookup(name), table.lookup("$preparedName"));
   EXPECT_EQ(table.lookup(StringTable::prepare("$prepared")), nullptr);
}

TEST(StringTable, TextsLongerThanABlockAreKeptWhole)
{
   StringTable::Table table;
   std::string huge(40000, 'q');
   huge.back() = 'z';
   const char* small = table.insert("small");
   const char* interned = table.insert(huge.c_str());
   EXPECT_EQ(std::string(interned), huge);
   EXPECT_EQ(table.lookup(huge.c_str()), interned);
   EXPECT_STREQ(small, "small");
   const char* empty = table.insert("");
   EXPECT_EQ(table.lookup(""), empty);
}

TEST(StringTable, GlobalTableInternsForTheWholeProgram)
{
   ASSERT_TRUE(StringTable::isCreated());
   StringTableEntry name = StringTable::insert("GlobalTableTestName");
   EXPECT_EQ(StringTable::insert("globaltabletestname"), name);
   EXPECT_EQ(StringTable::lookup("GLOBALTABLETESTNAME"), name);
   EXPECT_EQ(StringTable::insertN("GlobalTableTestName!", 19), name);
   EXPECT_EQ(StringTable::lookupN("GlobalTableTestNameXYZ", 19), name);
   EXPECT_STREQ(StringTable::insert(nullptr), "");
   EXPECT_EQ(StringTable::lookup("NeverInternedText"), nullptr);
   EXPECT_GE(StringTable::getSlotCount(), 2 * StringTable::getCount());
}

TEST(StringTable, OneBufferReusedForManyTexts)
{
   // Callers intern from the same buffer again and again, with the same text
   // or a new one, with and without case; each answer is the text's own.
   StringTable::Table table;
   char buffer[64];
   auto from = [&buffer](const char* text) {
      std::snprintf(buffer, sizeof(buffer), "%s", text);
      return buffer;
   };
   const char* alpha = table.insert(from("Alpha"));
   EXPECT_EQ(table.insert(from("Alpha")), alpha);
   const char* upper = table.insert(from("ALPHA"), true);
   EXPECT_STREQ(upper, "ALPHA");
   EXPECT_NE(upper, alpha);
   // The last text interned from the buffer was the case-sensitive "ALPHA":
   // a case-insensitive insert of the same text still finds the first spelling.
   EXPECT_EQ(table.insert(from("ALPHA")), alpha);
   EXPECT_EQ(table.insert(from("ALPHA"), true), upper);
   EXPECT_EQ(table.insert(from("alpha")), alpha);
   const char* beta = table.insert(from("Beta"));
   EXPECT_STREQ(beta, "Beta");
   EXPECT_EQ(table.insert(from("Alpha")), alpha);
   EXPECT_EQ(table.insert(from("Beta")), beta);
   EXPECT_EQ(table.getCount(), 3u);

   // Texts that differ only past the first eight bytes, or only in length.
   const char* texts[] = { "abcdefgh", "abcdefghi", "abcdefgh1", "abcdefgh2", "ABCDEFGH2x", "abcdefgh\xC9", "abcdefgh\xE9" };
   std::vector<const char*> interned;
   for (const char* text : texts)
      interned.push_back(table.insert(from(text)));
   for (size_t i = 0; i < interned.size(); i++)
   {
      EXPECT_STREQ(interned[i], texts[i]);
      for (size_t j = 0; j < i; j++)
         EXPECT_NE(interned[i], interned[j]) << texts[i] << " / " << texts[j];
   }
   EXPECT_EQ(table.lookup("ABCDEFGH1"), interned[2]);
}
