// dynamicFieldKey.cpp -- splitting a field name into its key, and the interned name of a key.
#include "console/objects/dynamicFieldKey.h"

#include "console/language/compiler.h"
#include "core/stringTable.h"

#include <cstring>
#include <unordered_map>

namespace
{
   /// A joined field name is cut to this many characters before it is interned.
   const U32 MaxFieldName = 255;

   bool isDigit(char c) { return c >= '0' && c <= '9'; }

   struct KeyHash
   {
      std::size_t operator()(const DynamicFieldKey& key) const
      {
         // The index is multiplied before it is added, so neighbouring indices of one stem land
         // far apart; the shift applies to the whole wrapped product and drops its weaker low
         // bits.
         return std::size_t((U64(uintptr_t(key.stem)) + U64(key.index) * 0x9E3779B97F4A7C15ull) * 0xC2B2AE3D27D4EB4Full >> 17);
      }
   };

   /// Keys of the names ending in digits, split once (interned names never
   /// change while the table lives).
   std::unordered_map<StringTableEntry, DynamicFieldKey>& splitNames()
   {
      static std::unordered_map<StringTableEntry, DynamicFieldKey> names;
      return names;
   }

   // Joined names by key, filled by name() so that a repeated call formats and interns nothing.
   std::unordered_map<DynamicFieldKey, StringTableEntry, KeyHash>& joinedNames()
   {
      static std::unordered_map<DynamicFieldKey, StringTableEntry, KeyHash> names;
      return names;
   }

   // Scans back over the trailing digits: "c17" has start 1 and gives ("c", 17), while "c017"
   // stays whole.
   DynamicFieldKey split(StringTableEntry name, dsize_t length)
   {
      dsize_t start = length;
      while (start > 0 && isDigit(name[start - 1]))
         --start;
      dsize_t digits = length - start;
      // An all-digit name has no stem and stays whole. The limit of ten digits keeps the sum below
      // within U64; a lone "0" is a valid index.
      if (start == 0 || digits > 10 || (digits > 1 && name[start] == '0'))
         return { name, DynamicFieldKey::NotIndexed };
      U64 index = 0;
      for (dsize_t i = start; i < length; ++i)
         index = index * 10 + U64(name[i] - '0');
      // Ten digits can exceed a U32, and 4294967295 is NotIndexed itself, so 4294967294 is the
      // largest index split off.
      if (index >= DynamicFieldKey::NotIndexed)
         return { name, DynamicFieldKey::NotIndexed };
      return { StringTable::insertN(name, U32(start)), U32(index) };
   }
}

DynamicFieldKey::Recent DynamicFieldKey::sRecent[RecentSize];

DynamicFieldKey DynamicFieldKey::ofName(StringTableEntry name)
{
   DynamicFieldKey key = { name, NotIndexed };
   dsize_t length = std::strlen(name);
   if (length > 0 && isDigit(name[length - 1]))
   {
      auto& names = splitNames();
      auto found = names.find(name);
      if (found != names.end())
         key = found->second;
      else
      {
         key = split(name, length);
         names.emplace(name, key);
      }
   }
   // The slot formula must match the one in of(), which reads this entry; a name sharing the slot
   // is simply replaced.
   sRecent[(uintptr_t(name) >> 3) % RecentSize] = { name, key.stem, key.index };
   return key;
}

DynamicFieldKey DynamicFieldKey::ofJoined(StringTableEntry stem, U32 length, U64 index)
{
   char text[MaxFieldName + 1 + 24];
   dsize_t kept = length < MaxFieldName ? length : MaxFieldName;
   std::memcpy(text, stem, kept);
   scriptFormatInt(text + kept, sizeof(text) - kept, S64(index));
   // With a stem of 250 characters and index 1234567, only "12345" of the digits remains.
   text[MaxFieldName] = 0;
   // The joined text is split afresh because the stem may end in digits: "c1" with 7 becomes ("c",
   // 17).
   return of(StringTable::insert(text));
}

StringTableEntry DynamicFieldKey::name() const
{
   if (index == NotIndexed)
      return stem;
   auto& names = joinedNames();
   auto found = names.find(*this);
   if (found != names.end())
      return found->second;
   char text[MaxFieldName + 1 + 24];
   dsize_t length = std::strlen(stem);
   std::memcpy(text, stem, length);
   scriptFormatInt(text + length, sizeof(text) - length, S64(index));
   StringTableEntry joined = StringTable::insert(text);
   names.emplace(*this, joined);
   return joined;
}
