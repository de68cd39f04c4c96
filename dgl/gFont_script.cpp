// gFont_script.cpp -- script functions that fill, inspect, write, export and import font caches.
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/consoleVariables.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/wildcardMatch.h"
#include "dgl/gFont.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 MaxFontMatches = 4096;
   // The bound is exclusive: 0xFFFF is the last code populateRange tries, whatever end the script
   // gives.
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
      // Without a manager the count is 0 and nothing is searched, so match stays as the caller
      // made it.
      ResourceManager* manager = ResourceManager::get();
      return manager ? U32(manager->findMatches(&match)) : 0;
   }

   /// Generates every code of [first, last) the font can have; the others are
   /// reported with the given function name.
   void populateRange(GFont* font, U32 first, U32 last, const char* function)
   {
      // The end is excluded, so 0x41 to 0x44 loads 0x41, 0x42 and 0x43, and equal bounds load
      // nothing. The second test keeps the cast to UTF16 from wrapping: 0xFFFE to 0x20000 stops
      // after 0xFFFF, where code 0x10000 would turn into 0.
      for (U32 code = first; code < last && code < LastCode; code++)
         if (!font->loadCharInfo(UTF16(code)))
            Con::warnf("%s - skipping invalid char 0x%x", function, code);
   }

   /// The font of (face, size) under the cache folder; prints the message
   /// with the function's name when it cannot be made.
   Resource<GFont> scriptFont(const char* function, const char* face, const char* sizeText)
   {
      // The clamped size, not the script's number, goes to GFont::create and into the error text,
      // so the message can show another size than the one asked for.
      const U32 size = GFont::clampFontSize(Platform::atoi(sizeText), function);
      // A named local rather than a temporary, so it is still alive while GFont::create runs.
      GFont::Requester requester("function", function);
      Resource<GFont> font = GFont::create(face, size, fontCacheDirectory());
      if (font.isNull())
         Con::errorf("%s - could not load font '%s %d'!", function, face, S32(size));
      return font;
   }

   /// Runs header with the number of ".uft" resources, then body on every one
   /// that loads; the others are reported.
   template <typename Header, typename Body>
   void forEveryFont(Header header, Body body)
   {
      WildcardMatch match("*.uft", MaxFontMatches);
      // The search has to come first, because it fills the match that the loop walks. Its count
      // goes to header before any load, so it includes fonts that then fail to load.
      header(S32(findFontResources(match)));
      for (const char* path : match.getMatches())
      {
         // The handle lasts for one pass only, and body gets a plain GFont pointer from it, so
         // body must not keep that pointer after it returns.
         Resource<GFont> font(ResourceManager::get()->load(path));
         if (font.isNull())
            Con::errorf(" o Couldn't load font : %s", path);
         else
            body(path, font);
      }
   }

   U32 codeArgument(const char* text)
   {
      // A negative number becomes 0 here; a direct cast would turn -1 into 4294967295, and a range
      // ending there would run through every code up to 0xFFFF.
      const S32 value = Platform::atoi(text);
      return value > 0 ? U32(value) : 0;
   }
}

ConsoleFunction(populateFontCacheString, void, 4, 4, "(faceName, size, string) Generates the glyphs of every "
                                                     "character of the string in the font's cache.")
{
   // argv[0] holds the function's own name, so the script's arguments start at argv[1] and the
   // required count of 4 stands for three of them.
   Resource<GFont> font = scriptFont("populateFontCacheString", argv[1], argv[2]);
   if (font.isNull())
      return;
   if (!font->hasPlatformFont())
   {
      Con::errorf("populateFontCacheString - font '%s %d' has no platform font! Cannot generate more characters.",
                  argv[1], Platform::atoi(argv[2]));
      return;
   }
   // Called for its side effect: measuring the text makes the font load the characters it meets,
   // and the measurement itself is not used.
   font->measureTextPrecise(argv[3]);
}

ConsoleFunction(populateFontCacheRange, void, 5, 5, "(faceName, size, rangeStart, rangeEnd) Generates the glyphs "
                                                    "of the codes from rangeStart up to, not including, rangeEnd.")
{
   const U32 first = codeArgument(argv[3]);
   const U32 last = codeArgument(argv[4]);
   Resource<GFont> font = scriptFont("populateFontCacheRange", argv[1], argv[2]);
   if (font.isNull())
      return;
   // Equal bounds pass and generate nothing. A reversed range would also do nothing in
   // populateRange, so this test is what tells the script about it.
   if (last < first)
   {
      Con::errorf("populateFontCacheRange - range start is after end!");
      return;
   }
   if (!font->hasPlatformFont())
   {
      Con::errorf("populateFontCacheRange - font '%s %d' has no platform font! Cannot generate more characters.",
                  argv[1], Platform::atoi(argv[2]));
      return;
   }
   populateRange(font, first, last, "populateFontCacheRange");
}

