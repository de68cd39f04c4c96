// platformFont.cpp -- the platform-independent parts of system fonts: UTF-8 forms and character-set names.
#include "platform/platformFont.h"
#include "platform/log.h"

#include "core/unicode.h"

bool PlatformFont::hasGlyphUtf8(const UTF8* text)
{
   if (!text)
      return false;
   U32 used = 0;
   return hasGlyph(UTF16(decodeUtf8Char(text, used)));
}

const GlyphBitmap& PlatformFont::renderGlyphUtf8(const UTF8* text)
{
   U32 used = 0;
   return renderGlyph(text ? UTF16(decodeUtf8Char(text, used)) : UTF16(0));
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
