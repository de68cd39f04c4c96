// stringHashMap.h -- a hash map from text keys to small values (zip directory trees, message queues).
#pragma once

#include "core/asciiCase.h"
#include "core/hashBytes.h"
#include "core/outOfMemory.h"
#include "core/vector.h"
#include "platform/platformMemory.h"
#include "platform/types.h"

#include <cstring>
#include <type_traits>

/// Maps text keys to values of a small plain type T (a pointer or a number).
///
///  - Keys are hashed with hashBytes(key, length, 0) into chains of the bucket
///    array.  Each node keeps its own copy of the key and keys are compared by
///    text, so two keys that happen to share a hash stay two keys.
///  - A case-insensitive map lower-cases keys (ASCII) before hashing and
///    storing them; normalizeKey shows the form used.
///  - insert never replaces: a second insert of the same key shadows the
///    first; find and remove see the newest, and removing it uncovers the older.
///  - Null keys read as the empty text.  A map without buckets (init not
///    called, bucket count 0) finds nothing and takes one bucket on insert.
///
/// Not locked.  Not copyable.
template <typename T>
class StringHashMap
{
   static_assert(std::is_trivially_copyable<T>::value, "StringHashMap values are plain words");

public:
   explicit StringHashMap(U32 bucketCount = 64, bool caseSensitive = true)
      : mCaseSensitive(caseSensitive)
   {
      init(bucketCount);
   }
   ~StringHashMap() { clear(); }
   StringHashMap(const StringHashMap&) = delete;
   StringHashMap& operator=(const StringHashMap&) = delete;

   /// Empties the map and makes bucketCount empty chains.
   void init(U32 bucketCount)
   {
      clear();
      mBuckets.setSize(0);
      mBuckets.setSize(bucketCount);
   }

   /// The key itself for a case-sensitive map; otherwise its lower-case copy in
   /// the map's key buffer (valid until the next call on this map).
   const char* normalizeKey(const char* key) const
   {
      key = key ? key : "";
      if (mCaseSensitive)
         return key;
      U32 length = U32(std::strlen(key));
      mKeyBuffer.setSize(length + 1);
      for (U32 i = 0; i <= length; i++)
         mKeyBuffer[i] = toLowerAscii(key[i]);
      return mKeyBuffer.address();
   }

   void insert(const char* key, T value)
   {
      if (mBuckets.empty())
         mBuckets.setSize(1);
      key = normalizeKey(key);
      U32 length = U32(std::strlen(key));
      Node* node = static_cast<Node*>(Platform::malloc(sizeof(Node) + length + 1));
      if (!node)
         outOfMemory("StringHashMap", sizeof(Node) + length + 1);
      node->value = value;
      node->hash = hashBytes(key, length, 0);
      node->length = length;
      std::memcpy(node->key(), key, length + 1);
      Node*& head = mBuckets[node->hash % mBuckets.size()];
      node->next = head;
      head = node;
      mCount++;
   }

   /// The value of the newest entry of key; T() (0, null) when there is none.
   T find(const char* key) const
   {
      const Node* node = *findLink(key);
      return node ? node->value : T();
   }
   bool contains(const char* key) const { return *findLink(key) != nullptr; }

   /// Unlinks the newest entry of key and returns its value; T() when none.
   T remove(const char* key)
   {
      Node** link = const_cast<Node**>(findLink(key));
      Node* node = *link;
      if (!node)
         return T();
      T value = node->value;
      *link = node->next;
      Platform::free(node);
      mCount--;
      return value;
   }

   /// Removes every entry; the buckets stay.
   void clear()
   {
      for (Node*& head : mBuckets)
         while (head)
         {
            Node* next = head->next;
            Platform::free(head);
            head = next;
         }
      mCount = 0;
   }

   /// Calls visit(key, value) for every entry, bucket by bucket, newest first
   /// within a bucket.  The map must not change during the walk.
   template <typename Visit>
   void forEach(Visit visit) const
   {
      for (const Node* head : mBuckets)
         for (const Node* node = head; node; node = node->next)
            visit(static_cast<const char*>(node->key()), node->value);
   }

   U32  size() const { return mCount; }
   U32  getBucketCount() const { return mBuckets.size(); }
   bool isCaseSensitive() const { return mCaseSensitive; }

private:
   struct Node
   {
      Node* next;
      T     value;
      U32   hash;
      U32   length;
      char*       key() { return reinterpret_cast<char*>(this + 1); }
      const char* key() const { return reinterpret_cast<const char*>(this + 1); }
   };

   /// The link that points at the newest node of key (a null link when none).
   Node* const* findLink(const char* key) const
   {
      static Node* const sNone = nullptr;
      if (mBuckets.empty())
         return &sNone;
      key = normalizeKey(key);
      U32 length = U32(std::strlen(key));
      U32 hash = hashBytes(key, length, 0);
      Node* const* link = &mBuckets[hash % mBuckets.size()];
      for (; *link; link = &(*link)->next)
         if ((*link)->hash == hash && (*link)->length == length && std::memcmp((*link)->key(), key, length) == 0)
            return link;
      return link;
   }

   Vector<Node*>     mBuckets;
   U32               mCount = 0;
   bool              mCaseSensitive;
   mutable Vector<char> mKeyBuffer;
};
