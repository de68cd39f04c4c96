// fontCacheTest.cpp -- glyph generation and packing, measuring, ".uft" cache files, strips and the font script functions.
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "dgl/gFont.h"
#include "dglTestSupport.h"
#include "platform/platformPaths.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <map>

using namespace dglTest;

namespace
{
   /// A platform font with made-up glyphs: every code below 0x2000 except
   /// tab is in the face; a glyph is 12 pixels tall, 10 wide (or as set),
   /// advances 11 (or as set), and its coverage bytes are a pattern of the
   /// code.  The space has no coverage and advances 5.
   class FakeFont : public PlatformFont
   {
   public:
      std::map<UTF16, U32> widths;
      std::map<UTF16, S32> advances;
      U32 rendered = 0;

      bool hasGlyph(UTF16 c) override { return c && c != '\t' && c < 0x2000; }
      U32 getHeight() const override { return 20; }
      U32 getAscent() const override { return 16; }
      bool createFont(const char*, U32, U32) override { return true; }
      const GlyphBitmap& renderGlyph(UTF16 c) override
      {
         rendered++;
         mGlyph = GlyphBitmap();
         if (c == ' ')
         {
            mGlyph.bitmapIndex = 0;
            mGlyph.xIncrement = 5;
            return mGlyph;
         }
         mGlyph.width = widths.count(c) ? widths[c] : 10;
         mGlyph.height = 12;
         mGlyph.xOrigin = 1;
         mGlyph.yOrigin = 10;
         mGlyph.xIncrement = advances.count(c) ? advances[c] : 11;
         mGlyph.bitmapData = new U8[mGlyph.width * mGlyph.height];
         for (U32 i = 0; i < mGlyph.width * mGlyph.height; i++)
            mGlyph.bitmapData[i] = U8(c + i) | 1;
         return mGlyph;
      }

   private:
      GlyphBitmap mGlyph;
   };

   std::vector<UTF16> units(const char* text)
   {
      std::vector<UTF16> out;
      for (const char* p = text; *p; p++)
         out.push_back(UTF16(U8(*p)));
      out.push_back(0);
      return out;
   }

   /// The coverage a glyph left on its sheet.
   std::vector<U8> sheetPixels(GFont& font, const GlyphBitmap& glyph, S32 dx = 0, S32 dy = 0)
   {
      std::vector<U8> out;
      GBitmap* sheet = font.getSheetBitmap(glyph.bitmapIndex);
      if (!sheet)
         return out;
      for (U32 y = 0; y < glyph.height; y++)
         for (U32 x = 0; x < glyph.width; x++)
            out.push_back(*sheet->getAddress(glyph.xOffset + dx + S32(x), glyph.yOffset + dy + S32(y)));
      return out;
   }

   std::vector<U8> cacheBytes(GFont& font)
   {
      std::vector<U8> block(1 << 20);
      MemStream stream(U32(block.size()), block.data(), false, true);
      EXPECT_TRUE(font.write(stream));
      block.resize(stream.getPosition());
      return block;
   }

   bool readCache(GFont& font, const std::vector<U8>& bytes)
   {
      std::vector<U8> copy(bytes);
      MemStream stream(U32(copy.size()), copy.empty() ? nullptr : copy.data(), true, false);
      return font.read(stream);
   }

   U32 u32At(const std::vector<U8>& bytes, size_t offset)
   {
      return U32(bytes[offset]) | U32(bytes[offset + 1]) << 8 | U32(bytes[offset + 2]) << 16 | U32(bytes[offset + 3]) << 24;
   }

   void putU32(std::vector<U8>& bytes, size_t offset, U32 value)
   {
      for (U32 i = 0; i < 4; i++)
         bytes[offset + i] = U8(value >> (8 * i));
   }

