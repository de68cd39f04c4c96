// namespaceState.h -- what the namespaces keep: their records, look-up tables, the active packages.
#pragma once

#include "core/blockAllocator.h"
#include "platform/types.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Namespace;
struct NamespaceEntry;

struct NamespaceState
{
   static constexpr U32 RecordBlockSize = 16376;
   enum { MaxActivePackages = 512 };

   /// Every namespace record by name and package (one each; never freed).
   struct Key
   {
      StringTableEntry name, package;
      bool operator==(const Key& other) const { return name == other.name && package == other.package; }
   };
   struct KeyHash
   {
      std::size_t operator()(const Key& key) const
      {
         return std::size_t((U64(uintptr_t(key.name)) ^ (U64(uintptr_t(key.package)) << 1)) * 0x9E3779B97F4A7C15ull >> 16);
      }
   };

   /// A namespace found lately, by a hash of (name, package): every object
   /// registration finds its class chain's namespaces again.  Records are
   /// never freed or renamed, so a remembered one never goes stale.
   struct Recent
   {
      StringTableEntry name, package;
      Namespace* ns;
   };

   /// Every entry by function name, whatever namespace holds it now (package
   /// swaps move whole lists between namespaces): a namespace's own entry of
   /// a name is the one whose namespace is it.  Open addressing on the
   /// interned name pointer; each name holds its entries in the order they
   /// were made, in links from one block allocator.  Nothing is ever freed.
   class EntryIndex
   {
   public:
      struct Link
      {
         NamespaceEntry* entry;
         Link* next;
      };
      struct Slot
      {
         StringTableEntry name;
         Link* first;
      };

      /// The first link of the name, or null.
      const Link* first(StringTableEntry name) const
      {
         if (!mSlots)
            return nullptr;
         for (U32 i = slotOf(name);; i = (i + 1) & mMask)
            if (mSlots[i].name == name || !mSlots[i].name)
               return mSlots[i].first;
      }
      /// The slot of the name (name null while it has no entries), with
      /// room made first for one more name: it stays put until the next call.
      Slot& slotFor(StringTableEntry name)
      {
         if ((mCount + 1) * 2 > mMask + 1)
            grow();
         return find(name);
      }
      /// Puts a link last among the links of its name, whose slot slotFor gave.
      void append(Slot& slot, StringTableEntry name, NamespaceEntry* entry);

   private:
      U32 slotOf(StringTableEntry name) const
      {
         U64 bits = U64(uintptr_t(name)) * 0x9E3779B97F4A7C15ull;
         return U32(bits >> 32) & mMask;
      }
      Slot& find(StringTableEntry name)
      {
         U32 i = slotOf(name);
         while (mSlots[i].name && mSlots[i].name != name)
            i = (i + 1) & mMask;
         return mSlots[i];
      }
      void grow();

      std::vector<Slot> mStorage;
      Slot* mSlots = nullptr;
      U32 mMask = 0;
      U32 mCount = 0;
      BlockAllocator mLinks{ RecordBlockSize };
   };

   Namespace* list = nullptr;      ///< every namespace, newest first
   Namespace* global = nullptr;
   U32 cacheSequence = 0;          ///< the generation of every look-up table; bumped by every change
   StringTableEntry activePackages[MaxActivePackages] = {};
   U32 numActivePackages = 0;
   U32 oldNumActivePackages = 0;   ///< what unlinkPackages left for relinkPackages
   BlockAllocator records{ RecordBlockSize };   ///< namespace and entry records; never freed
   BlockAllocator caches{ RecordBlockSize };    ///< look-up tables; emptied whenever the generation changes
   std::unordered_map<Key, Namespace*, KeyHash> byName{ 1024 };
   Recent recent[256] = {};
   EntryIndex entries;
   /// Whether an object's namespace chain defines onAdd / onRemove, as last
   /// asked (objects of one class ask again and again): valid while the
   /// generation stands.
   struct CallbackAnswer
   {
      Namespace* nameSpace = nullptr;
      U32 generation = 0;
      bool defined = false;
   };
   CallbackAnswer callbackAnswers[2];
};
