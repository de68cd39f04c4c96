// gFont.h -- bitmap fonts built on demand from system fonts, packed into glyph sheets and kept in ".uft" cache files.
#pragma once

#include "core/resourceManager.h"
#include "core/vector.h"
#include "platform/platformFont.h"
#include "platform/types.h"

class GBitmap;
class Mutex;
class Stream;

/// Where glyph sheets become textures.  The texture manager installs one
/// (GFont::setSheetTextures); without one, sheets stay bitmaps: glyphs are
/// still rasterised, packed, measured, written and read, only nothing is
/// uploaded.
///
/// The font owns every sheet bitmap for its whole life; a sheet texture only
/// refers to it.  Sheets made by generation or import are named
/// "newfont_%d", sheets read from a cache file "font_%d", with one running
/// number shared by both, starting at 0.
class GFontSheetTextures
{
public:
   virtual ~GFontSheetTextures() = default;
   /// A new sheet (a RegisteredTexture, clamp off).  Returns the caller's
   /// handle of it (may be null).
   virtual void* registerSheet(const char* name, GBitmap* bitmap, bool nearestFilter) = 0;
   /// The sheet bitmap changed: download it again.
   virtual void refreshSheet(void* sheet) = 0;
   /// The font drops the sheet; its bitmap is freed right after.
   virtual void releaseSheet(void* sheet) = 0;
};

/// A font of one face, size and character set.  Each character asked for is
/// rasterised once by the platform font, packed into 256x256 Alpha sheets
/// and found again through a 65536-entry table from UTF-16 code to glyph.
/// The font is a resource: its cache file (".uft") keeps glyphs, sheets and
/// table, so the next run needs no rasterisation for them.
///
/// Invariants:
///  - every table entry is -1 or an index into the glyph records;
///  - a record with a bitmap index other than 0xFFFF and a non-zero size
///    lies inside that sheet;
///  - while a sheet exists the packing position (x, y) lies on the current
///    sheet, which is the last one.
///
/// Glyph generation takes the font's lock, so it may run on any thread;
/// everything else is main-thread work.  A record reference returned by
/// getCharInfo stays valid until the next glyph is generated.
///
/// ".uft" file, version 3, little-endian except where noted:
///
///   | field           | type                    | meaning                              |
///   |-----------------|-------------------------|--------------------------------------|
///   | version         | U32                     | 3                                    |
///   | face name       | U8 length + characters  |                                      |
///   | size, charset   | U32, U32                |                                      |
///   | height          | U32                     | metrics in pixels                    |
///   | baseline        | U32                     |                                      |
///   | ascent, descent | U32, U32                |                                      |
///   | glyph count     | U32                     | at most 65536                        |
///   | glyphs          | count x 30 bytes        | U16 sheet, 7 x U32: x offset, y      |
///   |                 |                         | offset, width, height, x origin,     |
///   |                 |                         | y origin, x advance                  |
///   | sheet count     | U32                     |                                      |
///   | sheets          | count x PNG             | scrambled, as GBitmap::writePNG      |
///   | packing x, y    | U32, U32                |                                      |
///   | current sheet   | U32                     | 0xFFFFFFFF when there is no sheet    |
///   | first code      | U32                     | lowest mapped code; 0x7FFFFFFF if none |
///   | last code       | U32                     | highest mapped code; 0 if none       |
///   | compressed size | U32                     | only when last >= first              |
///   | table           | compressed size bytes   | entries first..last, S32 big-endian, |
///   |                 |                         | zlib level 9                         |
///
/// Cache file name: "%s/%s %d (%s).uft" -- folder, face, size, character-set
/// name.
class GFont : public ResourceInstance
{
public:
   static constexpr U32 FileVersion = 3;
   static constexpr U32 SheetSize = 256;
   static constexpr U32 TableSize = 65536;
   /// The largest font size (cell height in pixels): one row of glyphs still
   /// fits a sheet, with room for faces whose line is a little taller than
   /// the size asked for.  Rasterising is slow and large far below the S32
   /// limit, so every size that reaches a font passes clampFontSize.
   static constexpr U32 MaxFontSize = 240;

   /// The size a font gets: above MaxFontSize it is MaxFontSize, with a
   /// console warning naming origin; below 0 it is 0.
   static U32 clampFontSize(S64 size, const char* origin);

   GFont();
   /// A dirty font with a cache path writes itself there first.
   ~GFont() override;
   GFont(const GFont&) = delete;
   GFont& operator=(const GFont&) = delete;

   /// The font of face and size (clamped) from its cache file under cacheDirectory
   /// (or the same path under the preferences folder), else built from the
   /// system font and entered into the resource manager under that path.  An
   /// empty handle when there is no resource manager.
   static Resource<GFont> create(const char* faceName, U32 size, const char* cacheDirectory, U32 charset = 0);
   /// The system font of face, or a fallback: "arial" -> "Helvetica",
   /// "lucida console" -> "Monaco", "monaco" -> "Courier", others ->
   /// "Helvetica"; when "Helvetica" is missing too, the system's closest
   /// match for face, with a warning.  Null only when the system has no fonts.
   static PlatformFont* createPlatformFont(const char* faceName, U32 size, U32 charset);

   /// Names who asks for the fonts made while it lives ("profile
   /// GuiDefaultProfile"): a font that cannot be loaded at all is reported
   /// with it.  Scopes nest; the innermost names the asker.
   class Requester
   {
   public:
      Requester(const char* kind, const char* name);
      ~Requester();
      Requester(const Requester&) = delete;
      Requester& operator=(const Requester&) = delete;

   private:
      char mText[256];
      const char* mPrevious;
   };
   /// The cache file path of a font (at most 255 characters) into buffer.
   static void getCacheFileName(char* buffer, U32 size, const char* cacheDirectory, const char* faceName,
                                U32 fontSize, U32 charset);

