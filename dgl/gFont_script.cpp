// gFont_script.cpp -- script functions that fill, inspect, write, export and import font caches.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/wildcardMatch.h"
#include "dgl/gFont.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 MaxFontMatches = 4096;
   constexpr U32 LastCode = 0x10000;   // codes are UTF-16 units

   const char* fontCacheDirectory()
   {
      return Con::getVariable("$GUI::fontCacheDirectory");
   }

   void printDashedLine()
   {
      char line[75];
      for (U32 i = 0; i < 74; i++)
         line[i] = '-';
      line[74] = 0;
      Con::errorf("%s", line);
   }

   /// Every ".uft" resource path (valid until the next search).
   U32 findFontResources(WildcardMatch& match)
   {
      ResourceManager* manager = ResourceManager::get();
      return manager ? U32(manager->findMatches(&match)) : 0;
   }

   /// Generates every code of [first, last) the font can have; the others are
   /// reported with the given function name.
   void populateRange(GFont* font, U32 first, U32 last, const char* function)
   {
      for (U32 code = first; code < last && code < LastCode; code++)
         if (!font->loadCharInfo(UTF16(code)))
            Con::warnf("%s - skipping invalid char 0x%x", function, code);
   }

   U32 codeArgument(const char* text)
   {
      const S32 value = Platform::atoi(text);
      return value > 0 ? U32(value) : 0;
   }
}

ConsoleFunction(populateFontCacheString, void, 4, 4, "(faceName, size, string) Generates the glyphs of every "
                                                     "character of the string in the font's cache.")
{
   const U32 size = U32(Platform::atoi(argv[2]));
   Resource<GFont> font = GFont::create(argv[1], size, fontCacheDirectory());
   if (font.isNull())
   {
      Con::errorf("populateFontCacheString - could not load font '%s %d'!", argv[1], S32(size));
      return;
   }
   if (!font->hasPlatformFont())
   {
      Con::errorf("populateFontCacheString - font '%s %d' has no platform font! Cannot generate more characters.",
                  argv[1], S32(size));
      return;
   }
   font->measureTextPrecise(argv[3]);
}

ConsoleFunction(populateFontCacheRange, void, 5, 5, "(faceName, size, rangeStart, rangeEnd) Generates the glyphs "
                                                    "of the codes from rangeStart up to, not including, rangeEnd.")
{
   const U32 size = U32(Platform::atoi(argv[2]));
   const U32 first = codeArgument(argv[3]);
   const U32 last = codeArgument(argv[4]);
   Resource<GFont> font = GFont::create(argv[1], size, fontCacheDirectory());
   if (font.isNull())
   {
      Con::errorf("populateFontCacheRange - could not load font '%s %d'!", argv[1], S32(size));
      return;
   }
   if (last < first)
   {
      Con::errorf("populateFontCacheRange - range start is after end!");
      return;
   }
   if (!font->hasPlatformFont())
   {
      Con::errorf("populateFontCacheRange - font '%s %d' has no platform font! Cannot generate more characters.",
                  argv[1], S32(size));
      return;
   }
   populateRange(font, first, last, "populateFontCacheRange");
}

ConsoleFunction(populateAllFontCacheString, void, 2, 2, "(string) Generates the glyphs of the string in every "
                                                        "font cache.")
{
   WildcardMatch match("*.uft", MaxFontMatches);
   const U32 count = findFontResources(match);
   Con::printf("Populating font cache with string '%s' (%d fonts found)", argv[1], S32(count));
   for (const char* path : match.getMatches())
   {
      Resource<GFont> font(ResourceManager::get()->load(path));
      if (font.isNull())
      {
         Con::errorf(" o Couldn't load font : %s", path);
         continue;
      }
      if (!font->hasPlatformFont())
      {
         Con::errorf("populateAllFontCacheString - font '%s' has no platform font! Cannot generate more characters.",
                     path);
         continue;
      }
      font->measureTextPrecise(argv[1]);
   }
}

