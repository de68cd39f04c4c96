// stringTable.cpp -- the global table of interned, case-insensitive names.
#include "core/stringTable.h"

#include "core/asciiCase.h"
#include "core/outOfMemory.h"
#include "platform/platformMemory.h"
#include "platform/stringInterner.h"

#include <cstring>

namespace
{
   StringTable::Table* sTable = nullptr;

   /// T[c]: the low byte of L(c) * L(c), L folding A-Z to a-z.
   struct HashTable
   {
      U8 value[256] = {};
      constexpr HashTable()
      {
         for (U32 c = 0; c < 256; c++)
         {
            U32 folded = (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
            value[c] = U8(folded * folded);
         }
      }
   };

   constexpr HashTable kHashTable;

   /// The bucket hash: eight bytes at a time, each byte with its 0x20 bit set
   /// so that every spelling of a name (they differ only in that bit of
   /// their letters) hashes alike.  Other texts may share a hash; the text
   /// comparison settles those.
   U32 bucketHash(const char* text, U32 length)
   {
      const U64 fold = 0x2020202020202020ull;
      U64 hash = U64(length) * 0x9E3779B97F4A7C15ull;
      U32 i = 0;
      for (; i + 8 <= length; i += 8)
      {
         U64 word;
         std::memcpy(&word, text + i, 8);
         hash = ((hash ^ (word | fold)) * 0x9E3779B97F4A7C15ull);
         hash ^= hash >> 29;
      }
      if (i < length)
      {
         U64 word = 0;
         std::memcpy(&word, text + i, length - i);
         hash = ((hash ^ (word | fold)) * 0x9E3779B97F4A7C15ull);
         hash ^= hash >> 29;
      }
      return U32(hash ^ (hash >> 32));
   }

   const char* orEmpty(const char* text)
   {
      return text ? text : "";
   }

   U32 boundedLength(const char* text, U32 n)
   {
      const void* end = std::memchr(text, 0, n);
      return end ? U32(static_cast<const char*>(end) - text) : n;
   }

   /// A node as the table lays it out: its bucket hash after it, kept so that
   /// look-ups and growth never hash it again; the text follows.
   struct StoredNode
   {
      StringTable::Node node;
      U32 hash;
   };

   U32 hashOf(const StringTable::Node* node)
   {
      return reinterpret_cast<const StoredNode*>(node)->hash;
   }

   /// The texts last interned from a given address: registration interns the
   /// same literals again and again (every class repeats its parents'
   /// fields).  A hit still checks that the text there is the same.  Shared
   /// by every table; a table's slots are dropped when it goes.
   struct Recent
   {
      const StringTable::Table* table;
      const char* from;
      const char* text;
      bool caseSensitive;
   };
   constexpr U32 RecentSize = 1024;
   Recent gRecent[RecentSize];

   Recent& recentSlot(const char* from)
   {
      return gRecent[U32((U64(uintptr_t(from)) * 0x9E3779B97F4A7C15ull) >> 54) % RecentSize];
   }

   /// Texts of different hashes never match, whatever the case: every
   /// spelling of a name hashes alike.
   bool sameText(const StringTable::Node* node, const char* text, U32 length, U32 hash, bool caseSensitive)
   {
      if (hashOf(node) != hash || node->length != length)
         return false;
      if (std::memcmp(node->text, text, length) == 0)
         return true;
      return !caseSensitive && equalsNoCaseN(node->text, text, length);
   }

   void* allocBuckets(U32 size)
   {
      dsize_t bytes = dsize_t(size) * sizeof(StringTable::Node*);
      void* buckets = Platform::malloc(bytes);
      if (!buckets)
         outOfMemory("StringTable", bytes);
      return Platform::memset(buckets, 0, bytes);
   }

