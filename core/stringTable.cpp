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
      U8 value[256];
      HashTable()
      {
         for (U32 c = 0; c < 256; c++)
         {
            U32 folded = U8(toLowerAscii(char(c)));
            value[c] = U8(folded * folded);
         }
      }
   };

   const U8* hashTable()
   {
      static const HashTable table;
      return table.value;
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

   bool sameText(const StringTable::Node* node, const char* text, U32 length, bool caseSensitive)
   {
      if (node->length != length)
         return false;
      return caseSensitive ? std::memcmp(node->text, text, length) == 0 : equalsNoCaseN(node->text, text, length);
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
   Platform::free(mBuckets);
}

StringTable::Node* StringTable::Table::find(const char* text, U32 length, U32 hash, bool caseSensitive) const
{
   for (Node* node = mBuckets[hash % mSize]; node; node = node->next)
      if (sameText(node, text, length, caseSensitive))
         return node;
   return nullptr;
}

const char* StringTable::Table::insert(const char* text, bool caseSensitive)
{
   text = orEmpty(text);
   U32 length = U32(std::strlen(text));
   U32 hash = hashStringN(text, length);
   // Walk to the chain's end: a new text goes last, so the first spelling of
   // a name stays the one a case-insensitive search meets first.
   Node** link = &mBuckets[hash % mSize];
   for (; *link; link = &(*link)->next)
      if (sameText(*link, text, length, caseSensitive))
         return (*link)->text;

   Node* node = static_cast<Node*>(mMemory.alloc(U32(sizeof(Node)) + length + 1));
   char* copy = reinterpret_cast<char*>(node + 1);
   std::memcpy(copy, text, length);
   copy[length] = 0;
   node->next = nullptr;
   node->text = copy;
   node->length = length;
   *link = node;

   mCount++;
   if (mCount > 2 * mSize)
      resize(4 * mSize - 1);
   return copy;
}

const char* StringTable::Table::insertN(const char* text, U32 n, bool caseSensitive)
{
   char buffer[256];
   text = orEmpty(text);
   U32 length = boundedLength(text, n < 255 ? n : 255);
   std::memcpy(buffer, text, length);
   buffer[length] = 0;
   return insert(buffer, caseSensitive);
}

const char* StringTable::Table::lookup(const char* text, bool caseSensitive) const
{
   text = orEmpty(text);
   U32 length = U32(std::strlen(text));
   Node* node = find(text, length, hashStringN(text, length), caseSensitive);
   return node ? node->text : nullptr;
}

const char* StringTable::Table::lookupN(const char* text, U32 n, bool caseSensitive) const
{
   text = orEmpty(text);
   U32 length = boundedLength(text, n);
   Node* node = find(text, length, hashStringN(text, length), caseSensitive);
   return node ? node->text : nullptr;
}

void StringTable::Table::resize(U32 newSize)
{
   if (newSize == 0)
      newSize = 1;
   Node** fresh = static_cast<Node**>(allocBuckets(newSize));
   Node** tails = static_cast<Node**>(allocBuckets(newSize));
   // Old chains are walked in order and nodes appended to the new chains, so
   // texts that share a hash (every spelling of one name does) keep their
   // order.
   for (U32 b = 0; b < mSize; b++)
   {
      Node* node = mBuckets[b];
      while (node)
      {
         Node* next = node->next;
         U32 index = hashStringN(node->text, node->length) % newSize;
         node->next = nullptr;
         if (tails[index])
            tails[index]->next = node;
         else
            fresh[index] = node;
         tails[index] = node;
         node = next;
      }
   }
   Platform::free(tails);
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
   const U8* table = hashTable();
   U32 hash = 0;
   if (!text)
      return hash;
   for (U32 i = 0; i < n && text[i]; i++)
      hash = (hash << 1) ^ table[U8(text[i])];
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

StringTableEntry StringTable::lookup(const char* text, bool caseSensitive)
{
   return global().lookup(text, caseSensitive);
}

StringTableEntry StringTable::lookupN(const char* text, U32 n, bool caseSensitive)
{
   return global().lookupN(text, n, caseSensitive);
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
