// stringTable.cpp -- the global table of interned, case-insensitive names.
#include "core/stringTable.h"

#include "core/asciiCase.h"
#include "core/bitMath.h"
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

   /// The slot hash: eight bytes at a time, each byte with its 0x20 bit set
   /// so that every spelling of a name (they differ only in that bit of
   /// their letters) hashes alike.  Other texts may share a hash; the text
   /// comparison settles those.
   U32 slotHash(const char* text, U32 length)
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

   using Slot = StringTable::Table::Slot;

   /// Texts of different hashes never match, whatever the case: every
   /// spelling of a name hashes alike.  Only a slot of the same hash and
   /// length has its text read.
   bool sameText(const Slot& slot, const char* text, U32 length, U32 hash, bool caseSensitive)
   {
      if (slot.hash != hash || slot.length != length)
         return false;
      if (std::memcmp(slot.text, text, length) == 0)
         return true;
      return !caseSensitive && equalsNoCaseN(slot.text, text, length);
   }

   /// count empty slots: only the text, the empty mark, is cleared (an
   /// empty slot's hash and length are never read).
   Slot* allocSlots(U32 count)
   {
      dsize_t bytes = dsize_t(count) * sizeof(Slot);
      Slot* slots = static_cast<Slot*>(Platform::malloc(bytes));
      if (!slots)
         outOfMemory("StringTable", bytes);
      for (U32 i = 0; i < count; i++)
         slots[i].text = nullptr;
      return slots;
   }

   /// A slot count: the least power of two at least size, and at least 2.
   U32 slotCountFor(U32 size)
   {
      return mathNextPowerOfTwo(size > 2 ? size : 2);
   }

   /// The global table's first slots, zero in the program's image until
   /// written: start-up interns its names without clearing an array first.
   /// Only the first global table starts in them.
   Slot gFirstGlobalSlots[StringTable::Table::GlobalSlots];
   bool gFirstGlobalSlotsTaken = false;

   StringTable::Table& global()
   {
      if (!sTable)
         StringTable::create();
      return *sTable;
   }
}

//----------------------------------------------------------------------------

StringTable::Table::Table(U32 initialSlots, Slot* emptySlots) : mCallersSlots(emptySlots), mMemory(BlockSize)
{
   U32 count = emptySlots ? initialSlots : slotCountFor(initialSlots);
   mSlots = emptySlots ? emptySlots : allocSlots(count);
   mMask = count - 1;
   mShift = 32 - U32(mathFloorLog2(count));
}

StringTable::Table::~Table()
{
   for (Recent& recent : gRecent)
      if (recent.table == this)
         recent = Recent{};
   if (mSlots != mCallersSlots)
      Platform::free(mSlots);
}

// Every spelling of a name has one hash, so all of them lie on one run of
// slots from the slot that hash picks, in the order they were interned (a
// new text takes the first empty slot past them, and growth keeps the
// order): the first match is the first spelling.
const char* StringTable::Table::find(const char* text, U32 length, U32 hash, bool caseSensitive) const
{
   for (U32 i = home(hash);; i = (i + 1) & mMask)
   {
      const Slot& slot = mSlots[i];
      if (!slot.text)
         return nullptr;
      if (sameText(slot, text, length, hash, caseSensitive))
         return slot.text;
   }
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
   U32 hash = slotHash(text, length);
   U32 i = home(hash);
   for (; mSlots[i].text; i = (i + 1) & mMask)
      if (sameText(mSlots[i], text, length, hash, caseSensitive))
         return mSlots[i].text;
   char* copy = static_cast<char*>(mMemory.alloc(length + 1));
   std::memcpy(copy, text, length);
   copy[length] = 0;
   mSlots[i] = Slot{ copy, hash, length };
   mCount++;
   if (mCount > (mMask + 1) / 2)
      resize(2 * (mMask + 1));
   return copy;
}

const char* StringTable::Table::lookup(const char* text, bool caseSensitive) const
{
   text = orEmpty(text);
   U32 length = U32(std::strlen(text));
   return find(text, length, slotHash(text, length), caseSensitive);
}

const char* StringTable::Table::lookupN(const char* text, U32 n, bool caseSensitive) const
{
   text = orEmpty(text);
   U32 length = boundedLength(text, n);
   return find(text, length, slotHash(text, length), caseSensitive);
}

const char* StringTable::Table::lookup(const PreparedName& name) const
{
   return find(name.text, name.length, name.hash, false);
}

void StringTable::Table::resize(U32 newSize)
{
   U32 count = slotCountFor(newSize > 2 * mCount ? newSize : 2 * mCount);
   Slot* old = mSlots;
   U32 oldMask = mMask;
   mSlots = allocSlots(count);
   mMask = count - 1;
   mShift = 32 - U32(mathFloorLog2(count));
   // Spellings of one name must keep their order on their new run.  Taken
   // from just past an empty slot, round the old array once, every run is
   // met from its start, so they are re-entered in their order.
   U32 start = 0;
   while (old[start].text)
      start++;
   for (U32 step = 1; step <= oldMask + 1; step++)
   {
      const Slot& slot = old[(start + step) & oldMask];
      if (!slot.text)
         continue;
      U32 i = home(slot.hash);
      while (mSlots[i].text)
         i = (i + 1) & mMask;
      mSlots[i] = slot;
   }
   if (old != mCallersSlots)
      Platform::free(old);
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
   {
      sTable = new Table(Table::GlobalSlots, gFirstGlobalSlotsTaken ? nullptr : gFirstGlobalSlots);
      gFirstGlobalSlotsTaken = true;
   }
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
   return { text, length, slotHash(text, length) };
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

U32 StringTable::getSlotCount()
{
   return global().getSlotCount();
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
