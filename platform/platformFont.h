// platformFont.h -- system fonts that rasterise single characters for the font cache, and the character-set names.
#pragma once

#include "platform/types.h"

/// One rasterised character.  Filled by PlatformFont::renderGlyph and kept
/// by the font cache, which places the coverage on a sheet.
///
/// A character without coverage (a blank) has width and height 0 and no
/// bitmap; its bitmap index is 0 when it advances the pen, else 0xFFFF.
struct GlyphBitmap
{
   static constexpr U16 NoBitmap = 0xFFFF;

   U16 bitmapIndex = NoBitmap;   ///< sheet index; NoBitmap for a new glyph
   S32 xOffset = 0;              ///< position on the sheet
   S32 yOffset = 0;
   U32 width = 0;                ///< coverage size in pixels
   U32 height = 0;
   S32 xOrigin = 0;              ///< pen to the left edge of the coverage
   S32 yOrigin = 0;              ///< baseline up to the top row of the coverage
   S32 xIncrement = 0;           ///< pen advance in pixels
   /// width x height coverage bytes (0 none .. 255 full), top row first, or
   /// null.  renderGlyph hands a new block (new[]) to the caller.
   U8* bitmapData = nullptr;
};

/// A system font of one face and cell height.
///
/// Main thread (or one thread at a time): the record renderGlyph returns is
/// shared and overwritten by the next call.
class PlatformFont
{
public:
   virtual ~PlatformFont() = default;

   /// Decodes the first character of the UTF-8 text.
   virtual bool hasGlyphUtf8(const UTF8* text);
   /// True when the face has an outline or bitmap for the character; false
   /// for 0.
   virtual bool hasGlyph(UTF16 character) = 0;
   /// Cell height (ascent + descent) and ascent in pixels.
   virtual U32 getHeight() const = 0;
   virtual U32 getAscent() const = 0;
   virtual const GlyphBitmap& renderGlyphUtf8(const UTF8* text);
   /// Rasterises one character into the shared record; the caller takes the
   /// coverage block.
   virtual const GlyphBitmap& renderGlyph(UTF16 character) = 0;
   /// Opens the face by name at a cell height of size pixels.  False for a
   /// null name or size 0, or when the system has no face of that name.  The
   /// character set is accepted for the caller's bookkeeping only.
   virtual bool createFont(const char* faceName, U32 size, U32 charset) = 0;

   /// The face of exactly that family name (letter case ignored), or null.
   static PlatformFont* openSystemFont(const char* faceName, U32 size, U32 charset);
   /// The face the system would use for that name (its closest match, which
   /// may be another family), or null when the system has no fonts at all.
   /// Writes that face's family name into familyName (at most size - 1
   /// characters).
   static PlatformFont* openSubstituteFont(const char* faceName, U32 size, U32 charset, char* familyName,
                                           U32 familyNameSize);
};

namespace Platform
{
   /// Starts and ends the font rasteriser; openSystemFont starts it on demand.
   void createFontDC();
   void destroyFontDC();
}

/// Character-set ids and their names:
///
///   | id | name          | id | name         |
///   |----|---------------|----|--------------|
///   | 0  | "ansi"        | 10 | "arabic"     |
///   | 1  | "symbol"      | 11 | "greek"      |
///   | 2  | "shiftjis"    | 12 | "turkish"    |
///   | 3  | "hangeul"     | 13 | "vietnamese" |
///   | 4  | "hangul"      | 14 | "thai"       |
///   | 5  | "gb2312"      | 15 | "easteurope" |
///   | 6  | "chinesebig5" | 16 | "russian"    |
///   | 7  | "oem"         | 17 | "mac"        |
///   | 8  | "johab"       | 18 | "baltic"     |
///   | 9  | "hebrew"      |    |              |
constexpr U32 NumCharSets = 19;

/// The name of a character set; an unknown id prints a console error and
/// gives "".
const char* getCharSetName(U32 charset);
