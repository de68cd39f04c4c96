// mlTextTags.h -- the pieces of the tagged text language shared by the layout and by StripMLControlChars: keywords, argument scanning, colours.
#pragma once

#include "math/color.h"
#include "platform/types.h"

/// '0'-'9' give 0-9, letters of either case 10-35 ('G' gives 16), anything else -1.
S32 hexDigitValue(char c);

namespace MLText
{
   /// Tag font sizes outside this range make the tag plain text.
   constexpr S32 MinFontSize = 1;
   constexpr S32 MaxFontSize = 64;

   /// True when text starts with keyword, ASCII letters compared without case.
   /// Works on UTF-8 bytes and on UTF-16 units alike.
   template <typename C> bool startsWithKeyword(const C* text, const char* keyword)
   {
      for (; *keyword; ++keyword, ++text)
      {
         const U32 a = U32(*text);
         const U32 b = U32(U8(*keyword));
         const U32 la = (a >= 'A' && a <= 'Z') ? a + 32 : a;
         const U32 lb = (b >= 'A' && b <= 'Z') ? b + 32 : b;
         if (la != lb)
            return false;   // a NUL in text stops here too
      }
      return true;
   }

   /// An argument that starts at index from: the index of the first c after
   /// at least one other character, or -1 when a NUL, newline, ':' or '>'
   /// (other than c) comes first.  So no argument is empty or holds ':', '>'
   /// or a newline.
   template <typename C> S32 scanArgument(const C* text, S32 from, char c)
   {
      S32 i = from;
      while (text[i] != C(c) && text[i] != 0 && text[i] != C('\n') && text[i] != C(':') && text[i] != C('>'))
         ++i;
      return text[i] == C(c) && i > from ? i : -1;
   }

   /// Decimal with a leading sign, stopping at the first non-digit; a long
   /// run of digits saturates instead of overflowing.
   template <typename C> S32 readInt(const C* text)
   {
      bool negative = false;
      if (*text == C('-') || *text == C('+'))
         negative = *text++ == C('-');
      S64 value = 0;
      for (; *text >= C('0') && *text <= C('9'); ++text)
         if (value < 0x7fffffffLL)
            value = value * 10 + (*text - C('0'));
      if (value > 0x7fffffffLL)
         value = 0x7fffffffLL;
      return S32(negative ? -value : value);
   }

   /// The colour of a 6 (RRGGBB, alpha 255) or 8 (RRGGBBAA) character
   /// argument; each channel is the low byte of hi * 16 + lo.
   template <typename C> ColorI readColor(const C* text, S32 count)
   {
      U8 channels[4] = {0, 0, 0, 255};
      for (S32 i = 0; i < count / 2 && i < 4; ++i)
      {
         const S32 hi = text[i * 2] < 128 ? hexDigitValue(char(text[i * 2])) : -1;
         const S32 lo = text[i * 2 + 1] < 128 ? hexDigitValue(char(text[i * 2 + 1])) : -1;
         channels[i] = U8(hi * 16 + lo);
      }
      return ColorI(channels[0], channels[1], channels[2], channels[3]);
   }

   /// The count of characters of a colour argument that starts at index from
   /// (6 or 8 when the '>' stands that far after it), else 0.
   template <typename C> S32 colorArgumentLength(const C* text, S32 from)
   {
      for (S32 i = 0; i <= 8; ++i)
      {
         const C c = text[from + i];
         if (c == C('>'))
            return i == 6 || i == 8 ? i : 0;
         if (c == 0)
            return 0;
      }
      return 0;
   }

   /// The text without the tags the strip recognises and without control
   /// characters, cut to size - 1 bytes (and never inside a character).
   /// Null text writes "".
   void stripControlChars(const char* text, char* out, U32 size);
}