ConsoleFunction(populateAllFontCacheRange, void, 3, 3, "(rangeStart, rangeEnd) Generates the glyphs of the codes "
                                                       "from rangeStart up to, not including, rangeEnd in every "
                                                       "font cache.")
{
   const U32 first = codeArgument(argv[1]);
   const U32 last = codeArgument(argv[2]);
   if (last < first)
   {
      Con::errorf("populateAllFontCacheRange - range start is after end!");
      return;
   }
   WildcardMatch match("*.uft", MaxFontMatches);
   const U32 count = findFontResources(match);
   Con::printf("Populating font cache with range 0x%x to 0x%x (%d fonts found)", first, last, S32(count));
   for (const char* path : match.getMatches())
   {
      Resource<GFont> font(ResourceManager::get()->load(path));
      if (font.isNull())
      {
         Con::errorf(" o Couldn't load font : %s", path);
         continue;
      }
      if (!font->hasPlatformFont())
      {
         Con::errorf("populateAllFontCacheRange - font '%s' has no platform font! Cannot generate more characters.",
                     path);
         continue;
      }
      Con::printf("   o Populating font '%s'", path);
      populateRange(font, first, last, "populateAllFontCacheRange");
   }
}

ConsoleFunction(dumpFontCacheStatus, void, 1, 1, "() Prints the state of every font cache.")
{
   WildcardMatch match("*.uft", MaxFontMatches);
   const U32 count = findFontResources(match);
   printDashedLine();
   Con::errorf("   Font Cache Usage Report (%d fonts found)", S32(count));
   for (const char* path : match.getMatches())
   {
      Resource<GFont> font(ResourceManager::get()->load(path));
      if (font.isNull())
      {
         Con::errorf(" o Couldn't load font : %s", path);
         continue;
      }
      font->dumpInfo();
   }
}

ConsoleFunction(writeFontCache, void, 1, 1, "() Writes every loaded font cache to its file.")
{
   WildcardMatch match("*.uft", MaxFontMatches);
   const U32 count = findFontResources(match);
   printDashedLine();
   Con::errorf("   Writing font cache to disk (%d fonts found)", S32(count));
   ResourceManager* manager = ResourceManager::get();
   for (const char* path : match.getMatches())
   {
      ResourceObject* entry = manager->find(path);
      GFont* font = entry ? dynamic_cast<GFont*>(entry->instance) : nullptr;
      if (!font)
      {
         Con::errorf(" o Couldn't find font : %s", path);
         continue;
      }
      FileStream stream;
      if (!manager->openForWrite(stream, path, FileStream::Write))
      {
         Con::errorf("      o Could not open '%s' for write!", path);
         continue;
      }
      Con::errorf("      o Writing '%s' to disk...", path);
      font->write(stream);
   }
}

ConsoleFunction(exportCachedFont, void, 6, 6, "(faceName, size, fileName, padding, spacing) Writes the font's "
                                             "glyphs as one strip image.")
{
   const U32 size = U32(Platform::atoi(argv[2]));
   Resource<GFont> font = GFont::create(argv[1], size, fontCacheDirectory());
   if (font.isNull())
   {
      Con::errorf("populateFontCacheString - could not load font '%s %d'!", argv[1], S32(size));
      return;
   }
   font->exportStrip(argv[3], codeArgument(argv[4]), codeArgument(argv[5]));
}

ConsoleFunction(importCachedFont, void, 6, 6, "(faceName, size, fileName, padding, spacing) Replaces the font's "
                                             "sheets with the glyphs of a strip image.")
{
   const U32 size = U32(Platform::atoi(argv[2]));
   Resource<GFont> font = GFont::create(argv[1], size, fontCacheDirectory());
   if (font.isNull())
   {
      Con::errorf("populateFontCacheString - could not load font '%s %d'!", argv[1], S32(size));
      return;
   }
   font->importStrip(argv[3], codeArgument(argv[4]), codeArgument(argv[5]));
}

ConsoleFunction(duplicateCachedFont, void, 4, 4, "(oldFaceName, size, newFaceName) Writes the font's cache under "
                                                "another face name.")
{
   const U32 size = U32(Platform::atoi(argv[2]));
   Resource<GFont> font = GFont::create(argv[1], size, fontCacheDirectory());
   if (font.isNull())
   {
      Con::errorf(" o Couldn't find font : %s", argv[1]);
      return;
   }
   char path[256];
   GFont::getCacheFileName(path, sizeof(path), fontCacheDirectory(), argv[3], size, 0);
   FileStream stream;
   if (!ResourceManager::get()->openForWrite(stream, path, FileStream::Write))
   {
      Con::errorf("      o Could not open '%s' for write!", path);
      return;
   }
   Con::errorf("      o Writing duplicate font '%s' to disk...", path);
   font->write(stream);
}