ConsoleFunction(populateAllFontCacheString, void, 2, 2, "(string) Generates the glyphs of the string in every "
                                                        "font cache.")
{
   auto header = [&](S32 count) { Con::printf("Populating font cache with string '%s' (%d fonts found)", argv[1], count); };
   forEveryFont(header, [&](const char* path, GFont* font) {
      if (!font->hasPlatformFont())
         Con::errorf("populateAllFontCacheString - font '%s' has no platform font! Cannot generate more characters.",
                     path);
      else
         font->measureTextPrecise(argv[1]);
   });
}

ConsoleFunction(populateAllFontCacheRange, void, 3, 3, "(rangeStart, rangeEnd) Generates the glyphs of the codes "
                                                       "from rangeStart up to, not including, rangeEnd in every "
                                                       "font cache.")
{
   const U32 first = codeArgument(argv[1]);
   const U32 last = codeArgument(argv[2]);
   // Checked before the search, so a reversed range gives one message instead of loading each font
   // for nothing.
   if (last < first)
   {
      Con::errorf("populateAllFontCacheRange - range start is after end!");
      return;
   }
   auto header = [&](S32 count) {
      Con::printf("Populating font cache with range 0x%x to 0x%x (%d fonts found)", first, last, count);
   };
   forEveryFont(header, [&](const char* path, GFont* font) {
      if (!font->hasPlatformFont())
      {
         Con::errorf("populateAllFontCacheRange - font '%s' has no platform font! Cannot generate more characters.",
                     path);
         // Leaves only the lambda; forEveryFont goes on with the next font.
         return;
      }
      Con::printf("   o Populating font '%s'", path);
      populateRange(font, first, last, "populateAllFontCacheRange");
   });
}

ConsoleFunction(dumpFontCacheStatus, void, 1, 1, "() Prints the state of every font cache.")
{
   auto header = [](S32 count) {
      printDashedLine();
      Con::errorf("   Font Cache Usage Report (%d fonts found)", count);
   };
   forEveryFont(header, [](const char*, GFont* font) { font->dumpInfo(); });
}

ConsoleFunction(writeFontCache, void, 1, 1, "() Writes every loaded font cache to its file.")
{
   // Unlike forEveryFont, this looks entries up with find instead of loading them, so a cache file
   // whose font has no instance is reported and left unwritten.
   WildcardMatch match("*.uft", MaxFontMatches);
   const U32 count = findFontResources(match);
   printDashedLine();
   Con::errorf("   Writing font cache to disk (%d fonts found)", S32(count));
   ResourceManager* manager = ResourceManager::get();
   for (const char* path : match.getMatches())
   {
      ResourceObject* entry = manager->find(path);
      // The cast gives null both for an entry without an instance and for an instance of another
      // type, so one test covers these and a missing entry.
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
      stream.finish(font->write(stream));
   }
}

ConsoleFunction(exportCachedFont, void, 6, 6, "(faceName, size, fileName, padding, spacing) Writes the font's "
                                             "glyphs as one strip image.")
{
   Resource<GFont> font = scriptFont("populateFontCacheString", argv[1], argv[2]);
   // codeArgument is reused for the padding and spacing, so a negative value reaches exportStrip
   // as 0.
   if (font.isValid())
      font->exportStrip(argv[3], codeArgument(argv[4]), codeArgument(argv[5]));
}

ConsoleFunction(importCachedFont, void, 6, 6, "(faceName, size, fileName, padding, spacing) Replaces the font's "
                                             "sheets with the glyphs of a strip image.")
{
   Resource<GFont> font = scriptFont("populateFontCacheString", argv[1], argv[2]);
   if (font.isValid())
      font->importStrip(argv[3], codeArgument(argv[4]), codeArgument(argv[5]));
}

ConsoleFunction(duplicateCachedFont, void, 4, 4, "(oldFaceName, size, newFaceName) Writes the font's cache under "
                                                "another face name.")
{
   // One clamped size both selects the source font and names the copy, so the two caches differ in
   // face name but not in size.
   const U32 size = GFont::clampFontSize(Platform::atoi(argv[2]), "duplicateCachedFont");
   Resource<GFont> font = GFont::create(argv[1], size, fontCacheDirectory());
   if (font.isNull())
   {
      Con::errorf(" o Couldn't find font : %s", argv[1]);
      return;
   }
   char path[256];
   // Only the path uses the new face name; the data written below comes from the font loaded under
   // the old one.
   GFont::getCacheFileName(path, sizeof(path), fontCacheDirectory(), argv[3], size, 0);
   FileStream stream;
   if (!ResourceManager::get()->openForWrite(stream, path, FileStream::Write))
   {
      Con::errorf("      o Could not open '%s' for write!", path);
      return;
   }
   Con::errorf("      o Writing duplicate font '%s' to disk...", path);
   stream.finish(font->write(stream));
}
