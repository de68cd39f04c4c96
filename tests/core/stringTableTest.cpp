// stringTableTest.cpp -- interning, case rules, growth and hashing of the string table.
#include "core/stringTable.h"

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

TEST(StringTable, GrowsAt59thTextAndKeepsEveryPointer)
{
   StringTable::Table table;
   EXPECT_EQ(table.getBucketCount(), 29u);
   const char* first = table.insert("Name");
   table.insert("NAME", true);   // shares a chain with "Name", added later

   std::vector<const char*> pointers;
   std::vector<std::string> texts;
   U32 expectedSize = 29;
   for (U32 i = 2; i < 2000; i++)
   {
      texts.push_back("entry" + std::to_string(i));
      pointers.push_back(table.insert(texts.back().c_str()));
      if (i + 1 > 2 * expectedSize)
         expectedSize = 4 * expectedSize - 1;
      ASSERT_EQ(table.getBucketCount(), expectedSize) << "after text " << i + 1;
      if (i + 1 == 58)
      {
         EXPECT_EQ(table.getBucketCount(), 29u);
      }
      if (i + 1 == 59)
      {
         EXPECT_EQ(table.getBucketCount(), 115u);
      }
   }
   EXPECT_EQ(table.getBucketCount(), 1835u);
   for (size_t i = 0; i < texts.size(); i++)
   {
      ASSERT_EQ(table.lookup(texts[i].c_str()), pointers[i]);
      ASSERT_EQ(table.insert(texts[i].c_str()), pointers[i]);
   }
   // Rehashing kept the first spelling first.
   EXPECT_EQ(table.lookup("nAmE"), first);
   EXPECT_EQ(table.insert("name"), first);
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
   EXPECT_GE(StringTable::getBucketCount(), 29u);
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
