// simDictionaryTest.cpp -- the id dictionary at sizes where its table grows: look-ups, removal, and its bucket order.
#include "console/objects/simDictionary.h"
#include "simTestFixture.h"

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
   /// The order findFromBucket must walk: bucket id & 4095 ascending, each newest insert first.
   std::vector<SimObject*> expectedWalk(const std::vector<SimObject*>& insertOrder)
   {
      std::map<U32, std::vector<SimObject*>> buckets;
      for (SimObject* object : insertOrder)
         {
         std::vector<SimObject*>& bucket = buckets[object->getId() & ObjectIdDictionary::TableMask];
         bucket.insert(bucket.begin(), object);
      }
      std::vector<SimObject*> walk;
      for (auto& bucket : buckets)
         walk.insert(walk.end(), bucket.second.begin(), bucket.second.end());
      return walk;
   }

   /// Empties the dictionary the way shutdown does, returning the order.
   std::vector<SimObject*> drain(ObjectIdDictionary& dictionary)
   {
      std::vector<SimObject*> walk;
      U32 bucket = 0;
      while (SimObject* object = dictionary.findFromBucket(bucket))
      {
         EXPECT_EQ(dictionary.findInBucket(bucket), object);
         walk.push_back(object);
         dictionary.remove(object);
      }
      EXPECT_EQ(bucket, U32(ObjectIdDictionary::TableSize));
      return walk;
   }
}

TEST_F(SimTest, IdDictionaryGrowsAndKeepsBucketOrder)
{
   // Ids crowd a few buckets (many share id & 4095) and spread over others.
   std::mt19937 random(7);
   std::vector<std::unique_ptr<SimObject>> objects;
   std::vector<SimObject*> insertOrder;
   ObjectIdDictionary dictionary;
   for (U32 i = 0; i < 30000; ++i)
   {
      objects.emplace_back(new SimObject);
      U32 id = (i % 3 == 0) ? (random() % 64) * 4096 + (random() % 4) : 1 + random() % 2000000;
      objects.back()->setId(id);
   }
   for (auto& object : objects)
   {
      dictionary.insert(object.get());
      insertOrder.push_back(object.get());
   }
   EXPECT_EQ(dictionary.getCount(), 30000u);
   EXPECT_GE(dictionary.getChainCount(), 30000u);

   // Every id finds the newest object holding it.
   std::map<U32, SimObject*> newest;
   for (SimObject* object : insertOrder)
      newest[object->getId()] = object;
   for (auto& entry : newest)
      EXPECT_EQ(dictionary.find(entry.first), entry.second);
   EXPECT_EQ(dictionary.find(4096 * 64 + 9), nullptr);

   // Removing some (and entering a few again, which makes them newest).
   std::vector<SimObject*> kept;
   for (SimObject* object : insertOrder)
   {
      if (random() % 3 == 0)
         dictionary.remove(object);
      else
         kept.push_back(object);
   }
   for (U32 i = 0; i < kept.size(); i += 97)
   {
      dictionary.remove(kept[i]);
      dictionary.insert(kept[i]);
      kept.push_back(kept[i]);
      kept[i] = nullptr;
   }
   std::vector<SimObject*> live;
   for (SimObject* object : kept)
      if (object)
         live.push_back(object);
   EXPECT_EQ(dictionary.getCount(), live.size());
   EXPECT_EQ(drain(dictionary), expectedWalk(live));
   EXPECT_EQ(dictionary.getCount(), 0u);
}

TEST_F(SimTest, IdDictionaryWalksBucketsNewestFirst)
{
   std::vector<std::unique_ptr<SimObject>> objects;
   std::vector<SimObject*> insertOrder;
   ObjectIdDictionary dictionary;
   for (U32 id : {5u, 4101u, 4095u, 5u + 8192u, 1u})
   {
      objects.emplace_back(new SimObject);
      objects.back()->setId(id);
      dictionary.insert(objects.back().get());
      insertOrder.push_back(objects.back().get());
   }
   EXPECT_EQ(dictionary.getChainCount(), U32(ObjectIdDictionary::TableSize));
   U32 bucket = 2;
   EXPECT_EQ(dictionary.findFromBucket(bucket), insertOrder[3]);   // 8197 came after 4101 and 5
   EXPECT_EQ(bucket, 5u);
   EXPECT_EQ(drain(dictionary), expectedWalk(insertOrder));
}