   StringTable::Table& global()
   {
      if (!sTable)
         StringTable::create();
      return *sTable;
   }
}

//----------------------------------------------------------------------------

StringTable::Table::Table()
   : mBuckets(static_cast<Node**>(allocBuckets(InitialSize))), mSize(InitialSize), mMemory(BlockSize)
{
}

StringTable::Table::~Table()
{
   for (Recent& recent : gRecent)
      if (recent.table == this)
         recent = Recent{};
   Platform::free(mBuckets);
}

StringTable::Node* StringTable::Table::find(const char* text, U32 length, U32 hash, bool caseSensitive) const
{
   for (Node* node = mBuckets[hash % mSize]; node; node = node->next)
      if (sameText(node, text, length, hash, caseSensitive))
         return node;
   return nullptr;
}

const char* StringTable::Table::insert(const char* text, bool caseSensitive)
{
   text = orEmpty(text);
   // A text interned before from this address, spelt exactly the same, is
   // still the answer: nothing is removed and new texts go after it.
   Recent& recent = recentSlot(text);
   if (recent.table == this && recent.from == text && recent.caseSensitive == caseSensitive &&
       std::strcmp(recent.text, text) == 0)
      return recent.text;

   const char* interned = insertLength(text, U32(std::strlen(text)), caseSensitive);
   recent = Recent{ this, text, interned, caseSensitive };
   return interned;
}

const char* StringTable::Table::insertN(const char* text, U32 n, bool caseSensitive)
{
   text = orEmpty(text);
   return insertLength(text, boundedLength(text, n < 255 ? n : 255), caseSensitive);
}

const char* StringTable::Table::insertLength(const char* text, U32 length, bool caseSensitive)
{
   U32 hash = bucketHash(text, length);
   // Walk to the chain's end: a new text goes last, so the first spelling of
   // a name stays the one a case-insensitive search meets first.
   Node** link = &mBuckets[hash % mSize];
   for (; *link; link = &(*link)->next)
      if (sameText(*link, text, length, hash, caseSensitive))
         break;
   if (*link)
      return (*link)->text;
   StoredNode* stored = static_cast<StoredNode*>(mMemory.alloc(U32(sizeof(StoredNode)) + length + 1));
   char* copy = reinterpret_cast<char*>(stored + 1);
   std::memcpy(copy, text, length);
   copy[length] = 0;
   stored->node.next = nullptr;
   stored->node.text = copy;
   stored->node.length = length;
   stored->hash = hash;
   *link = &stored->node;
   mCount++;
   if (mCount > 2 * mSize)
      resize(4 * mSize - 1);
   return copy;
}

const char* StringTable::Table::lookup(const char* text, bool caseSensitive) const
{
   text = orEmpty(text);
   U32 length = U32(std::strlen(text));
   Node* node = find(text, length, bucketHash(text, length), caseSensitive);
   return node ? node->text : nullptr;
}

const char* StringTable::Table::lookupN(const char* text, U32 n, bool caseSensitive) const
{
   text = orEmpty(text);
   U32 length = boundedLength(text, n);
   Node* node = find(text, length, bucketHash(text, length), caseSensitive);
   return node ? node->text : nullptr;
}

const char* StringTable::Table::lookup(const PreparedName& name) const
{
   Node* node = find(name.text, name.length, name.hash, false);
   return node ? node->text : nullptr;
}

void StringTable::Table::resize(U32 newSize)
{
   if (newSize == 0)
      newSize = 1;
   Node** fresh = static_cast<Node**>(allocBuckets(newSize));
   // Texts that share a hash (every spelling of one name does) sit in one
   // old chain and go to one new chain, and must keep their order there.
   // Each node is pushed at the head of its new chain, which reverses the
   // order: each old chain is turned round first (while its nodes are in
   // the cache), so that it is pushed last node first.
   for (U32 b = 0; b < mSize; b++)
   {
      Node* reversed = nullptr;
      for (Node* node = mBuckets[b]; node;)
      {
         Node* next = node->next;
         node->next = reversed;
         reversed = node;
         node = next;
      }
      while (reversed)
      {
         Node* next = reversed->next;
         Node*& head = fresh[hashOf(reversed) % newSize];
         reversed->next = head;
         head = reversed;
         reversed = next;
      }
   }
   Platform::free(mBuckets);
   mBuckets = fresh;
   mSize = newSize;
}

//----------------------------------------------------------------------------

U32 StringTable::hashString(const char* text)
{
   return hashStringN(text, 0xFFFFFFFFu);
}

U32 StringTable::hashStringN(const char* text, U32 n)
{
   U32 hash = 0;
   if (!text)
      return hash;
   for (U32 i = 0; i < n && text[i]; i++)
      hash = (hash << 1) ^ kHashTable.value[U8(text[i])];
   return hash;
}

void StringTable::create()
{
   if (!sTable)
      sTable = new Table();
}

void StringTable::destroy()
{
   delete sTable;
   sTable = nullptr;
}

bool StringTable::isCreated()
{
   return sTable != nullptr;
}

StringTableEntry StringTable::insert(const char* text, bool caseSensitive)
{
   return global().insert(text, caseSensitive);
}

StringTableEntry StringTable::insertN(const char* text, U32 n, bool caseSensitive)
{
   return global().insertN(text, n, caseSensitive);
}

StringTableEntry StringTable::insertLength(const char* text, U32 length, bool caseSensitive)
{
   return global().insertLength(text, length, caseSensitive);
}

StringTableEntry StringTable::lookup(const char* text, bool caseSensitive)
{
   return global().lookup(text, caseSensitive);
}

StringTableEntry StringTable::lookupN(const char* text, U32 n, bool caseSensitive)
{
   return global().lookupN(text, n, caseSensitive);
}

StringTable::PreparedName StringTable::prepare(const char* text)
{
   text = orEmpty(text);
   U32 length = U32(std::strlen(text));
   return { text, length, bucketHash(text, length) };
}

StringTableEntry StringTable::lookup(const PreparedName& name)
{
   return global().lookup(name);
}

void StringTable::resize(U32 newSize)
{
   global().resize(newSize);
}

U32 StringTable::getCount()
{
   return global().getCount();
}

U32 StringTable::getBucketCount()
{
   return global().getBucketCount();
}

// The platform layer interns its path and name texts here too, so that they
// compare by pointer with the engine's names.
namespace
{
   struct InstallPlatformInterner
   {
      InstallPlatformInterner() { Platform::setStringInterner(&StringTable::insert); }
   } gInstallPlatformInterner;
}
