// indexedFieldKey.cpp -- the key of stem[index text], the joined names met last kept by their text.
#include "console/objects/indexedFieldKey.h"

#include "core/shortTextHash.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstring>

namespace
{
   const U32 MaxJoinedFieldName = 255;

   /// "name" + index text, cut to 255 characters, interned.
   StringTableEntry joinedFieldName(StringTableEntry slotName, const char* index)
   {
      char buffer[MaxJoinedFieldName + 1];
      Platform::strcatMany(buffer, sizeof(buffer), slotName, index, nullptr);
      return StringTable::insert(buffer);
   }

   /// A key found by a stem and an index text.  The key depends on nothing
   /// else, and an interned name never changes, so a kept one holds for as
   /// long as its texts come again: the joined name is neither written nor
   /// interned.  (Texts are compared exactly; two spellings of one name
   /// keep the same key in two slots.)
   struct KeptKey
   {
      StringTableEntry stem = nullptr;
      U32 length = 0;
      char text[28] = {};
      DynamicFieldKey key{ nullptr, 0 };
   };
   constexpr U32 KeptKeys = 256;
   KeptKey gKeptKeys[KeptKeys];
}

DynamicFieldKey indexedFieldKey(StringTableEntry slotName, const char* index)
{
   if (!index || !*index)
      return DynamicFieldKey::of(slotName);
   const std::size_t length = std::strlen(index);
   if (length >= sizeof(KeptKey::text))
      return DynamicFieldKey::of(joinedFieldName(slotName, index));
   KeptKey& kept = gKeptKeys[(shortTextHash(index, U32(length)) ^ U32(uintptr_t(slotName) >> 4)) % KeptKeys];
   if (kept.stem == slotName && kept.length == length && !std::memcmp(kept.text, index, length))
      return kept.key;
   const DynamicFieldKey key = DynamicFieldKey::of(joinedFieldName(slotName, index));
   kept.stem = slotName;
   kept.length = U32(length);
   std::memcpy(kept.text, index, length);
   kept.key = key;
   return key;
}
