// gFont.cpp -- glyph generation, sheet packing, measuring, and the ".uft" font cache files.
#include "dgl/gFont.h"

#include "console/consoleOutput.h"
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "dgl/bitmapStreamIO.h"
#include "dgl/gBitmap.h"
#include "platform/mutex.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <zlib.h>

#include <algorithm>

namespace
{
   GFontSheetTextures* sSheetTextures = nullptr;
   // Counting across all fonts keeps two sheets from getting the same name.
   S32 sSheetCounter = 0;   ///< shared by "newfont_%d" and "font_%d"
   const GlyphBitmap sEmptyGlyph;

   // A 2-byte sheet index and seven 4-byte values: 2 + 7 * 4 = 30. It must change together with
   // the record loops in read and write.
   constexpr U32 GlyphRecordBytes = 30;
   constexpr U32 NoSheet = 0xFFFFFFFF;
   // Larger than any character code. A font with no mapped character is written with this as first
   // and 0 as last, and last < first tells the reader that no table follows.
   constexpr U32 NoFirstCode = 0x7FFFFFFF;
}

void GFont::setSheetTextures(GFontSheetTextures* textures)
{
   sSheetTextures = textures;
}

GFontSheetTextures* GFont::getSheetTextures()
{
   return sSheetTextures;
}

const GlyphBitmap& GFont::getDefaultCharInfo()
{
   return sEmptyGlyph;
}

GFont::GFont()
   : mPlatformFont(nullptr),
     mCurrentX(0),
     mCurrentY(0),
     mCurrentSheet(-1),
     mDirty(false),
     mCacheFilePath(nullptr),
     mFaceName(""),
     mSize(0),
     mCharSet(0),
     mHeight(0),
     mBaseline(0),
     mAscent(0),
     mDescent(0),
     mRemapTable(new S32[TableSize]),
     mMutex(Mutex::create())
{
   for (U32 i = 0; i < TableSize; i++)
      mRemapTable[i] = -1;
}

GFont::~GFont()
{
   // The cache is written before clearGlyphs, since write needs the glyph list, the sheets and the
   // table. An unchanged font has mDirty false and leaves its file alone.
   if (mDirty && mCacheFilePath && *mCacheFilePath)
   {
      FileStream stream;
      ResourceManager* manager = ResourceManager::get();
      if (manager && manager->openForWrite(stream, mCacheFilePath, FileStream::Write))
         stream.finish(write(stream));
   }
   clearGlyphs();
   delete[] mRemapTable;
   delete mPlatformFont;
   delete mMutex;
}

// The three stores are emptied together because they refer to each other: table entries index the
// glyph list, and glyphs index the sheets. A current sheet of -1 goes with an empty sheet list.
void GFont::clearGlyphs()
{
   for (GlyphBitmap& glyph : mCharInfoList)
      delete[] glyph.bitmapData;
   mCharInfoList.clear();
   releaseSheets();
   for (U32 i = 0; i < TableSize; i++)
      mRemapTable[i] = -1;
   mCurrentX = mCurrentY = 0;
   mCurrentSheet = -1;
}

void GFont::releaseSheets()
{
   // The texture is released before its bitmap is deleted, because it was registered with a
   // pointer to that bitmap.
   for (Sheet& sheet : mSheets)
   {
      if (sSheetTextures && sheet.texture)
         sSheetTextures->releaseSheet(sheet.texture);
      delete sheet.bitmap;
   }
   mSheets.clear();
}

//-----------------------------------------------------------------------------
// Making fonts

void GFont::getCacheFileName(char* buffer, U32 size, const char* cacheDirectory, const char* faceName, U32 fontSize,
                             U32 charset)
{
   // The name never takes more than 256 bytes, even in a larger buffer. Face "Arial" at size 14 in
   // "fonts" gives "fonts/Arial 14 (" followed by the charset name and ").uft", so face, size and
   // charset together select the cache file.
   const U32 limit = size < 256 ? size : 256;
   Platform::sprintf(buffer, limit, "%s/%s %d (%s).uft", cacheDirectory ? cacheDirectory : "",
                     faceName ? faceName : "", S32(fontSize), getCharSetName(charset));
}

// The 64-bit parameter lets callers pass signed or computed sizes unconverted: -5 arrives as -5
// and becomes 0 instead of a huge unsigned number.
U32 GFont::clampFontSize(S64 size, const char* origin)
{
   if (size < 0)
      return 0;
   if (size <= S64(MaxFontSize))
      return U32(size);
   Con::warnf("%s - font size %lld is above the largest, %u; using %u.", origin ? origin : "GFont",
              (long long)size, MaxFontSize, MaxFontSize);
   return MaxFontSize;
}

namespace
{
   const char* gFontRequester = nullptr;

   /// Which font, at which size, and who asked for it.
   const char* requestText(const char* faceName, U32 size)
   {
      // The buffer is static, so the text holds only until the next call; print it at once.
      static char text[512];
      Platform::sprintf(text, sizeof(text), "Font '%s' at size %u was asked for by %s.", faceName ? faceName : "", size,
                        gFontRequester ? gFontRequester : "the engine");
      return text;
   }
}

