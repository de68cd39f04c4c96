// materialPropertyMap.cpp -- material property entries and the parsing of addMaterialMapping parameters.
#include "dgl/materialPropertyMap.h"

#include "console/consoleOutput.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <cstring>

// Keeps a list of material entries, searched by name without regard to case, and fills it from
// script parameters. addMapping finds or appends the entry for its first argument, clears the map
// names and then tests each further parameter against four prefixes. The parsing helpers return a
// pointer to the text still to be read, so a parameter is walked from left to right and never
// modified. Names are stored through StringTable, and entries do not free them.
IMPLEMENT_CONOBJECT(MaterialPropertyMap);

namespace
{
   constexpr U32 MaxWordLength = 255;

   const char* skipBlanks(const char* text)
   {
      while (*text == ' ' || *text == '\t')
         ++text;
      return text;
   }

   /// Copies the next blank-separated word (at most MaxWordLength characters
   /// kept) and returns the text after it and its one separating blank.
   const char* nextWord(const char* text, char (&word)[MaxWordLength + 1])
   {
      U32 length = 0;
      // Only a space ends a word; a tab stays part of it. Since one space is consumed, two in a
      // row produce an empty word.
      while (*text && *text != ' ')
      {
         // Characters beyond the limit are dropped but still stepped over, so the returned
         // position is the start of the next word.
         if (length < MaxWordLength)
            word[length++] = *text;
         ++text;
      }
      word[length] = 0;
      return *text == ' ' ? text + 1 : text;
   }

   /// The text after the prefix and the blanks following it, or null when
   /// the parameter does not start with the prefix (ignoring case).
   const char* afterPrefix(const char* parameter, const char* prefix)
   {
      const size_t length = std::strlen(prefix);
      if (Platform::strnicmp(parameter, prefix, length) != 0)
         return nullptr;
      return skipBlanks(parameter + length);
   }
}

const MaterialPropertyMap::MapEntry* MaterialPropertyMap::getMapEntry(const char* name) const
{
   if (!name)
      return nullptr;
   for (const MapEntry& entry : mEntries)
      if (Platform::stricmp(entry.name, name) == 0)
         return &entry;
   return nullptr;
}

// Reuses the const search; the cast is valid because this object is not const. The result points
// into mEntries, so do not hold it across an addMapping call that may append.
MaterialPropertyMap::MapEntry* MaterialPropertyMap::getMapEntry(const char* name)
{
   return const_cast<MapEntry*>(static_cast<const MaterialPropertyMap*>(this)->getMapEntry(name));
}

bool MaterialPropertyMap::addMapping(S32 argc, const char** argv)
{
   // Without a material name there is nothing to store, and this still counts as success.
   if (argc < 1)
      return true;
   StringTableEntry name = StringTable::insert(argv[0]);
   MapEntry* entry = getMapEntry(name);
   if (entry)
      Con::warnf("Warning, overwriting material properties for: %s", name);
   else
   {
      mEntries.pushBack(MapEntry());
      entry = &mEntries.last();
   }
   entry->detailMapName = nullptr;
   entry->environMapName = nullptr;
   entry->reserved[0] = entry->reserved[1] = 0;
   entry->name = name;

   for (S32 i = 1; i < argc; ++i)
   {
      const char* parameter = argv[i];
      // The whole remainder is the name, so a detail map name may contain spaces, unlike an
      // environment map name.
      if (const char* rest = afterPrefix(parameter, "detail:"))
         entry->detailMapName = StringTable::insert(rest);
      else if (const char* rest = afterPrefix(parameter, "environment:"))
      {
         char word[MaxWordLength + 1];
         // For "environment: sky 0.5" word becomes "sky" and rest "0.5"; for "environment: sky"
         // rest is at the terminator and the factor becomes 0.
         rest = nextWord(rest, word);
         entry->environMapName = StringTable::insert(word);
         entry->environMapFactor = *rest ? Platform::atof(rest) : 0.0f;
      }
      else if (const char* rest = afterPrefix(parameter, "color:"))
      {
         // "color: 1 0.5 0 0.3 0.8" gives (1, 0.5, 0, 0.3) and (1, 0.5, 0, 0.8). With only three
         // words both alphas become 0, not the 1 of a new entry.
         F32 values[5] = {0, 0, 0, 0, 0};
         for (F32& value : values)
         {
            if (!*rest)
               break;
            char word[MaxWordLength + 1];
            rest = nextWord(rest, word);
            value = Platform::atof(word);
         }
         entry->colors[0] = ColorF(values[0], values[1], values[2], values[3]);
         entry->colors[1] = ColorF(values[0], values[1], values[2], values[4]);
      }
      else if (const char* rest = afterPrefix(parameter, "sound:"))
      {
         char word[MaxWordLength + 1];
         nextWord(rest, word);
         entry->sound = Platform::atoi(word);
      }
      else if (*parameter)
         Con::warnf("Warning, misunderstood material parameter: %s in materialEntry %s", parameter, name);
   }
   return true;
}
