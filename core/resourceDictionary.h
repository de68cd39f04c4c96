// resourceDictionary.h -- the resource manager's hash of entries keyed by interned folder and name.
#pragma once

#include "core/vector.h"
#include "platform/types.h"

class ResourceObject;

/// Chains of ResourceObjects in buckets, keyed by the pair of interned
/// pointers (folder, name), so a lookup never compares text.  Entries of one
/// key may appear several times (a loose file and archive entries of the same
/// path); the first in the chain is the one the tree shows.
///
/// hash = (folder address / 4 + name address / 4) modulo the bucket count.
/// 1023 buckets at creation; when the entry count passes the bucket count,
/// everything is rehashed into 2 x buckets - 1 (1023, 2045, 4089, ...).
/// Rehashing keeps the relative order of the entries of one key.
///
/// The dictionary does not own its entries.
class ResourceDictionary
{
public:
   static constexpr U32 InitialBuckets = 1023;

   ResourceDictionary();
   ~ResourceDictionary() = default;
   ResourceDictionary(const ResourceDictionary&) = delete;
   ResourceDictionary& operator=(const ResourceDictionary&) = delete;

   /// Puts a new entry at the head of its chain.
   void insert(ResourceObject* entry);
   /// The first entry of (folder, name), or null.
   ResourceObject* find(StringTableEntry folder, StringTableEntry name) const;
   /// The first entry of (folder, name) whose flags have none of flagsMask, or null.
   ResourceObject* findWithout(StringTableEntry folder, StringTableEntry name, U32 flagsMask) const;
   /// The first entry of (folder, name) that belongs to the archive (zipPath, zipName), or null.
   ResourceObject* findInArchive(StringTableEntry folder, StringTableEntry name, StringTableEntry zipPath,
                                 StringTableEntry zipName) const;
   /// Takes the entry out of its chain and puts it back right before the
   /// first chain entry whose flags have none of flagsMask (at the end when
   /// none): mask 2 puts a loose file behind the loose files and an archive
   /// entry in front of earlier archive entries; mask 3 puts an entry behind
   /// every loose file and archive entry.
   void pushBehind(ResourceObject* entry, U32 flagsMask);
   /// Takes the entry out of its chain; nothing when it is not in one.
   void remove(ResourceObject* entry);

   U32 getEntryCount() const { return mEntryCount; }
   U32 getBucketCount() const { return mBuckets.size(); }

private:
   U32 bucketOf(StringTableEntry folder, StringTableEntry name) const;
   void rehash(U32 buckets);

   Vector<ResourceObject*> mBuckets;
   U32                     mEntryCount = 0;
};