// Requesters form a stack through mPrevious: the newest is named in messages and its destructor
// brings back the one before. They must end in reverse order of creation, as local variables do,
// because gFontRequester points into this object's own mText.
GFont::Requester::Requester(const char* kind, const char* name) : mPrevious(gFontRequester)
{
   Platform::sprintf(mText, sizeof(mText), "%s %s", kind, name && *name ? name : "(unnamed)");
   gFontRequester = mText;
}

GFont::Requester::~Requester()
{
   gFontRequester = mPrevious;
}

PlatformFont* GFont::createPlatformFont(const char* faceName, U32 size, U32 charset)
{
   size = clampFontSize(size, "GFont::createPlatformFont");
   if (PlatformFont* font = PlatformFont::openSystemFont(faceName, size, charset))
      return font;
   Con::warnf("Loading platform font failed, trying font fallbacks...");

   const char* face = faceName ? faceName : "";
   // Walks a fixed chain of names: "Lucida Console" tries Monaco, Courier and then Helvetica,
   // while any other unknown face goes straight to Helvetica. Helvetica ends the loop, so it
   // cannot run forever. The comparison must ignore case, since the names set here are capitalised
   // and two of those compared are not.
   for (;;)
   {
      const char* next = "Helvetica";
      if (Platform::stricmp(face, "Helvetica") == 0)
         break;
      if (Platform::stricmp(face, "lucida console") == 0)
         next = "Monaco";
      else if (Platform::stricmp(face, "monaco") == 0)
         next = "Courier";
      if (PlatformFont* font = PlatformFont::openSystemFont(next, size, charset))
         return font;
      face = next;
   }

   // The named fallbacks are often missing on this platform: take the face
   // the system itself would show for the name.
   char family[256];
   if (PlatformFont* font = PlatformFont::openSubstituteFont(faceName ? faceName : "", size, charset, family,
                                                              sizeof(family)))
   {
      Con::warnf("GFont::createPlatformFont() - font '%s' is missing, using '%s' instead.", faceName ? faceName : "",
                 family);
      Con::warnf("%s", requestText(faceName, size));
      return font;
   }
   Con::errorf("Font fallback utterly failed.");
   Con::errorf("%s", requestText(faceName, size));
   return nullptr;
}

// Takes ownership of font and derives the metrics from it: height 16 and ascent 12 give baseline
// 12 and descent 4. A null font leaves the metrics as they are.
void GFont::setPlatformFont(PlatformFont* font)
{
   delete mPlatformFont;
   mPlatformFont = font;
   if (font)
   {
      mHeight = S32(font->getHeight());
      mAscent = S32(font->getAscent());
      mBaseline = mAscent;
      mDescent = mHeight - mAscent;
   }
}

// Unlike setPlatformFont this leaves the metrics alone: the font has just been read from a cache
// file, and the sheets were packed with the height stored there.
void GFont::attachPlatformFont()
{
   delete mPlatformFont;
   mPlatformFont = createPlatformFont(mFaceName, mSize, mCharSet);
}

Resource<GFont> GFont::create(const char* faceName, U32 size, const char* cacheDirectory, U32 charset)
{
   ResourceManager* manager = ResourceManager::get();
   if (!manager || !faceName)
      return Resource<GFont>();
   size = clampFontSize(size, "GFont::create");

   char path[256];
   getCacheFileName(path, sizeof(path), cacheDirectory, faceName, size, charset);
   // A cache file the manager already knows is used at its full path. Otherwise the path in the
   // preferences folder is taken, or the plain relative path when there is none. The destructor
   // later writes to the path chosen here.
   StringTableEntry cachePath = nullptr;
   if (ResourceObject* entry = manager->find(path))
   {
      char full[1024];
      if (entry->getFullPath(full, sizeof(full)))
         cachePath = StringTable::insert(full);
   }
   if (!cachePath)
   {
      StringTableEntry prefs = getPrefsPath(path);
      cachePath = prefs ? prefs : StringTable::insert(path);
   }

   Resource<GFont> font(manager->load(cachePath));
   // A resource of another type under this path is dropped like a missing one, and a new font is
   // made. A cached font gets its path here because read does not set it.
   if (font.isValid() && dynamic_cast<GFont*>(font.getInstance()))
   {
      font->mCacheFilePath = cachePath;
      return font;
   }
   font.clear();

   GFont* made = new GFont;
   // The font is made even when no platform font could be opened. It then has zero metrics, and
   // getCharInfo gives the empty glyph for every code.
   made->setPlatformFont(createPlatformFont(faceName, size, charset));
   made->mFaceName = StringTable::insert(faceName);
   made->mSize = size;
   made->mCharSet = charset;
   made->mCacheFilePath = cachePath;
   made->addSheet();
   if (!manager->add(cachePath, made, false))
   {
      delete made;
      return Resource<GFont>();
   }
   return Resource<GFont>(manager->load(cachePath));
}

//-----------------------------------------------------------------------------
// Glyphs and sheets

