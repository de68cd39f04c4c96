// wzHashtable.h -- wzHashtable: text keys to text values in separate chaining.
#pragma once

#include "console/objects/simObject.h"

#include <string>
#include <utility>
#include <vector>

namespace Ferrowyn
{
   /// N buckets fixed at creation, each an ordered chain: put appends
   /// without looking for an equal key, lookups scan from the oldest entry.
   /// One made by `new` from script has no buckets and refuses every call.
   class wzHashtable : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(wzHashtable);

      explicit wzHashtable(S32 buckets = 0) : mBuckets(size_t(buckets > 0 ? buckets : 0)) {}

      /// Refuses bucket counts below 1 or above a million with a warning: null.
      static wzHashtable* create(S32 buckets);

      /// The key's hash (seeded 0xAAAAAAAA, bytes taken as signed).
      static U32 hashOf(const char* key);
      /// hashOf(key) mod N; N must be above 0.
      U32 bucketOf(const char* key) const { return hashOf(key) % U32(mBuckets.size()); }

      void put(const char* key, const char* value);
      /// The value of the oldest entry with that key, "" when none.
      const char* get(const char* key) const;
      bool contains(const char* key) const;
      /// Removes every entry with that key.
      void remove(const char* key);
      S32 getBucketCount() const { return S32(mBuckets.size()); }

   private:
      typedef std::vector<std::pair<std::string, std::string>> Chain;
      /// The key's bucket, -1 with a warning when there are no buckets.
      S32 bucketIndex(const char* key, const char* method) const;

      std::vector<Chain> mBuckets;
   };
}