   static void setSheetTextures(GFontSheetTextures* textures);
   static GFontSheetTextures* getSheetTextures();

   // ---- Glyphs -----------------------------------------------------------------

   /// Mapped, or the platform font has it.
   bool hasGlyph(UTF16 code);
   /// The glyph record, generated on first use; the empty record when the
   /// font cannot have the code.
   const GlyphBitmap& getCharInfo(UTF16 code);
   /// The shared empty record (all zero).
   static const GlyphBitmap& getDefaultCharInfo();
   /// Generates and places the glyph when it is not mapped yet; false without
   /// a platform font or when it lacks the code.
   bool loadCharInfo(UTF16 code);
   U32 getGlyphCount() const { return mCharInfoList.size(); }
   /// Glyph record index of a code, -1 when unmapped.
   S32 getRemapIndex(UTF16 code) const { return mRemapTable[code]; }

   // ---- Sheets -----------------------------------------------------------------

   U32 getSheetCount() const { return mSheets.size(); }
   /// The bitmap of a sheet, null past the end.
   GBitmap* getSheetBitmap(U32 index) const;
   /// The texture handle the installed GFontSheetTextures gave a sheet.
   void* getTextureSheet(U32 index) const;

   // ---- Metrics and measuring -------------------------------------------------

   S32 getHeight() const { return mHeight; }
   S32 getBaseline() const { return mBaseline; }
   S32 getAscent() const { return mAscent; }
   S32 getDescent() const { return mDescent; }

   /// Sum of the advances of the first n units (or up to a NUL) that the font
   /// has; a tab the font lacks counts three spaces.  0 for null or empty text.
   U32 measureTextN(const UTF16* text, U32 n);
   /// measureTextN, plus the overhang of the last glyph when it is wider than
   /// its advance.
   U32 measureTextNPrecise(const UTF16* text, U32 n);
   /// The unit index where text of n units must break to fit width pixels:
   /// with breakOnBlank the position after the last blank when there is
   /// one, else the first unit that does not fit; n (or the NUL's index)
   /// when everything fits.
   U32 findBreakPosition(const UTF16* text, U32 n, U32 width, bool breakOnBlank);
   /// The same over n bytes of UTF-8 text.
   U32 measureTextNUTF8(const UTF8* text, U32 n);
   U32 measureTextNPreciseUTF8(const UTF8* text, U32 n);
   /// NUL-terminated UTF-8; 0 for null or empty.
   U32 measureText(const UTF8* text);
   U32 measureTextPrecise(const UTF8* text);

   // ---- Cache files -------------------------------------------------------------

   /// True when the stream is Ok at the end.  A file of another version, a
   /// count, size or index that does not fit its data, or a failing sheet
   /// refuses the file with a console error; the font is then unchanged.
   bool read(Stream& stream);
   bool write(Stream& stream);

   /// All glyphs on one strip image (PNG), each in a cell padded by padding
   /// pixels and separated by spacing pixels.
   void exportStrip(const char* fileName, U32 padding, U32 spacing);
   /// Replaces the sheets with glyphs cut from a strip image laid out as
   /// exportStrip writes it (glyphs grow by spacing in advance).
   void importStrip(const char* fileName, U32 padding, U32 spacing);
   /// Prints the font's name, sheets, mapped range and platform font.
   void dumpInfo() const;

   StringTableEntry getFontFaceName() const { return mFaceName; }
   U32 getFontSize() const { return mSize; }
   U32 getFontCharSet() const { return mCharSet; }
   StringTableEntry getCacheFilePath() const { return mCacheFilePath; }
   void setCacheFilePath(StringTableEntry path) { mCacheFilePath = path; }
   bool hasPlatformFont() const { return mPlatformFont != nullptr; }
   /// Takes the platform font (owned from now on) and its metrics: height and
   /// ascent from it, baseline = ascent, descent = height - ascent.
   void setPlatformFont(PlatformFont* font);
   /// Makes the platform font for the face, size and character set read
   /// from a cache file (createPlatformFont), keeping the cached metrics, so
   /// glyphs missing from the cache can still be generated.
   void attachPlatformFont();
   bool isDirty() const { return mDirty; }

private:
   struct Sheet
   {
      GBitmap* bitmap;    ///< owned
      void*    texture;   ///< from GFontSheetTextures, or null
   };

   void addGlyph(GlyphBitmap& glyph);
   void addSheet();
   /// Appends a sheet bitmap (taken over) and registers it as a texture.
   void appendSheet(GBitmap* bitmap, const char* prefix, bool nearestFilter);
   void releaseSheets();
   /// Converts n bytes of UTF-8 to UTF-16 in frame scratch memory and measures them.
   U32 measureUTF8(const UTF8* text, U32 n, U32 (GFont::*measure)(const UTF16*, U32));
   /// Frees glyph coverage, sheets and table contents.
   void clearGlyphs();
   static StringTableEntry nextSheetName(const char* prefix);

   PlatformFont*       mPlatformFont;   ///< owned; null when none could be made
   Vector<Sheet>       mSheets;
   S32                 mCurrentX;
   S32                 mCurrentY;
   S32                 mCurrentSheet;   ///< -1 until the first sheet
   bool                mDirty;
   StringTableEntry    mCacheFilePath;
   StringTableEntry    mFaceName;
   U32                 mSize;
   U32                 mCharSet;
   S32                 mHeight;
   S32                 mBaseline;
   S32                 mAscent;
   S32                 mDescent;
   Vector<GlyphBitmap> mCharInfoList;   ///< coverage bytes owned
   S32*                mRemapTable;     ///< TableSize entries
   Mutex*              mMutex;
};