bool GFont::hasGlyph(UTF16 code)
{
   // The table is asked first so that characters from the cache file count even when the platform
   // font is missing.
   if (mRemapTable[code] != -1)
      return true;
   return mPlatformFont && mPlatformFont->hasGlyph(code);
}

// Looking up a character may create it: the first request renders the glyph and packs it into a
// sheet. The result refers to an entry of mCharInfoList, which grows with each new glyph, so copy
// what must outlive the next lookup.
const GlyphBitmap& GFont::getCharInfo(UTF16 code)
{
   if (mRemapTable[code] == -1 && !loadCharInfo(code))
      return sEmptyGlyph;
   const S32 index = mRemapTable[code];
   return index >= 0 ? mCharInfoList[U32(index)] : sEmptyGlyph;
}

bool GFont::loadCharInfo(UTF16 code)
{
   if (mRemapTable[code] != -1)
      return true;
   if (!mPlatformFont || !mPlatformFont->hasGlyph(code))
      return false;

   MutexLock lock(mMutex);
   // The test is repeated under the lock. Two threads can both see -1 above; without this the
   // second would render the glyph again and add a duplicate.
   if (mRemapTable[code] != -1)
      return true;   // another thread made it meanwhile
   GlyphBitmap glyph = mPlatformFont->renderGlyph(code);
   // A glyph without pixels takes no room on a sheet but is still listed, since its advance counts
   // in measuring. addGlyph must run before pushBack because it fills in the sheet and position
   // that the list entry copies.
   if (glyph.bitmapData)
      addGlyph(glyph);
   mCharInfoList.pushBack(glyph);
   // The index is entered only once the list holds the glyph, so it never names an entry that does
   // not exist yet. From here the list owns the glyph's pixels, and clearGlyphs frees them.
   mRemapTable[code] = S32(mCharInfoList.size() - 1);
   mDirty = true;
   return true;
}

StringTableEntry GFont::nextSheetName(const char* prefix)
{
   char name[64];
   Platform::sprintf(name, sizeof(name), "%s_%d", prefix, sSheetCounter++);
   return StringTable::insert(name);
}

// The font owns bitmap from here on. Without a texture interface the sheet is kept with a null
// texture, so packing, measuring and writing the cache still work.
void GFont::appendSheet(GBitmap* bitmap, const char* prefix, bool nearestFilter)
{
   const StringTableEntry name = nextSheetName(prefix);
   Sheet sheet = { bitmap, nullptr };
   if (sSheetTextures)
      sheet.texture = sSheetTextures->registerSheet(name, bitmap, nearestFilter);
   mSheets.pushBack(sheet);
}

void GFont::addSheet()
{
   GBitmap* bitmap = new GBitmap(SheetSize, SheetSize, false, GBitmap::Alpha);
   // allocateBitmap fills new blocks with 0xFF, which would be full coverage in an Alpha sheet, so
   // the sheet is zeroed.
   if (bitmap->getBits())
      Platform::memset(bitmap->getBits(), 0, bitmap->getByteSize());
   appendSheet(bitmap, "newfont", true);
   mCurrentX = 0;
   mCurrentY = 0;
   mCurrentSheet = S32(mSheets.size() - 1);
}

void GFont::addGlyph(GlyphBitmap& glyph)
{
   // Row packing: glyphs go left to right in rows one font height tall.
   const S64 height = mHeight;
   // A row must end before the sheet's last line, so a row that would just touch the edge starts a
   // new sheet. importStrip uses this test to force a fresh sheet.
   if (mSheets.empty() || S64(mCurrentY) + height >= S64(SheetSize))
      addSheet();
   S64 newX = S64(mCurrentX) + glyph.width;
   // When the glyph does not fit beside the last one, it starts a new row one font height lower,
   // and if that row does not fit either, a new sheet. With a height of 20 and a row at 40, the
   // next row starts at 60.
   if (newX > S64(SheetSize) - 1)
   {
      mCurrentX = 0;
      mCurrentY = S32(std::min<S64>(S64(mCurrentY) + height, S64(SheetSize)));
      newX = glyph.width;
      if (S64(mCurrentY) + height >= S64(SheetSize))
      {
         addSheet();
         newX = glyph.width;
      }
   }
   glyph.bitmapIndex = U16(mCurrentSheet);
   glyph.xOffset = mCurrentX;
   glyph.yOffset = mCurrentY;
   // The position is held at SheetSize even for an oversized glyph, because read refuses a cache
   // file whose packing position is larger.
   mCurrentX = S32(std::min<S64>(newX, S64(SheetSize)));

   // Copy the coverage, clipped to the sheet.
   Sheet& sheet = mSheets[U32(mCurrentSheet)];
   GBitmap* bitmap = sheet.bitmap;
   if (bitmap && bitmap->getBits())
   {
      const U32 sheetWidth = bitmap->getWidth();
      const U32 sheetHeight = bitmap->getHeight();
      // Rows and columns past the sheet's edge are left out, so an oversized glyph is cut instead
      // of writing outside the bitmap. The copy moves one byte per pixel and so needs an Alpha
      // sheet, which is what addSheet makes.
      for (U32 y = 0; y < glyph.height && U32(glyph.yOffset) + y < sheetHeight; y++)
      {
         const U32 x0 = U32(glyph.xOffset);
         if (x0 >= sheetWidth)
            break;
         const U32 count = std::min(glyph.width, sheetWidth - x0);
         Platform::memcpy(bitmap->getAddress(S32(x0), glyph.yOffset + S32(y)), glyph.bitmapData + y * glyph.width,
                          count);
      }
   }
   if (sSheetTextures && sheet.texture)
      sSheetTextures->refreshSheet(sheet.texture);
}

