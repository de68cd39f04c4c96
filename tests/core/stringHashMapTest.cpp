// stringHashMapTest.cpp -- key handling, shadowing and hash collisions of the string hash map.
#include "core/stringHashMap.h"

#include "core/hashBytes.h"

#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>

TEST(StringHashMap, KeysThatShareAHashStayApart)
{
   // Two different keys with one lookup2 hash: they land in one bucket
   // whatever the bucket count.
   const char* first = "key25631";
   const char* second = "key37281";
   // Everything below depends on this collision. If the hash function changes, the test stops
   // here, and a new pair of keys has to be found.
   ASSERT_EQ(hashBytes(first, 8, 0), hashBytes(second, 8, 0));

   StringHashMap<S32> map(64);
   map.insert(first, 1);
   // A missing key yields the value type's zero, so the values stored in these tests are nonzero
   // to tell the two apart.
   EXPECT_EQ(map.find(second), 0);
   EXPECT_FALSE(map.contains(second));
   // Comparing hashes alone would remove the entry of the first key here. The key text has to
   // match too.
   EXPECT_EQ(map.remove(second), 0);
   map.insert(second, 2);
   EXPECT_EQ(map.find(first), 1);
   EXPECT_EQ(map.find(second), 2);
   EXPECT_EQ(map.remove(first), 1);
   EXPECT_EQ(map.find(first), 0);
   EXPECT_EQ(map.find(second), 2);
}

TEST(StringHashMap, NewestEntryShadowsOlderOnes)
{
   StringHashMap<const char*> map(1);   // one chain holds everything
   map.insert("a", "a1");
   map.insert("b", "b1");
   map.insert("a", "a2");
   EXPECT_STREQ(map.find("a"), "a2");
   // Inserting an existing key adds an entry instead of replacing the old one, so both "a" entries
   // count. Each remove takes off the newest, which uncovers the one before it.
   EXPECT_EQ(map.size(), 3u);
   EXPECT_STREQ(map.remove("a"), "a2");
   EXPECT_STREQ(map.find("a"), "a1");
   EXPECT_STREQ(map.remove("a"), "a1");
   EXPECT_EQ(map.find("a"), nullptr);
   EXPECT_STREQ(map.find("b"), "b1");
   EXPECT_EQ(map.find("A"), nullptr);   // case-sensitive by default
}

TEST(StringHashMap, CaseInsensitiveMapLowerCasesKeys)
{
   // The second argument turns case sensitivity off. Keys are then lower-cased both when stored
   // and when searched, so any spelling meets the same entry.
   StringHashMap<U32> map(64, false);
   EXPECT_STREQ(map.normalizeKey("Data/Main.CS"), "data/main.cs");
   map.insert("Data/Main.CS", 7);
   EXPECT_EQ(map.find("data/main.cs"), 7u);
   EXPECT_EQ(map.find("DATA/MAIN.cs"), 7u);

   std::string longKey(5000, 'K');   // longer than any fixed key buffer
   map.insert(longKey.c_str(), 9);
   EXPECT_EQ(map.find(std::string(5000, 'k').c_str()), 9u);

   std::map<std::string, U32> seen;
   // forEach hands out the keys as stored, so the lower-cased forms are expected here and not the
   // spellings passed to insert.
   map.forEach([&](const char* key, U32 value) { seen[key] = value; });
   ASSERT_EQ(seen.size(), 2u);
   EXPECT_EQ(seen["data/main.cs"], 7u);
   EXPECT_EQ(seen[std::string(5000, 'k')], 9u);
}

TEST(StringHashMap, EmptyAndUninitialisedMaps)
{
   // A map made with no buckets must still answer find and remove, and must have one bucket once
   // something is inserted.
   StringHashMap<S32> map(0);
   EXPECT_EQ(map.find("x"), 0);
   EXPECT_EQ(map.remove("x"), 0);
   map.insert(nullptr, 5);   // null key is the empty text
   EXPECT_EQ(map.find(""), 5);
   EXPECT_EQ(map.getBucketCount(), 1u);
   // Calling init on a map in use discards its entries as well as setting the bucket count.
   map.init(16);
   EXPECT_EQ(map.size(), 0u);
   EXPECT_EQ(map.find(""), 0);
   // Far more keys than the 16 buckets asked for. The value is i + 1 so that key "0" does not
   // store 0, which would look like a missing key.
   for (S32 i = 0; i < 200; i++)
      map.insert(std::to_string(i).c_str(), i + 1);
   for (S32 i = 0; i < 200; i++)
      ASSERT_EQ(map.find(std::to_string(i).c_str()), i + 1);
   map.clear();
   EXPECT_EQ(map.size(), 0u);
   EXPECT_EQ(map.find("5"), 0);
}
