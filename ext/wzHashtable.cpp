// wzHashtable.cpp -- wzHashtable.
#include "ext/wzHashtable.h"

#include "console/console.h"

#include <algorithm>

namespace Ferrowyn
{
   // Maps text keys to text values through a fixed set of buckets, each a vector of pairs in the
   // order they were put. The four entry methods first ask bucketIndex for the chain; its -1 for a
   // table without buckets keeps the hash from being divided by zero. They then compare whole
   // keys, since different keys can share a bucket.
   IMPLEMENT_CONOBJECT(wzHashtable);

   namespace
   {
      // 1 << 20 is 1048576 buckets. The constructor makes them all at once, so this also bounds
      // the size of an empty table.
      const S32 kMaxBuckets = 1 << 20;
   }

   wzHashtable* wzHashtable::create(S32 buckets)
   {
      if (buckets < 1 || buckets > kMaxBuckets)
      {
         Con::warnf("wzHashtableCreate - bad bucket count %d (1 to %d).", buckets, kMaxBuckets);
         return nullptr;
      }
      return new wzHashtable(buckets);
   }

   U32 wzHashtable::hashOf(const char* key)
   {
      U32 h = 0xAAAAAAAAu;
      for (size_t i = 0; key[i]; ++i)
      {
         // The byte is sign-extended: 0xE9 becomes 0xFFFFFFE9 and touches the upper bits too.
         // Naming signed char gives the same hash whether or not plain char is signed.
         const U32 c = U32(S32(static_cast<signed char>(key[i])));
         if ((i & 1) == 0)
            h ^= (h << 7) ^ c ^ (h >> 3);
         else
            h ^= ~((h << 11) ^ c ^ (h >> 5));
      }
      return h;
   }

   S32 wzHashtable::bucketIndex(const char* key, const char* method) const
   {
      if (mBuckets.empty())
      {
         Con::warnf("wzHashtable::%s - the table has no buckets (make it with wzHashtableCreate).", method);
         return -1;
      }
      return S32(bucketOf(key));
   }

   void wzHashtable::put(const char* key, const char* value)
   {
      const S32 bucket = bucketIndex(key, "put");
      // Nothing is overwritten: after putting 1 and then 2 under one key, get still gives 1. To
      // change a value, remove the key first.
      if (bucket >= 0)
         mBuckets[size_t(bucket)].emplace_back(key, value);
   }

   // The text returned belongs to the entry, so use or copy it before the table is changed.
   const char* wzHashtable::get(const char* key) const
   {
      const S32 bucket = bucketIndex(key, "get");
      if (bucket >= 0)
         for (const auto& entry : mBuckets[size_t(bucket)])
            if (entry.first == key)
               return entry.second.c_str();
      return "";
   }

   bool wzHashtable::contains(const char* key) const
   {
      const S32 bucket = bucketIndex(key, "contains");
      if (bucket >= 0)
         for (const auto& entry : mBuckets[size_t(bucket)])
            if (entry.first == key)
               return true;
      return false;
   }

   void wzHashtable::remove(const char* key)
   {
      const S32 bucket = bucketIndex(key, "remove");
      if (bucket < 0)
         return;
      Chain& entries = mBuckets[size_t(bucket)];
      // remove_if keeps the remaining entries in order, so the oldest entry of every other key
      // still comes first.
      entries.erase(std::remove_if(entries.begin(), entries.end(),
                                   [key](const auto& entry) { return entry.first == key; }),
                    entries.end());
   }
}