GBitmap* GFont::getSheetBitmap(U32 index) const
{
   return index < mSheets.size() ? mSheets[index].bitmap : nullptr;
}

void* GFont::getTextureSheet(U32 index) const
{
   return index < mSheets.size() ? mSheets[index].texture : nullptr;
}

//-----------------------------------------------------------------------------
// Measuring

U32 GFont::measureTextN(const UTF16* text, U32 n)
{
   if (!text || !*text || n == 0)
      return 0;
   S64 total = 0;
   // The count is a maximum, and a zero unit ends the text earlier. A tab without a glyph of its
   // own counts as three spaces; other characters without a glyph add nothing.
   for (U32 i = 0; i < n && text[i]; i++)
   {
      const UTF16 code = text[i];
      if (hasGlyph(code))
         total += getCharInfo(code).xIncrement;
      else if (code == '\t')
         total += 3 * S64(getCharInfo(' ').xIncrement);
   }
   // Advances are signed, so the sum can fall below zero; it is then reported as 0.
   return total > 0 ? U32(total) : 0;
}

U32 GFont::measureTextNPrecise(const UTF16* text, U32 n)
{
   if (!text || !*text || n == 0)
      return 0;
   // The advance of the last character may be smaller than its drawn width. With a width of 12 and
   // an advance of 10, 2 pixels are added so that its right edge is not cut off.
   S64 total = measureTextN(text, n);
   U32 last = 0;
   while (last + 1 < n && text[last + 1])
      last++;
   const UTF16 code = text[last];
   if (hasGlyph(code))
   {
      const GlyphBitmap& glyph = getCharInfo(code);
      if (S64(glyph.width) > glyph.xIncrement)
         total += S64(glyph.width) - glyph.xIncrement;
   }
   return U32(total);
}

// Returns how many units of text fit into width. With every character 10 wide, "ab cd" in 45
// pixels stops at the d: the result is 4, or 3 (just after the blank) with breakOnBlank. If
// everything fits, the full length comes back.
U32 GFont::findBreakPosition(const UTF16* text, U32 n, U32 width, bool breakOnBlank)
{
   if (!text)
      return 0;
   S64 remaining = width;
   U32 lastBlank = 0;
   U32 i = 0;
   for (; i < n && text[i]; i++)
   {
      UTF16 code = text[i];
      // A tab is handled as a single blank here, for the break position as well as for the width,
      // whereas measureTextN counts three.
      if (code == '\t')
         code = ' ';
      if (!hasGlyph(code))
         continue;
      // Noted before the width test, so a blank that itself does not fit still counts as the
      // break, and the result then includes it.
      if (code == ' ')
         lastBlank = i + 1;
      const GlyphBitmap& glyph = getCharInfo(code);
      if (remaining >= S64(glyph.width) && remaining >= glyph.xIncrement)
      {
         remaining -= glyph.xIncrement;
         continue;
      }
      return breakOnBlank && lastBlank ? lastBlank : i;
   }
   return i;
}

U32 GFont::measureUTF8(const UTF8* text, U32 n, U32 (GFont::*measure)(const UTF16*, U32))
{
   if (!text || !*text || n == 0)
      return 0;
   // The text need not end after n bytes, so a copy is terminated for the conversion. n bytes of
   // UTF-8 never make more than n UTF-16 units, so n + 1 leaves room for the end. From here on the
   // length is in units: a two-byte "é" counts as one.
   FrameScratch<UTF8> bytes(n + 1);
   Platform::memcpy(bytes.get(), text, n);
   bytes[n] = 0;
   FrameScratch<UTF16> units(n + 1);
   const U32 count = utf8ToUtf16(bytes.get(), units.get(), n + 1);
   return (this->*measure)(units.get(), count);
}

U32 GFont::measureTextNUTF8(const UTF8* text, U32 n)
{
   return measureUTF8(text, n, &GFont::measureTextN);
}

U32 GFont::measureTextNPreciseUTF8(const UTF8* text, U32 n)
{
   return measureUTF8(text, n, &GFont::measureTextNPrecise);
}

U32 GFont::measureText(const UTF8* text)
{
   return text ? measureTextNUTF8(text, U32(Platform::strlen(text))) : 0;
}

U32 GFont::measureTextPrecise(const UTF8* text)
{
   return text ? measureTextNPreciseUTF8(text, U32(Platform::strlen(text))) : 0;
}

//-----------------------------------------------------------------------------
// Cache files