   /// A game folder as the working folder, a preferences folder inside the
   /// temporary folder, and a fresh resource manager over the game.
   class FontCache : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         mOldWorkingDirectory = Platform::workingDirectory();
         const char* oldData = std::getenv("XDG_DATA_HOME");
         mOldDataHome = oldData ? oldData : "";
         setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
         fs::create_directories(game + "/fonts");
         Platform::changeWorkingDirectory(game.c_str());
         ResourceManager::create();
         ResourceManager::get()->addResPath(game.c_str());
         Con::setVariable("$GUI::fontCacheDirectory", "fonts");
      }
      void TearDown() override
      {
         ResourceManager::destroy();
         Platform::changeWorkingDirectory(mOldWorkingDirectory.c_str());
         if (mOldDataHome.empty())
            unsetenv("XDG_DATA_HOME");
         else
            setenv("XDG_DATA_HOME", mOldDataHome.c_str(), 1);
      }

      ResourceManager* rm() { return ResourceManager::get(); }
      std::string prefsFile(const std::string& name) { return std::string(getPrefsPath(name.c_str())); }

      ConsoleCapture console;
      TempFolder folder;
      std::string game = folder / "game";
      std::string mOldWorkingDirectory;
      std::string mOldDataHome;
   };
}

TEST(Font, RowPackingOnSheets)
{
   GFont font;
   FakeFont* fake = new FakeFont;
   font.setPlatformFont(fake);
   EXPECT_EQ(20, font.getHeight());
   EXPECT_EQ(16, font.getBaseline());
   EXPECT_EQ(4, font.getDescent());

   // 25 glyphs of 10 pixels fill a row to x 250; the next one starts a row.
   for (UTF16 c = 'A'; c < 'A' + 25; c++)
      ASSERT_TRUE(font.loadCharInfo(c));
   const GlyphBitmap& last = font.getCharInfo('A' + 24);
   EXPECT_EQ(240, last.xOffset);
   EXPECT_EQ(0, last.yOffset);
   const GlyphBitmap& next = font.getCharInfo('A' + 25);
   EXPECT_EQ(0, next.xOffset);
   EXPECT_EQ(20, next.yOffset);
   EXPECT_EQ(0, next.bitmapIndex);
   EXPECT_TRUE(font.isDirty());

   // A glyph keeps its coverage on the sheet.
   const GlyphBitmap& a = font.getCharInfo('A');
   ASSERT_NE(nullptr, a.bitmapData);
   EXPECT_EQ(std::vector<U8>(a.bitmapData, a.bitmapData + 120), sheetPixels(font, a));

   // Rows run down to the sheet's end, then a new sheet starts.
   U32 generated = 26;
   while (font.getSheetCount() < 2)
      ASSERT_TRUE(font.loadCharInfo(UTF16('A' + generated++)));
   EXPECT_EQ(12u * 25 + 1, generated);   // 12 rows of 25 fit (row 12 would reach 260)
   const GlyphBitmap& first = font.getCharInfo(UTF16('A' + generated - 1));
   EXPECT_EQ(1, first.bitmapIndex);
   EXPECT_EQ(0, first.xOffset);
   EXPECT_EQ(0, first.yOffset);

   // Wide glyphs are clipped to the sheet; unknown codes give the empty record.
   fake->widths[0x1000] = 300;
   ASSERT_TRUE(font.loadCharInfo(0x1000));
   EXPECT_EQ(300u, font.getCharInfo(0x1000).width);
   EXPECT_FALSE(font.loadCharInfo(0x3000));
   EXPECT_EQ(&GFont::getDefaultCharInfo(), &font.getCharInfo(0x3000));
   const U32 renders = fake->rendered;
   font.getCharInfo('A');
   EXPECT_EQ(renders, fake->rendered);   // generated once
}

