// mlTextTags.cpp -- hex digits and the tag stripping of the tagged text language.
#include "gui/text/mlTextTags.h"

#include "core/unicode.h"

#include <cstring>

// Converts hex digits and copies tagged text without its tags. The copy walks the source once; at
// each '<' it asks strippedTagLength how many bytes to skip, and that function matches the keyword
// tables and measures arguments with the header's scan helpers. A '<' that opens no recognised tag
// is copied as ordinary text.
S32 hexDigitValue(char c)
{
   if (c >= '0' && c <= '9')
      return c - '0';
   if (c >= 'A' && c <= 'Z')
      return c - 'A' + 10;
   if (c >= 'a' && c <= 'z')
      return c - 'a' + 10;
   return -1;
}

namespace
{
   /// The tags taking one non-empty argument up to '>'.
   const char* const kArgumentTags[] = {"tag:",     "bitmap:",  "a:",    "lmargin%:", "lmargin:", "rmargin%:",
                                        "rmargin:", "clip:",    "div:",  "tab:"};
   /// The tags taking no argument.
   const char* const kPlainTags[] = {"spush>",     "spop>",       "sbreak>", "just:left>",
                                     "just:right>", "just:center>", "/a>",     "/clip>"};

   /// The length of the tag the strip recognises at text (text[0] is '<'); 0 when none.
   S32 strippedTagLength(const char* text)
   {
      using namespace MLText;
      if (startsWithKeyword(text + 1, "font:"))
      {
         // Offset 6 is the first byte after "<font:". In "<font:Arial:14>" the colon is found at
         // 11 and the '>' at 14, so the length is 15.
         const S32 colon = scanArgument(text, 6, ':');
         const S32 end = colon < 0 ? -1 : scanArgument(text, colon + 1, '>');
         return end < 0 ? 0 : end + 1;
      }
      // Six characters give a 14-byte tag; an argument of eight stays in the text.
      if (startsWithKeyword(text + 1, "color:"))
         return colorArgumentLength(text, 7) == 6 ? 7 + 6 + 1 : 0;
      for (const char* keyword : kArgumentTags)
         if (startsWithKeyword(text + 1, keyword))
         {
            const S32 end = scanArgument(text, 1 + S32(std::strlen(keyword)), '>');
            return end < 0 ? 0 : end + 1;
         }
      for (const char* keyword : kPlainTags)
         if (startsWithKeyword(text + 1, keyword))
            return 1 + S32(std::strlen(keyword));
      return 0;
   }
}

void MLText::stripControlChars(const char* text, char* out, U32 size)
{
   if (size == 0)
      return;
   U32 written = 0;
   out[0] = 0;
   if (!text)
      return;
   const char* p = text;
   while (*p)
   {
      const U8 c = U8(*p);
      if (c < 0x20)
      {
         ++p;
         continue;
      }
      if (c == '<')
      {
         const S32 tag = strippedTagLength(p);
         if (tag > 0)
         {
            p += tag;
            continue;
         }
      }
      U32 used = 1;
      decodeUtf8Char(reinterpret_cast<const UTF8*>(p), used);
      // The last byte is kept for the terminator. With size 64 and 62 bytes written, a two-byte
      // character would make 64, more than 63, so the copy ends before it.
      if (written + used > size - 1)
         break;
      std::memcpy(out + written, p, used);
      written += used;
      p += used;
   }
   out[written] = 0;
}