bool GFont::read(Stream& stream)
{
   U32 version = 0;
   if (!stream.readU32(&version) || version != FileVersion)
   {
      Con::errorf("GFont::read() - not a font cache of version %u.", FileVersion);
      return false;
   }
   char face[Stream::StringBufferSize];
   stream.readString(face);
   U32 size = 0, charset = 0, height = 0, baseline = 0, ascent = 0, descent = 0, glyphCount = 0;
   if (!stream.readU32(&size) || !stream.readU32(&charset) || !stream.readU32(&height) ||
       !stream.readU32(&baseline) || !stream.readU32(&ascent) || !stream.readU32(&descent) ||
       !stream.readU32(&glyphCount))
   {
      Con::errorf("GFont::read() - the file ends inside its header.");
      return false;
   }
   if (size > MaxFontSize)
   {
      Con::errorf("GFont::read() - font size %u is above the largest, %u.", size, MaxFontSize);
      return false;
   }
   // The count is checked against the bytes left before the list is sized: 100 glyphs need at
   // least 3000 more bytes.
   if (glyphCount > TableSize || U64(glyphCount) * GlyphRecordBytes > bitmapStreamRemaining(stream))
   {
      Con::errorf("GFont::read() - %u glyph records do not fit the file.", glyphCount);
      return false;
   }

   Vector<GlyphBitmap> glyphs;
   glyphs.setSize(glyphCount);
   for (GlyphBitmap& glyph : glyphs)
   {
      U16 index = 0;
      U32 values[7];
      bool ok = stream.readU16(&index);
      for (U32& value : values)
         ok = ok && stream.readU32(&value);
      if (!ok)
      {
         Con::errorf("GFont::read() - the file ends inside its glyph records.");
         return false;
      }
      glyph = GlyphBitmap();
      glyph.bitmapIndex = index;
      glyph.xOffset = S32(values[0]);
      glyph.yOffset = S32(values[1]);
      glyph.width = values[2];
      glyph.height = values[3];
      glyph.xOrigin = S32(values[4]);
      glyph.yOrigin = S32(values[5]);
      glyph.xIncrement = S32(values[6]);
   }

   // From here on the sheets are owned by this list until the font takes them.
   Vector<GBitmap*> sheets;
   // Only for failures before the font takes over the sheets; after appendSheet the same bitmaps
   // belong to mSheets.
   auto refuse = [&sheets](const char* message) {
      for (GBitmap* sheet : sheets)
         delete sheet;
      Con::errorf("GFont::read() - %s", message);
      return false;
   };

   U32 sheetCount = 0;
   if (!stream.readU32(&sheetCount))
      return refuse("the file ends before its sheets.");
   // The smallest PNG is far larger than its 8-byte signature.
   if (sheetCount > bitmapStreamRemaining(stream) / 8)
      return refuse("the sheet count does not fit the file.");
   for (U32 i = 0; i < sheetCount; i++)
   {
      GBitmap* sheet = new GBitmap;
      if (!sheet->readPNG(stream))
      {
         delete sheet;
         return refuse("a glyph sheet is not a readable PNG.");
      }
      sheets.pushBack(sheet);
   }

   U32 packX = 0, packY = 0, currentSheet = 0, first = 0, last = 0;
   if (!stream.readU32(&packX) || !stream.readU32(&packY) || !stream.readU32(&currentSheet) ||
       !stream.readU32(&first) || !stream.readU32(&last))
      return refuse("the file ends before its character table.");
   // A position equal to SheetSize is valid: addGlyph stops there when a row is full, and
   // importStrip sets it on purpose. A font without sheets must carry the NoSheet mark.
   if (packX > SheetSize || packY > SheetSize || (sheetCount ? currentSheet >= sheetCount : currentSheet != NoSheet))
      return refuse("the packing position lies outside the sheets.");

   Vector<S32> table;
   table.setSize(TableSize);
   for (S32& entry : table)
      entry = -1;
   if (last >= first)
   {
      // This must come before the size is computed below: with last inside the table, (last -
      // first + 1) * 4 cannot overflow.
      if (last >= TableSize)
         return refuse("the character table goes past 0xFFFF.");
      U32 compressedSize = 0;
      if (!stream.readU32(&compressedSize) || compressedSize > bitmapStreamRemaining(stream))
         return refuse("the character table does not fit the file.");
      const U32 expected = (last - first + 1) * 4;
      FrameScratch<U8> compressed(compressedSize);
      FrameScratch<U8> raw(expected);
      uLongf length = expected;
      if (!bitmapStreamReadExact(stream, compressed.get(), compressedSize) ||
          uncompress(raw.get(), &length, compressed.get(), compressedSize) != Z_OK || length != expected)
         return refuse("invalid remap table data!");
      for (U32 code = first; code <= last; code++)
      {
         const U8* p = raw.get() + (code - first) * 4;
         // Entries are stored high byte first: 00 00 01 02 is glyph 258, and FF FF FF FF is -1, a
         // character without a glyph. Any other value outside the glyph list is refused, because
         // getCharInfo uses the entry as an index without another range check.
         const S32 entry = S32((U32(p[0]) << 24) | (U32(p[1]) << 16) | (U32(p[2]) << 8) | U32(p[3]));
         if (entry < -1 || entry >= S32(glyphCount))
            return refuse("the character table names a glyph that does not exist.");
         table[code] = entry;
      }
   }
   // This has to wait until now because the number of sheets comes after the glyph records. Glyphs
   // without pixels may carry any index, as nothing is copied for them.
   for (const GlyphBitmap& glyph : glyphs)
      if (glyph.bitmapIndex != GlyphBitmap::NoBitmap && glyph.width && glyph.height && glyph.bitmapIndex >= sheetCount)
         return refuse("a glyph lies on a sheet that does not exist.");
   if (stream.getStatus() != Stream::Ok)
      return refuse("the file is cut short.");

   // Everything checked: the font takes the data.
   clearGlyphs();
   // clearGlyphs comes first: it resets the table, the packing position and the current sheet,
   // which are then filled from the file.
   mFaceName = StringTable::insert(face);
   mSize = size;
   mCharSet = charset;
   mHeight = S32(height);
   mBaseline = S32(baseline);
   mAscent = S32(ascent);
   mDescent = S32(descent);
   mCharInfoList = glyphs;
   for (U32 i = 0; i < TableSize; i++)
      mRemapTable[i] = table[i];
   for (GBitmap* sheet : sheets)
      appendSheet(sheet, "font", true);
   mCurrentX = S32(packX);
   mCurrentY = S32(packY);
   mCurrentSheet = sheetCount ? S32(currentSheet) : -1;
   // The font now matches its file, so the destructor has nothing to save until a new glyph is
   // made.
   mDirty = false;
   return true;
}

