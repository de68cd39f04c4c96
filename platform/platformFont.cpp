// platformFont.cpp -- the platform-independent parts of system fonts: UTF-8 forms and character-set names.
#include "platform/platformFont.h"
#include "platform/log.h"

namespace
{
   constexpr UTF16 ReplacementChar = 0xFFFD;

   /// The first character of UTF-8 text as one UTF-16 unit, read as the
   /// engine's text conversions read it: a stray or cut sequence, a
   /// surrogate and a character beyond the basic plane give U+FFFD.
   UTF16 firstUnit(const UTF8* text)
   {
      const U8* bytes = reinterpret_cast<const U8*>(text);
      if (bytes[0] < 0x80)
         return bytes[0];
      if (bytes[0] < 0xC0 || bytes[0] >= 0xF0)
         return ReplacementChar;
      const U32 length = bytes[0] < 0xE0 ? 2 : 3;
      U32 value = bytes[0] & (length == 2 ? 0x1F : 0x0F);
      for (U32 i = 1; i < length; i++)
      {
         if ((bytes[i] & 0xC0) != 0x80)
            return ReplacementChar;
         value = (value << 6) | (bytes[i] & 0x3F);
      }
      return value >= 0xD800 && value <= 0xDFFF ? ReplacementChar : UTF16(value);
   }
}

bool PlatformFont::hasGlyphUtf8(const UTF8* text)
{
   if (!text)
      return false;
   return hasGlyph(firstUnit(text));
}

const GlyphBitmap& PlatformFont::renderGlyphUtf8(const UTF8* text)
{
   return renderGlyph(text ? firstUnit(text) : UTF16(0));
}

const char* getCharSetName(U32 charset)
{
   static const char* const names[NumCharSets] = {
      "ansi",   "symbol", "shiftjis", "hangeul", "hangul",  "gb2312",     "chinesebig5",
      "oem",    "johab",  "hebrew",   "arabic",  "greek",   "turkish",    "vietnamese",
      "thai",   "easteurope", "russian", "mac",  "baltic",
   };
   if (charset >= NumCharSets)
   {
      Log::errorf("getCharSetName - unknown charset %u!", charset);
      return "";
   }
   return names[charset];
}
