// freeTypeFont.cpp -- system fonts found through fontconfig and rasterised by FreeType.
#include "platform/platformFont.h"

#include "platform/mutex.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
   // One FreeType library for the process.  FreeType objects are not
   // thread-safe; every call into the library takes this lock.
   FT_Library sLibrary = nullptr;
   Mutex* sLock = nullptr;
   // Faces belong to the library: it is ended only when the last face is gone.
   U32  sFaceCount = 0;
   bool sEndPending = false;

   // Call with the font lock held. FT_Done_FreeType also destroys any faces still open, so the end
   // waits until the count is zero.
   void endLibraryIfUnused()
   {
      if (sLibrary && sFaceCount == 0 && sEndPending)
      {
         FT_Done_FreeType(sLibrary);
         sLibrary = nullptr;
         sEndPending = false;
      }
   }

   Mutex* fontLock()
   {
      if (!sLock)
         sLock = Mutex::create();
      return sLock;
   }

   // Call with the font lock held. Clearing the pending flag cancels an earlier destroyFontDC, so
   // a library kept alive by open faces goes on being used. After a failed start the pointer is
   // null again and the next call retries.
   bool startLibrary()
   {
      sEndPending = false;
      if (!sLibrary && FT_Init_FreeType(&sLibrary) != 0)
         sLibrary = nullptr;
      return sLibrary != nullptr;
   }

   /// The file and face index fontconfig picks for a family name.  With
   /// exact, only a face whose family (any of its names) equals the request
   /// ignoring case counts; otherwise whatever the system would substitute.
   bool findFontFile(const char* faceName, bool exact, char* path, U32 pathSize, int& index, char* family,
                     U32 familySize)
   {
      FcPattern* pattern = FcPatternCreate();
      if (!pattern)
         return false;
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
      FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
      // Both substitution steps have to run before FcFontMatch, which expects a completed pattern.
      // The match is the nearest font on the system, even for an unknown family, which is why
      // exact needs its own name check below.
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      FcPattern* match = FcFontMatch(nullptr, pattern, &result);
      FcPatternDestroy(pattern);
      if (!match)
         return false;

      bool found = false;
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      {
         FcChar8* name = nullptr;
         bool familyMatches = !exact;
         if (family && familySize)
            family[0] = 0;
         // A font can list several family names, for instance in different languages. The first is
         // reported to the caller, but any of them may satisfy the request.
         for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; i++)
         {
            if (i == 0 && family)
               Platform::strcpyCut(family, familySize, reinterpret_cast<const char*>(name));
            if (Platform::stricmp(reinterpret_cast<const char*>(name), faceName) == 0)
               familyMatches = true;
         }
         if (familyMatches)
         {
            // The strings belong to the match pattern, so they are copied out before it is
            // destroyed.
            Platform::strcpyCut(path, pathSize, reinterpret_cast<const char*>(file));
            // The index selects a face within a collection file; without one, the first face is
            // used.
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
               index = 0;
            found = true;
         }
      }
      FcPatternDestroy(match);
      return found;
   }

   class FreeTypeFont : public PlatformFont
   {
   public:
      explicit FreeTypeFont(bool exact) : mExact(exact) {}
      ~FreeTypeFont() override
      {
         MutexLock lock(fontLock());
         // A font whose createFont failed has no face and was never counted, so it must not lower
         // the count.
         if (mFace)
         {
            FT_Done_Face(mFace);
            sFaceCount--;
            endLibraryIfUnused();
         }
      }

      bool hasGlyph(UTF16 character) override
      {
         if (!character || !mFace)
            return false;
         MutexLock lock(fontLock());
         // FreeType answers index 0 for a character the face does not map.
         return FT_Get_Char_Index(mFace, character) != 0;
      }

      U32 getHeight() const override { return mHeight; }
      U32 getAscent() const override { return mAscent; }

      const GlyphBitmap& renderGlyph(UTF16 character) override;
      bool createFont(const char* faceName, U32 size, U32 charset) override;

      const char* getFamily() const { return mFamily; }

   private:
      bool         mExact;
      FT_Face      mFace = nullptr;
      U32          mHeight = 0;
      U32          mAscent = 0;
      char         mFamily[256] = {};
      GlyphBitmap  mGlyph;
   };

   // The new face is opened and sized before the old one is released, so a failure on the way
   // leaves the previous face and metrics in use. The family name is the exception: findFontFile
   // may already have replaced it.
   bool FreeTypeFont::createFont(const char* faceName, U32 size, U32 charset)
   {
      if (!faceName || !*faceName || size == 0)
         return false;
      MutexLock lock(fontLock());
      if (!startLibrary() || !FcInit())
         return false;

      char path[1024];
      int index = 0;
      if (!findFontFile(faceName, mExact, path, sizeof(path), index, mFamily, sizeof(mFamily)))
         return false;
      FT_Face face = nullptr;
      if (FT_New_Face(sLibrary, path, index, &face) != 0)
         return false;

      // The size is the cell height, ascent plus descent, as the engine's
      // fonts have always been asked for.
      FT_Size_RequestRec request = {};
      request.type = FT_SIZE_REQUEST_TYPE_CELL;
      // FreeType takes the height in 1/64 pixel units, so a size of 20 is passed as 1280.
      request.height = FT_Long(size) * 64;
      if (FT_Request_Size(face, &request) != 0)
      {
         FT_Done_Face(face);
         return false;
      }
      const FT_Size_Metrics& metrics = face->size->metrics;
      // Both parts round up to whole pixels so that no row is cut off. An ascender of 1040 (16.25
      // pixels) gives 17. The descender is negative below the baseline, so -240 (3.75 pixels)
      // gives 4, for a height of 21.
      const S32 ascent = S32((metrics.ascender + 63) >> 6);
      const S32 descent = S32((-metrics.descender + 63) >> 6);
      mAscent = U32(ascent > 0 ? ascent : 0);
      mHeight = mAscent + U32(descent > 0 ? descent : 0);
      // Replacing a face leaves the count unchanged; only a font's first face adds to it.
      if (mFace)
         FT_Done_Face(mFace);
      else
         sFaceCount++;
      mFace = face;
      return true;
   }

   // Returns a reference to mGlyph, which the next call on this font overwrites. On failure the
   // glyph is in its default state. A character the face lacks does not fail: FreeType renders the
   // face's missing-glyph shape, so ask hasGlyph first where that matters.
   const GlyphBitmap& FreeTypeFont::renderGlyph(UTF16 character)
   {
      mGlyph = GlyphBitmap();
      if (!mFace)
         return mGlyph;
      MutexLock lock(fontLock());
      if (FT_Load_Char(mFace, character, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
         return mGlyph;

      const FT_GlyphSlot slot = mFace->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      // The advance is in 1/64 pixels and rounds to the nearest pixel: 615 (about 9.6) becomes 10.
      const S32 advance = S32((slot->advance.x + 32) >> 6);
      if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer)
      {
         // A blank: only the pen moves.
         if (advance)
         {
            mGlyph.xIncrement = advance;
            mGlyph.bitmapIndex = 0;
         }
         return mGlyph;
      }
      // Only grey and one-bit bitmaps are converted; other pixel modes, such as colour glyphs,
      // give the default glyph.
      if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
         return mGlyph;

      const U32 width = bitmap.width;
      const U32 height = bitmap.rows;
      // The slot's buffer is reused by the next load, so the pixels are copied into an array of
      // one byte per pixel with no padding between rows.
      U8* coverage = new U8[width * height];
      const S32 pitch = bitmap.pitch;
      for (U32 y = 0; y < height; y++)
      {
         // Output rows run from top to bottom. With a negative pitch the bottom row is stored
         // first, so with 3 rows and a pitch of -4 the top row starts at byte 8.
         const U8* row = pitch >= 0 ? bitmap.buffer + y * U32(pitch)
                                    : bitmap.buffer + (height - 1 - y) * U32(-pitch);
         U8* out = coverage + y * width;
         if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
         {
            // Scales the grey range to 0..255 with rounding. With 17 greys, levels is 16 and a
            // value of 8 becomes (2040 + 8) / 16 = 128. The usual 256 greys are copied unchanged.
            const U32 levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
            for (U32 x = 0; x < width; x++)
               out[x] = levels == 255 ? row[x] : U8((row[x] * 255u + levels / 2) / levels);
         }
         else
         {
            // Eight pixels share a byte, leftmost in the highest bit: pixel 10 is bit 0x20 of byte
            // 1.
            for (U32 x = 0; x < width; x++)
               out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
         }
      }
      mGlyph.width = width;
      mGlyph.height = height;
      mGlyph.xOrigin = slot->bitmap_left;
      // FreeType measures this upwards from the baseline to the top row.
      mGlyph.yOrigin = slot->bitmap_top;
      mGlyph.xIncrement = advance;
      mGlyph.bitmapData = coverage;
      return mGlyph;
   }
}