// The layout must stay in step with read, including FileVersion. Single writes are not checked;
// the stream status at the end decides the result.
bool GFont::write(Stream& stream)
{
   stream.writeU32(FileVersion);
   stream.writeString(mFaceName);
   stream.writeU32(mSize);
   stream.writeU32(mCharSet);
   stream.writeU32(U32(mHeight));
   stream.writeU32(U32(mBaseline));
   stream.writeU32(U32(mAscent));
   stream.writeU32(U32(mDescent));
   stream.writeU32(mCharInfoList.size());
   for (const GlyphBitmap& glyph : mCharInfoList)
   {
      stream.writeU16(glyph.bitmapIndex);
      stream.writeU32(U32(glyph.xOffset));
      stream.writeU32(U32(glyph.yOffset));
      stream.writeU32(glyph.width);
      stream.writeU32(glyph.height);
      stream.writeU32(U32(glyph.xOrigin));
      stream.writeU32(U32(glyph.yOrigin));
      stream.writeU32(U32(glyph.xIncrement));
   }
   stream.writeU32(mSheets.size());
   for (const Sheet& sheet : mSheets)
      sheet.bitmap->writePNG(stream);
   stream.writeU32(U32(mCurrentX));
   stream.writeU32(U32(mCurrentY));
   stream.writeU32(mCurrentSheet >= 0 ? U32(mCurrentSheet) : NoSheet);

   // Only the span from the first to the last mapped code is stored: a font using just 'A' to 'Z'
   // writes codes 65 to 90, 26 entries or 104 bytes before compression. Unmapped codes inside the
   // span are stored as -1.
   U32 first = NoFirstCode;
   U32 last = 0;
   for (U32 code = 0; code < TableSize; code++)
      if (mRemapTable[code] != -1)
      {
         if (first == NoFirstCode)
            first = code;
         last = code;
      }
   stream.writeU32(first);
   stream.writeU32(last);
   if (last >= first)
   {
      const U32 count = last - first + 1;
      FrameScratch<U8> raw(count * 4);
      for (U32 i = 0; i < count; i++)
      {
         const U32 entry = U32(mRemapTable[first + i]);
         raw[i * 4] = U8(entry >> 24);
         raw[i * 4 + 1] = U8(entry >> 16);
         raw[i * 4 + 2] = U8(entry >> 8);
         raw[i * 4 + 3] = U8(entry);
      }
      // compressBound gives the worst-case size for the buffer; compress2 then lowers the variable
      // to the bytes really used, and that is the length written.
      uLongf compressedSize = compressBound(count * 4);
      FrameScratch<U8> compressed{U32(compressedSize)};
      if (compress2(compressed.get(), &compressedSize, raw.get(), count * 4, 9) != Z_OK)
      {
         Con::errorf("GFont::write() - cannot compress the character table.");
         return false;
      }
      stream.writeU32(U32(compressedSize));
      stream.write(U32(compressedSize), compressed.get());
   }
   return stream.getStatus() == Stream::Ok;
}

//-----------------------------------------------------------------------------
// Strips

namespace
{
   /// The strip's vertical extent over every glyph: top <= 0 <= bottom, in
   /// pixels from the baseline row (baseline - y origin) of the tallest glyph.
   void stripExtent(const Vector<GlyphBitmap>& glyphs, S32 baseline, S64& top, S64& bottom)
   {
      top = 0;
      bottom = 0;
      for (const GlyphBitmap& glyph : glyphs)
      {
         // With baseline 10, a glyph of y origin 12 and height 15 starts at -2 and ends at 13, so
         // top becomes -2 and bottom 13. Starting both at 0 keeps the baseline row's zero line
         // inside the extent even for an empty list.
         top = std::min<S64>(top, S64(baseline) - glyph.yOrigin);
         bottom = std::max<S64>(bottom, S64(glyph.height) + baseline - glyph.yOrigin);
      }
   }

