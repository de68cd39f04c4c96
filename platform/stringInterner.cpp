// stringInterner.cpp -- the installed interner and the default one used until the string table takes over.
#include "platform/stringInterner.h"


#include <atomic>
#include <cctype>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace
{
   /// Kept copies never move (node-based containers) and are never freed.
   StringTableEntry copyInterner(const char* text, bool caseSensitive)
   {
      static std::unordered_set<std::string>* exact = new std::unordered_set<std::string>;
      static std::unordered_map<std::string, StringTableEntry>* folded =
         new std::unordered_map<std::string, StringTableEntry>;
      // Every text enters both sets, so the first spelling of a name wins
      // whichever way it came in.
      const char* entry = exact->insert(text).first->c_str();
      std::string key = text;
      for (char& c : key)
         c = char(std::tolower(U8(c)));
      const char* first = folded->emplace(key, entry).first->second;
      return caseSensitive ? entry : first;
   }

   std::atomic<Platform::StringInterner> gInterner{&copyInterner};
}

namespace Platform
{
   void setStringInterner(StringInterner interner)
   {
      gInterner.store(interner ? interner : &copyInterner);
   }

   StringTableEntry internString(const char* text, bool caseSensitive)
   {
      return gInterner.load()(text ? text : "", caseSensitive);
   }
}
