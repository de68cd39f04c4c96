// resourceDictionary.cpp -- the hash of resource entries by interned folder and name.
#include "core/resourceDictionary.h"

#include "core/resourceManager.h"

#include <cstdint>

// Keeps resource entries in singly linked chains that run through the entries' own nextEntry
// pointers, so adding or moving one allocates no node. bucketOf picks the chain from the two
// interned addresses, and the lookups walk it and return the first entry that meets their test.
// Chain order therefore decides which of several entries with one key is found: insert puts one in
// front, pushBehind moves it past flagged ones. An entry's path and name must not change while it
// is chained, since remove and pushBehind recompute the bucket from them.
ResourceDictionary::ResourceDictionary()
{
   mBuckets.setSize(InitialBuckets);
}

U32 ResourceDictionary::bucketOf(StringTableEntry folder, StringTableEntry name) const
{
   const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(folder) / 4 + reinterpret_cast<std::uintptr_t>(name) / 4;
   return U32(key % mBuckets.size());
}

void ResourceDictionary::insert(ResourceObject* entry)
{
   ResourceObject*& head = mBuckets[bucketOf(entry->path, entry->name)];
   entry->nextEntry = head;
   head = entry;
   // With 1023 buckets the 1024th entry triggers growth to 2 * 1023 - 1 = 2045. The new entry is
   // already chained, so rehash carries it along.
   if (++mEntryCount > mBuckets.size())
      rehash(2 * mBuckets.size() - 1);
}

void ResourceDictionary::rehash(U32 buckets)
{
   // Moved out first, because bucketOf divides by the size of mBuckets and must already see the
   // new count.
   Vector<ResourceObject*> old(std::move(mBuckets));
   mBuckets.setSize(buckets);
   // Tails of the new chains, so every entry is appended: entries of one key
   // keep their relative order.
   Vector<ResourceObject*> tails;
   tails.setSize(buckets);
   for (ResourceObject* chain : old)
      while (chain)
      {
         ResourceObject* entry = chain;
         chain = chain->nextEntry;
         entry->nextEntry = nullptr;
         const U32 bucket = bucketOf(entry->path, entry->name);
         if (tails[bucket])
            tails[bucket]->nextEntry = entry;
         else
            mBuckets[bucket] = entry;
         tails[bucket] = entry;
      }
}

ResourceObject* ResourceDictionary::find(StringTableEntry folder, StringTableEntry name) const
{
   for (ResourceObject* entry = mBuckets[bucketOf(folder, name)]; entry; entry = entry->nextEntry)
      if (entry->path == folder && entry->name == name)
         return entry;
   return nullptr;
}

ResourceObject* ResourceDictionary::findWithout(StringTableEntry folder, StringTableEntry name, U32 flagsMask) const
{
   for (ResourceObject* entry = mBuckets[bucketOf(folder, name)]; entry; entry = entry->nextEntry)
      if (entry->path == folder && entry->name == name && !(entry->flags & flagsMask))
         return entry;
   return nullptr;
}

ResourceObject* ResourceDictionary::findInArchive(StringTableEntry folder, StringTableEntry name,
                                                  StringTableEntry zipPath, StringTableEntry zipName) const
{
   for (ResourceObject* entry = mBuckets[bucketOf(folder, name)]; entry; entry = entry->nextEntry)
      if (entry->path == folder && entry->name == name && (entry->flags & ResourceObject::VolumeBlock) &&
          entry->zipPath == zipPath && entry->zipName == zipName)
         return entry;
   return nullptr;
}

void ResourceDictionary::remove(ResourceObject* entry)
{
   for (ResourceObject** link = &mBuckets[bucketOf(entry->path, entry->name)]; *link; link = &(*link)->nextEntry)
      if (*link == entry)
      {
         *link = entry->nextEntry;
         entry->nextEntry = nullptr;
         mEntryCount--;
         return;
      }
}

void ResourceDictionary::pushBehind(ResourceObject* entry, U32 flagsMask)
{
   // link is the bucket slot itself and is read again after the unhooking, so the scan below
   // starts at the current head even when entry was the head.
   ResourceObject** link = &mBuckets[bucketOf(entry->path, entry->name)];
   for (ResourceObject** walk = link; *walk; walk = &(*walk)->nextEntry)
      if (*walk == entry)
      {
         *walk = entry->nextEntry;
         break;
      }
   while (*link && ((*link)->flags & flagsMask))
      link = &(*link)->nextEntry;
   entry->nextEntry = *link;
   *link = entry;
}