   bool hasSheetPixels(const GlyphBitmap& glyph)
   {
      return glyph.bitmapIndex != GlyphBitmap::NoBitmap && glyph.width && glyph.height;
   }
}

void GFont::exportStrip(const char* fileName, U32 padding, U32 spacing)
{
   if (mSheets.empty() || !mSheets[0].bitmap)
   {
      Con::errorf("GFont::exportStrip - the font has no sheets.");
      return;
   }
   S64 top = 0, bottom = 0;
   stripExtent(mCharInfoList, mBaseline, top, bottom);
   U64 stripWidth = 0;
   // Each cell holds spacing, padding, the glyph and padding again. Widths 8 and 6 with padding 1
   // and spacing 2 give cells of 12 and 10, a strip 22 wide, with the glyphs at x 3 and 15.
   for (const GlyphBitmap& glyph : mCharInfoList)
      stripWidth += U64(glyph.width) + 2 * U64(padding) + spacing;
   const U64 stripHeight = U64(bottom + 2 * S64(padding) - top);
   if (stripWidth == 0 || stripWidth > 0x7FFFFFFF || stripHeight > 0x7FFFFFFF)
   {
      Con::errorf("GFont::exportStrip - the strip would be %llux%llu pixels.", (unsigned long long)stripWidth,
                  (unsigned long long)stripHeight);
      return;
   }
   GBitmap strip;
   // copyRect works only between equal formats, so the strip takes the format of the first sheet.
   if (!strip.allocateBitmap(U32(stripWidth), U32(stripHeight), false, mSheets[0].bitmap->getFormat()))
   {
      Con::errorf("GFont::exportStrip - cannot allocate a strip of %llux%llu pixels.", (unsigned long long)stripWidth,
                  (unsigned long long)stripHeight);
      return;
   }
   // The gaps between the glyphs must be blank, but allocateBitmap leaves new pixels at 0xFF.
   Platform::memset(strip.getBits(), 0, strip.getByteSize());

   // Glyphs whose cell would reach above the strip's top are lowered by the
   // strip's overhang (top), so every glyph keeps its place on the baseline.
   S64 x = S64(padding) + spacing;
   for (const GlyphBitmap& glyph : mCharInfoList)
   {
      if (!hasSheetPixels(glyph) || glyph.bitmapIndex >= mSheets.size())
         continue;
      const S64 y = S64(mBaseline) + padding - glyph.yOrigin - top;
      strip.copyRect(mSheets[glyph.bitmapIndex].bitmap,
                     RectI(glyph.xOffset, glyph.yOffset, S32(glyph.width), S32(glyph.height)), Point2I(S32(x), S32(y)));
      x += 2 * S64(padding) + glyph.width + spacing;
   }

   if (!ResourceManager::checkWrite("GFont::exportStrip", fileName))
      return;
   FileStream stream;
   if (!fileName || !stream.open(fileName, FileStream::Write))
   {
      Con::errorf("GFont::exportStrip - failed to open '%s' for writing.", fileName ? fileName : "");
      return;
   }
   strip.writePNG(stream);
}