TEST(Font, MeasuringAndBreaking)
{
   GFont font;
   FakeFont* fake = new FakeFont;
   font.setPlatformFont(fake);
   fake->widths['W'] = 15;   // wider than its advance of 11: a 4-pixel overhang

   EXPECT_EQ(33u, font.measureTextN(units("AB\x7F").data(), 3));
   EXPECT_EQ(22u, font.measureTextN(units("ABC").data(), 2));
   EXPECT_EQ(11u, font.measureTextN(units("A\0B").data(), 5));   // the NUL ends it
   EXPECT_EQ(0u, font.measureTextN(units("").data(), 5));
   EXPECT_EQ(0u, font.measureTextN(nullptr, 5));
   EXPECT_EQ(0u, font.measureTextN(units("A").data(), 0));
   // A tab the font lacks counts three spaces; codes it lacks count nothing.
   std::vector<UTF16> tabbed = { 'A', '\t', 0x3000, 'B', 0 };
   EXPECT_EQ(11u + 15 + 11, font.measureTextN(tabbed.data(), 4));

   // The overhang counts only in the precise form.
   EXPECT_EQ(22u, font.measureTextN(units("AW").data(), 2));
   EXPECT_EQ(26u, font.measureTextNPrecise(units("AW").data(), 2));
   EXPECT_EQ(22u, font.measureTextNPrecise(units("WA").data(), 2));
   EXPECT_EQ(26u, font.measureTextNPreciseUTF8(reinterpret_cast<const UTF8*>("AW"), 2));
   EXPECT_EQ(22u, font.measureText(reinterpret_cast<const UTF8*>("AW")));
   EXPECT_EQ(0u, font.measureText(nullptr));

   struct Break
   {
      const char* text;
      U32 width;
      bool onBlank;
      U32 expected;
   };
   const Break cases[] = {
      { "AAAA", 100, true, 4 },   // everything fits
      { "AAAA", 33, false, 3 },   // 3 x 11 = 33
      { "AAAA", 32, false, 2 },
      { "AA AA", 40, true, 3 },   // after the blank
      { "AA AA", 40, false, 4 },  // 11 + 11 + 5 + 11 = 38: the 5th glyph does not fit
      { "AAAAAA", 30, true, 2 },  // no blank: where it stops
      { "A\tAA", 30, true, 2 },   // a tab is a blank
   };
   for (const Break& c : cases)
   {
      std::vector<UTF16> text = units(c.text);
      EXPECT_EQ(c.expected, font.findBreakPosition(text.data(), U32(text.size() - 1), c.width, c.onBlank)) << c.text;
   }
}

TEST(Font, CacheFilesRoundTripAndAnEmptyFontHasNoTable)
{
   GFont empty;
   empty.setPlatformFont(new FakeFont);
   std::vector<U8> bytes = cacheBytes(empty);
   // ... glyph count 0, sheet count 0, packing 0 0, no sheet, first 2^31 - 1, last 0, nothing more.
   ASSERT_GE(bytes.size(), 24u);
   EXPECT_EQ(0x7FFFFFFFu, u32At(bytes, bytes.size() - 8));
   EXPECT_EQ(0u, u32At(bytes, bytes.size() - 4));
   EXPECT_EQ(0xFFFFFFFFu, u32At(bytes, bytes.size() - 12));

   GFont font;
   font.setPlatformFont(new FakeFont);
   for (UTF16 c : { UTF16('A'), UTF16(' '), UTF16('z'), UTF16(0x1234) })
      font.getCharInfo(c);
   bytes = cacheBytes(font);
   EXPECT_EQ(3u, u32At(bytes, 0));

   GFont back;
   ASSERT_TRUE(readCache(back, bytes));
   EXPECT_FALSE(back.isDirty());
   EXPECT_FALSE(back.hasPlatformFont());
   EXPECT_EQ(4u, back.getGlyphCount());
   EXPECT_EQ(1u, back.getSheetCount());
   EXPECT_EQ(20, back.getHeight());
   EXPECT_EQ(16, back.getAscent());
   for (UTF16 c : { UTF16('A'), UTF16(' '), UTF16('z'), UTF16(0x1234) })
   {
      EXPECT_EQ(font.getRemapIndex(c), back.getRemapIndex(c));
      const GlyphBitmap& a = font.getCharInfo(c);
      const GlyphBitmap& b = back.getCharInfo(c);
      EXPECT_EQ(a.bitmapIndex, b.bitmapIndex);
      EXPECT_EQ(a.xOffset, b.xOffset);
      EXPECT_EQ(a.width, b.width);
      EXPECT_EQ(a.yOrigin, b.yOrigin);
      EXPECT_EQ(a.xIncrement, b.xIncrement);
      EXPECT_EQ(sheetPixels(font, a), sheetPixels(back, b));
   }
   EXPECT_EQ(-1, back.getRemapIndex('B'));
   EXPECT_FALSE(back.hasGlyph('B'));   // no platform font: only what the cache holds
   EXPECT_EQ(bytes, cacheBytes(back));
}