// Succeeds only when the system has a font of that very family name; otherwise returns null. The
// caller owns the result.
PlatformFont* PlatformFont::openSystemFont(const char* faceName, U32 size, U32 charset)
{
   FreeTypeFont* font = new FreeTypeFont(true);
   if (!font->createFont(faceName, size, charset))
   {
      // createFont has released the font lock by now, so the destructor can take it again.
      delete font;
      return nullptr;
   }
   return font;
}

// Accepts whatever font the system substitutes and reports its family through familyName, which is
// written only on success.
PlatformFont* PlatformFont::openSubstituteFont(const char* faceName, U32 size, U32 charset, char* familyName,
                                               U32 familyNameSize)
{
   FreeTypeFont* font = new FreeTypeFont(false);
   if (!font->createFont(faceName, size, charset))
   {
      delete font;
      return nullptr;
   }
   if (familyName && familyNameSize)
      Platform::strcpyCut(familyName, familyNameSize, font->getFamily());
   return font;
}

// A failed start is not reported here; createFont tries again for each font.
void Platform::createFontDC()
{
   MutexLock lock(fontLock());
   startLibrary();
}

// With fonts still open this only marks the library for ending, and the destructor of the last
// font with a face then ends it.
void Platform::destroyFontDC()
{
   MutexLock lock(fontLock());
   sEndPending = true;
   endLibraryIfUnused();
}