// The strip is cut up by walking the glyph list again with the same cell sizes, so padding,
// spacing and the glyphs must be those of the exportStrip call that made it. Nothing in the image
// marks where a cell begins.
void GFont::importStrip(const char* fileName, U32 padding, U32 spacing)
{
   // The strip is loaded before anything is dropped: a font whose strip is
   // missing keeps its sheets (text on screen still draws) and stays clean.
   GBitmap* strip = GBitmap::load(fileName);
   if (!strip)
   {
      Con::errorf("GFont::importStrip - could not load file '%s'!", fileName ? fileName : "");
      return;
   }
   mCurrentX = 0;
   mCurrentY = 0;
   mCurrentSheet = 0;
   releaseSheets();

   struct Piece
   {
      U32 glyph;
      S32 stripX;
      S32 stripY;
      U32 width;
      U32 height;
      U32 sheet;
      S32 x;
      S32 y;
   };
   Vector<Piece> pieces;
   S64 top = 0, bottom = 0;
   stripExtent(mCharInfoList, mBaseline, top, bottom);
   S64 stripX = 0;
   for (U32 i = 0; i < mCharInfoList.size(); i++)
   {
      GlyphBitmap& glyph = mCharInfoList[i];
      if (!hasSheetPixels(glyph))
         continue;
      const U64 width = U64(glyph.width) + 2 * U64(padding) + spacing;
      const U64 height = U64(glyph.height) + 2 * U64(padding);
      if (width > SheetSize || height > SheetSize)
      {
         // A piece larger than a sheet cannot be placed: the glyph keeps its
         // advance but loses its pixels.
         Con::errorf("GFont::importStrip - glyph %u of %llux%llu pixels does not fit a sheet.", i,
                     (unsigned long long)width, (unsigned long long)height);
         glyph.bitmapIndex = GlyphBitmap::NoBitmap;
         glyph.width = glyph.height = 0;
         continue;
      }
      Piece piece = {};
      piece.glyph = i;
      // Points at the start of the cell, not of the glyph as in exportStrip, so padding and
      // spacing are copied along with the pixels. A cell outside the loaded strip makes copyRect
      // do nothing and stays blank.
      piece.stripX = S32(std::min<S64>(stripX, 0x7FFFFFFF));
      piece.stripY = S32(S64(mBaseline) - glyph.yOrigin - top);
      piece.width = U32(width);
      piece.height = U32(height);
      pieces.pushBack(piece);
      // From here on the glyph's size is that of its whole cell, and its advance includes the
      // spacing. The strip position must grow by that same cell width to reach the next glyph.
      glyph.width = U32(width);
      glyph.height = U32(height);
      glyph.xIncrement += S32(spacing);
      stripX += S64(width);
   }
   // With the tallest pieces first, the first piece of a row sets the row's height and no later
   // one sticks out below it. The stable sort keeps equal heights in glyph order, so the same
   // strip always gives the same layout.
   std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.height > b.height; });

   // Shelf packing, tallest first.
   U32 sheetCount = 0;
   U32 x = 0, y = 0, rowHeight = 0;
   for (Piece& piece : pieces)
   {
      if (sheetCount == 0)
         sheetCount = 1;
      // Too wide for the rest of the row: go down by the row's height. Too low for the sheet:
      // start the next sheet at its corner. Each piece was checked to fit an empty sheet, so one
      // new sheet is enough.
      if (x + piece.width > SheetSize)
      {
         y += rowHeight;
         x = 0;
         rowHeight = 0;
      }
      if (y + piece.height > SheetSize)
      {
         sheetCount++;
         x = y = rowHeight = 0;
      }
      rowHeight = std::max(rowHeight, piece.height);
      piece.sheet = sheetCount - 1;
      piece.x = S32(x);
      piece.y = S32(y);
      x += piece.width;
   }

   for (U32 s = 0; s < sheetCount; s++)
   {
      // The new sheets take the strip's format because copyRect needs it, so they may differ from
      // the Alpha sheets addSheet makes.
      GBitmap* bitmap = new GBitmap(SheetSize, SheetSize, false, strip->getFormat());
      if (bitmap->getBits())
         Platform::memset(bitmap->getBits(), 0, bitmap->getByteSize());
      for (const Piece& piece : pieces)
         if (piece.sheet == s)
            bitmap->copyRect(strip, RectI(piece.stripX, piece.stripY, S32(piece.width), S32(piece.height)),
                             Point2I(piece.x, piece.y));
      // The sheet is registered after its pieces have been copied in, and without the nearest
      // filter that addSheet and read ask for.
      appendSheet(bitmap, "newfont", false);
   }
   for (const Piece& piece : pieces)
   {
      GlyphBitmap& glyph = mCharInfoList[piece.glyph];
      glyph.bitmapIndex = U16(piece.sheet);
      glyph.xOffset = piece.x;
      glyph.yOffset = piece.y;
   }
   if (sSheetTextures)
      for (Sheet& sheet : mSheets)
         if (sheet.texture)
            sSheetTextures->refreshSheet(sheet.texture);
   delete strip;

   // Glyphs generated later start on a fresh sheet instead of landing on top
   // of the imported ones at the reset packing position.
   mCurrentSheet = mSheets.empty() ? -1 : S32(mSheets.size() - 1);
   mCurrentX = 0;
   // With the position at the bottom edge, the first test in addGlyph is true for any font height,
   // so it calls addSheet before placing anything.
   mCurrentY = S32(SheetSize);
   mDirty = true;
}

void GFont::dumpInfo() const
{
   U32 mapped = 0;
   U32 first = NoFirstCode, last = 0;
   for (U32 code = 0; code < TableSize; code++)
      if (mRemapTable[code] != -1)
      {
         mapped++;
         if (first == NoFirstCode)
            first = code;
         last = code;
      }
   Con::printf("   '%s' %dpt", mFaceName, S32(mSize));
   Con::printf("      - %d texture sheets, %d mapped characters.", S32(mSheets.size()), S32(mapped));
   // first and last mean something only when a code is mapped; otherwise they still hold their
   // start values.
   if (mapped)
      Con::printf("      - Codepoints range from 0x%x to 0x%x.", first, last);
   else
      Con::printf("      - No mapped codepoints.");
   Con::printf("      - Platform font is %s.", mPlatformFont ? "present" : "not present");
}

//-----------------------------------------------------------------------------
// Resource type

namespace
{
   ResourceInstance* constructFont(Stream& stream)
   {
      GFont* font = new GFont;
      if (!font->read(stream))
      {
         delete font;
         return nullptr;
      }
      // The platform font is attached after a successful read because it needs the face, size and
      // charset from the file. It supplies characters the cache lacks; if none can be opened, the
      // cached glyphs still work.
      font->attachPlatformFont();
      return font;
   }

   ResourceTypeRegistration sFontType(".uft", &constructFont);
}