TEST(Font, CorruptCacheFilesAreRefused)
{
   ConsoleCapture console;
   GFont font;
   font.setPlatformFont(new FakeFont);
   for (UTF16 c = 'A'; c <= 'E'; c++)
      font.getCharInfo(c);
   const std::vector<U8> good = cacheBytes(font);

   // Offsets: version 0, face (1 + 0 bytes), six U32 to 29, glyph count at 29.
   const size_t glyphCountAt = 4 + 1 + 24;
   const size_t firstGlyphAt = glyphCountAt + 4;
   // The table block is the last thing: first, last, size, bytes.
   size_t sizeAt = 0;
   for (size_t at = firstGlyphAt; at + 4 <= good.size(); at++)
      if (u32At(good, at) == 'A' && u32At(good, at + 4) == 'E' && at + 12 + u32At(good, at + 8) == good.size())
         sizeAt = at + 8;
   ASSERT_NE(0u, sizeAt);

   auto table = [&](U32 first, std::vector<S32> entries) {
      std::vector<U8> raw;
      for (S32 e : entries)
         for (int shift = 24; shift >= 0; shift -= 8)
            raw.push_back(U8(U32(e) >> shift));
      uLongf size = compressBound(uLong(raw.size()));
      std::vector<U8> packed(size);
      compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9);
      packed.resize(size);
      std::vector<U8> out(good.begin(), good.begin() + sizeAt - 8);
      std::vector<U8> head(12);
      putU32(head, 0, first);
      putU32(head, 4, first + U32(entries.size()) - 1);
      putU32(head, 8, U32(packed.size()));
      out.insert(out.end(), head.begin(), head.end());
      out.insert(out.end(), packed.begin(), packed.end());
      return out;
   };
   auto patched = [&](size_t at, U32 value) {
      std::vector<U8> bytes = good;
      putU32(bytes, at, value);
      return bytes;
   };
   std::vector<U8> sheetIndex = good;
   sheetIndex[firstGlyphAt] = 7;   // glyph 0 on sheet 7 of 1

   // A well-formed table written by the test reads, so the variants below
   // fail for the reason they show.
   GFont check;
   ASSERT_TRUE(readCache(check, table('A', { 0, 1, 2, 3, 4 })));

   struct Bad
   {
      const char* what;
      std::vector<U8> bytes;
      const char* message;
   };
   const std::vector<Bad> cases = {
      { "version 2", patched(0, 2), "not a font cache of version 3" },
      { "size past the largest", patched(5, GFont::MaxFontSize + 1), "font size 241 is above the largest, 240" },
      { "glyph count past the data", patched(glyphCountAt, 100000), "glyph records do not fit" },
      { "glyph on a missing sheet", sheetIndex, "a glyph lies on a sheet that does not exist" },
      { "table past 0xFFFF", table(0xFFFE, { 0, 1, 2 }), "the character table goes past 0xFFFF" },
      { "table entry past the glyphs", table('A', { 0, 1, 2, 3, 9 }), "names a glyph that does not exist" },
      { "short table", patched(sizeAt - 4, 'F'), "invalid remap table data!" },
      { "table size past the end", patched(sizeAt, 0x7FFFFFF0), "does not fit the file" },
   };
   for (const Bad& c : cases)
   {
      console.clear();
      GFont target;
      EXPECT_FALSE(readCache(target, c.bytes)) << c.what;
      EXPECT_TRUE(sawContaining(Con::LevelError, c.message)) << c.what;
      EXPECT_EQ(0u, target.getGlyphCount()) << c.what;
      EXPECT_EQ(0u, target.getSheetCount()) << c.what;
   }

   // Every cut of the file is refused.
   for (size_t n = 0; n < good.size(); n++)
   {
      GFont target;
      EXPECT_FALSE(readCache(target, std::vector<U8>(good.begin(), good.begin() + n))) << n;
   }
}

