// wzAStar.cpp -- the A* search's open list, node store and path.
#include "ext/wzAStar.h"

#include "console/console.h"

#include <algorithm>
#include <new>

namespace Ferrowyn
{
   void wzAStar::begin(S32 placeCount)
   {
      // calloc leaves a large table to pages zeroed as they are first
      // touched, so a short search on a large grid costs little.
      mPlaces.reset(static_cast<Place*>(std::calloc(size_t(std::max(placeCount, 1)), sizeof(Place))));
      if (!mPlaces)
         throw std::bad_alloc();
      mNodes.clear();
      mOpen.clear();
      mBuckets.clear();
      mFreeBuckets.clear();
      mLastBucket = -1;
   }

   S32 wzAStar::makeNode(S32 place, S32 parent, F32 g, F32 f)
   {
      const S32 node = S32(mNodes.size());
      mNodes.push_back({place, parent, g, f});
      // Most nodes of a search share a few values of f: the last bucket
      // used saves the look-up.
      if (mLastBucket < 0 || !(mBuckets[size_t(mLastBucket)].f == f))
         mLastBucket = bucketOf(f);
      mBuckets[size_t(mLastBucket)].nodes.push_back(node);
      return node;
   }

   S32 wzAStar::bucketOf(F32 f)
   {
      auto [slot, fresh] = mOpen.try_emplace(f, 0);
      if (fresh)
      {
         if (mFreeBuckets.empty())
         {
            slot->second = S32(mBuckets.size());
            mBuckets.emplace_back();
         }
         else
         {
            slot->second = mFreeBuckets.back();
            mFreeBuckets.pop_back();
         }
         mBuckets[size_t(slot->second)].f = f;
      }
      return slot->second;
   }

   S32 wzAStar::takeOpen()
   {
      if (mOpen.empty())
         return -1;
      const auto first = mOpen.begin();
      Bucket& bucket = mBuckets[size_t(first->second)];
      const S32 node = bucket.nodes[bucket.head++];
      if (bucket.head == bucket.nodes.size())
      {
         bucket.nodes.clear();
         bucket.head = 0;
         mFreeBuckets.push_back(first->second);
         if (mLastBucket == first->second)
            mLastBucket = -1;
         mOpen.erase(first);
      }
      return node;
   }

   std::vector<S32> wzAStar::pathTo(S32 found) const
   {
      std::vector<S32> path;
      for (S32 node = found; node >= 0; node = mNodes[size_t(node)].parent)
      {
         if (path.size() >= mNodes.size())
         {
            Con::warnf("wzAStar - the path loops; no path is given.");
            return {};
         }
         path.push_back(mNodes[size_t(node)].place);
      }
      std::reverse(path.begin(), path.end());
      return path;
   }
}
