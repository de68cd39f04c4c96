// indexedFieldKey.cpp -- the joined name of a field and an index text, the names met last kept by their text.
#include "console/objects/indexedFieldKey.h"

#include "core/shortTextKeys.h"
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

   /// A joined name found by a stem and an index text.  It depends on
   /// nothing else, and an interned name never changes, so a kept one holds
   /// for as long as its texts come again.  (Texts are compared exactly:
   /// two spellings of one name keep it in two slots.)
   struct KeptName
   {
      StringTableEntry stem = nullptr;
      U32 length = 0;
      char text[20] = {};
      StringTableEntry joined = nullptr;
   };
   constexpr U32 KeptNames = 256;
   KeptName gKeptNames[KeptNames];
}

StringTableEntry indexedFieldName(StringTableEntry slotName, const char* index)
{
   const std::size_t length = std::strlen(index);
   if (length >= sizeof(KeptName::text))
      return joinedFieldName(slotName, index);
   // (A kept text ends in its nul, which is compared too.)
   KeptName& kept = gKeptNames[(shortTextHash(index, U32(length) + 1) ^ U32(uintptr_t(slotName) >> 4)) % KeptNames];
   if (kept.stem == slotName && kept.length == length && shortTextsEqual(kept.text, index, U32(length) + 1))
      return kept.joined;
   kept.stem = slotName;
   kept.length = U32(length);
   std::memcpy(kept.text, index, length + 1);
   kept.joined = joinedFieldName(slotName, index);
   return kept.joined;
}