TEST(Font, StripsExportAndImportTheGlyphs)
{
   TempFolder folder;
   ResourceManager::create();
   ConsoleCapture console;
   {
      GFont font;
      font.setPlatformFont(new FakeFont);
      std::vector<std::vector<U8>> before;
      for (UTF16 c = 'A'; c < 'A' + 30; c++)
         before.push_back(std::vector<U8>(font.getCharInfo(c).bitmapData, font.getCharInfo(c).bitmapData + 120));
      font.getCharInfo(' ');

      const std::string strip = folder / "strip.png";
      font.exportStrip(strip.c_str(), 2, 1);
      GBitmap exported;
      ASSERT_TRUE(readWith(exported, readBytes(strip), &GBitmap::readPNG));
      EXPECT_EQ((10u + 4 + 1) * 30 + 5, exported.getWidth());   // the space counts its padding too
      EXPECT_EQ(12u + 16 - 10 + 4, exported.getHeight());   // glyph height + baseline - y origin + padding

      // Exports keep to the folders the game may write.
      ResourceManager::get()->setWriteablePath((folder / "game").c_str());
      const std::string outside = folder / "outside.png";
      font.exportStrip(outside.c_str(), 2, 1);
      EXPECT_TRUE(sawContaining(Con::LevelError, "GFont::exportStrip - '" + outside + "' lies outside"));
      EXPECT_TRUE(readBytes(outside).empty());
      ResourceManager::get()->setWriteablePath("");

      ResourceManager::get()->addResPath(folder.path().c_str());
      font.importStrip(strip.c_str(), 2, 1);
      for (UTF16 c = 'A'; c < 'A' + 30; c++)
      {
         const GlyphBitmap& glyph = font.getCharInfo(c);
         EXPECT_EQ(15u, glyph.width);
         EXPECT_EQ(16u, glyph.height);
         EXPECT_EQ(12, glyph.xIncrement);
         // The glyph's own pixels sit at (padding + spacing, padding) in its piece.
         std::vector<U8> got;
         GBitmap* sheet = font.getSheetBitmap(glyph.bitmapIndex);
         ASSERT_NE(nullptr, sheet);
         for (S32 y = 0; y < 12; y++)
            for (S32 x = 0; x < 10; x++)
               got.push_back(*sheet->getAddress(glyph.xOffset + 3 + x, glyph.yOffset + 2 + y));
         EXPECT_EQ(before[c - 'A'], got) << char(c);
      }

      // A glyph made after the import lands on a fresh sheet, not on top of
      // the imported ones.
      const U32 sheets = font.getSheetCount();
      const GlyphBitmap& later = font.getCharInfo('z');
      EXPECT_EQ(sheets, later.bitmapIndex);

      // A missing strip changes nothing: the sheets (and what is drawn from
      // them) stay, and a font read clean from its cache stays clean.
      GFont cached;
      ASSERT_TRUE(readCache(cached, cacheBytes(font)));
      const GlyphBitmap& kept = cached.getCharInfo('B');
      const std::vector<U8> keptPixels = sheetPixels(cached, kept);
      ASSERT_FALSE(keptPixels.empty());
      cached.importStrip((folder / "none.png").c_str(), 2, 1);
      EXPECT_TRUE(sawContaining(Con::LevelError, "GFont::importStrip - could not load file"));
      EXPECT_EQ(font.getSheetCount(), cached.getSheetCount());
      EXPECT_EQ(keptPixels, sheetPixels(cached, cached.getCharInfo('B')));
      EXPECT_FALSE(cached.isDirty());
   }
   ResourceManager::destroy();
}

TEST_F(FontCache, FallbackFacesEndInAKnownFontWithAWarning)
{
   std::unique_ptr<PlatformFont> font(GFont::createPlatformFont("arial", 14, 0));
   ASSERT_NE(nullptr, font);
   EXPECT_TRUE(console.saw("Loading platform font failed, trying font fallbacks..."));
   EXPECT_TRUE(sawContaining(Con::LevelWarning, "GFont::createPlatformFont() - font 'arial' is missing, using '"));
   EXPECT_TRUE(font->hasGlyph('A'));

   console.clear();
   std::unique_ptr<PlatformFont> known(GFont::createPlatformFont("DejaVu Sans", 14, 0));
   ASSERT_NE(nullptr, known);
   EXPECT_EQ(0u, console.count());
}

TEST_F(FontCache, AMissingFaceStillGivesAFontThatDrawsUnderItsOwnName)
{
   Resource<GFont> font;
   {
      GFont::Requester requester("profile", "TitleProfile");
      font = GFont::create("No Such Face Anywhere", 14, "fonts");
   }
   ASSERT_TRUE(font.isValid());
   // The warning says which font, at which size, and who asked.
   EXPECT_TRUE(console.saw("Font 'No Such Face Anywhere' at size 14 was asked for by profile TitleProfile."));
   EXPECT_TRUE(font->hasPlatformFont());
   EXPECT_TRUE(console.saw("Loading platform font failed, trying font fallbacks..."));
   EXPECT_TRUE(sawContaining(Con::LevelWarning, "font 'No Such Face Anywhere' is missing, using '"));
   EXPECT_GT(font->getHeight(), 10);
   EXPECT_GT(font->measureText(reinterpret_cast<const UTF8*>("Hello")), 20u);
   // The cache keeps the name the game asked for, so the next run finds it.
   EXPECT_STREQ("No Such Face Anywhere", font->getFontFaceName());
   EXPECT_STREQ(prefsFile("fonts/No Such Face Anywhere 14 (ansi).uft").c_str(), font->getCacheFilePath());
}

TEST_F(FontCache, GeneratedGlyphsAreCachedAndReadBackWithoutRasterising)
{
   const std::string name = "fonts/DejaVu Sans 14 (ansi).uft";
   std::vector<U8> sheet;
   U32 width = 0;
   {
      Resource<GFont> font = GFont::create("DejaVu Sans", 14, "fonts");
      ASSERT_TRUE(font.isValid());
      EXPECT_TRUE(font->hasPlatformFont());
      EXPECT_STREQ(prefsFile(name).c_str(), font->getCacheFilePath());
      for (UTF16 c = 'A'; c <= 'Z'; c++)
         ASSERT_TRUE(font->loadCharInfo(c));
      width = font->measureText(reinterpret_cast<const UTF8*>("HELLO"));
      EXPECT_GT(width, 30u);
      sheet = pixels(*font->getSheetBitmap(0));
   }
   // The dirty font writes itself when the purge destroys it.
   rm()->purge();
   ASSERT_TRUE(fs::exists(prefsFile(name)));

   // Put the cache into the game tree: the next font comes from the file.
   fs::rename(prefsFile(name), game + "/" + name);
   rm()->addResPath(game.c_str());
   {
      Resource<GFont> font = GFont::create("DejaVu Sans", 14, "fonts");
      ASSERT_TRUE(font.isValid());
      EXPECT_FALSE(font->isDirty());
      EXPECT_EQ(26u, font->getGlyphCount());
      EXPECT_EQ(sheet, pixels(*font->getSheetBitmap(0)));
      EXPECT_EQ(width, font->measureText(reinterpret_cast<const UTF8*>("HELLO")));
      EXPECT_FALSE(font->isDirty());   // everything came from the cache
   }
   // A clean font is not written again.
   fs::remove(game + "/" + name);
   rm()->purge();
   EXPECT_FALSE(fs::exists(game + "/" + name));
   EXPECT_FALSE(fs::exists(prefsFile(name)));
}

TEST_F(FontCache, ACorruptCacheFileIsRebuiltFromTheSystemFont)
{
   writeBytes(game + "/fonts/DejaVu Sans 12 (ansi).uft", { 3, 0, 0, 0, 5, 'D', 'e', 'j' });
   rm()->addResPath(game.c_str());
   Resource<GFont> font = GFont::create("DejaVu Sans", 12, "fonts");
   ASSERT_TRUE(font.isValid());
   EXPECT_TRUE(font->hasPlatformFont());
   EXPECT_TRUE(font->hasGlyph('x'));
   EXPECT_TRUE(sawContaining(Con::LevelError, "GFont::read()"));
}

TEST_F(FontCache, ScriptFunctionsFillDumpAndWriteTheCaches)
{
   Con::evaluate("populateFontCacheRange(\"DejaVu Sans\", 13, 65, 91);");
   Resource<GFont> font = GFont::create("DejaVu Sans", 13, "fonts");
   ASSERT_TRUE(font.isValid());
   EXPECT_EQ(26u, font->getGlyphCount());
   EXPECT_NE(-1, font->getRemapIndex('Z'));
   EXPECT_EQ(-1, font->getRemapIndex('['));

   Con::evaluate("populateFontCacheString(\"DejaVu Sans\", 13, \"abc\");");
   EXPECT_EQ(29u, font->getGlyphCount());

   Con::evaluate("populateFontCacheRange(\"DejaVu Sans\", 13, 91, 65);");
   EXPECT_TRUE(console.saw("populateFontCacheRange - range start is after end!"));
   Con::evaluate("populateFontCacheRange(\"DejaVu Sans\", 13, 57632, 57634);");   // private use, not in the face
   EXPECT_TRUE(console.saw("populateFontCacheRange - skipping invalid char 0xe120"));

   console.clear();
   Con::evaluate("dumpFontCacheStatus();");
   EXPECT_TRUE(console.saw("   Font Cache Usage Report (1 fonts found)"));
   EXPECT_TRUE(console.saw("   'DejaVu Sans' 13pt"));
   EXPECT_TRUE(console.saw("      - 1 texture sheets, 29 mapped characters."));
   EXPECT_TRUE(console.saw("      - Codepoints range from 0x41 to 0x63."));
   EXPECT_TRUE(console.saw("      - Platform font is present."));

   Con::evaluate("writeFontCache();");
   const std::string written = prefsFile("fonts/DejaVu Sans 13 (ansi).uft");
   EXPECT_TRUE(console.saw("      o Writing '" + written + "' to disk..."));
   ASSERT_TRUE(fs::exists(written));
   GFont back;
   {
      FileStream stream;
      ASSERT_TRUE(stream.open(written.c_str(), FileStream::Read));
      ASSERT_TRUE(back.read(stream));
   }
   EXPECT_EQ(29u, back.getGlyphCount());

   Con::evaluate("duplicateCachedFont(\"DejaVu Sans\", 13, \"Copied Face\");");
   EXPECT_TRUE(console.saw("      o Writing duplicate font 'fonts/Copied Face 13 (ansi).uft' to disk..."));
   EXPECT_TRUE(fs::exists(game + "/fonts/Copied Face 13 (ansi).uft"));
}

TEST_F(FontCache, SizesStopAtTheLargest)
{
   // Without the cap this one call rasterises at a cell height of 2^31 pixels.
   Con::evaluate("populateFontCacheString(\"DejaVu Sans\", 2147483647, \"ab\");");
   EXPECT_TRUE(console.saw("populateFontCacheString - font size 2147483647 is above the largest, 240; using 240."));
   Resource<GFont> font = GFont::create("DejaVu Sans", GFont::MaxFontSize, "fonts");
   ASSERT_TRUE(font.isValid());
   EXPECT_EQ(GFont::MaxFontSize, font->getFontSize());
   EXPECT_EQ(2u, font->getGlyphCount());
   EXPECT_LT(font->getHeight(), S32(GFont::SheetSize));

   // Any other way a font is made ends at the same font.
   Resource<GFont> again = GFont::create("DejaVu Sans", 100000, "fonts");
   EXPECT_TRUE(console.saw("GFont::create - font size 100000 is above the largest, 240; using 240."));
   EXPECT_EQ(font.getInstance(), again.getInstance());
   EXPECT_EQ(0u, GFont::clampFontSize(-3, "test"));
   EXPECT_EQ(12u, GFont::clampFontSize(12, "test"));
}

TEST(Font, ReadsACacheFileMadeOutsideTheEngine)
{
   GFont font;
   ASSERT_TRUE(readCache(font, fixture("twoGlyphs.uft")));
   EXPECT_STREQ("Fuzz Face", font.getFontFaceName());
   EXPECT_EQ(12u, font.getFontSize());
   EXPECT_EQ(10, font.getHeight());
   EXPECT_EQ(3, font.getDescent());
   EXPECT_EQ(3u, font.getGlyphCount());
   ASSERT_EQ(1u, font.getSheetCount());
   EXPECT_EQ(16u, font.getSheetBitmap(0)->getWidth());
   EXPECT_EQ(GBitmap::Alpha, font.getSheetBitmap(0)->getFormat());

   const GlyphBitmap& b = font.getCharInfo('B');
   EXPECT_EQ(5, b.xOffset);
   EXPECT_EQ(5u, b.width);
   EXPECT_EQ(9u, b.height);
   EXPECT_EQ(6, b.xIncrement);
   EXPECT_EQ(U8(5 * 16 + 2), *font.getSheetBitmap(0)->getAddress(5, 2));   // the sheet's pattern
   EXPECT_EQ(6u + 6 + 3, font.measureTextN(units("AB C").data(), 4));     // 'C' is not in the cache
   EXPECT_EQ(-1, font.getRemapIndex(0x21));
}
