// unicode.cpp -- conversions between UTF-8 text and single-unit UTF-16 text.
#include "core/unicode.h"

#include "core/frameAllocator.h"

#include <cstring>

namespace
{
   // Sequence length by lead byte; 0 marks a byte that cannot start one.
   U32 leadLength(U8 byte)
   {
      if (byte < 0x80) return 1;
      if (byte < 0xC0) return 0;
      if (byte < 0xE0) return 2;
      if (byte < 0xF0) return 3;
      if (byte < 0xF8) return 4;
      if (byte < 0xFC) return 5;
      if (byte < 0xFE) return 6;
      return 0;
   }

   // Indexed by sequence length. Entry 0 is only a filler, because decodeUtf8Char returns before
   // using the mask when the length is 0.
   const U8 kLeadMask[7] = { 0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01 };

   bool isHighSurrogate(UTF16 unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
   bool isLowSurrogate(UTF16 unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
}

UTF32 filterCodePoint(UTF32 codePoint)
{
   if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0xFFFF)
      return kReplacementChar;
   return codePoint;
}

UTF32 decodeUtf8Char(const UTF8* text, U32& bytesUsed)
{
   const U8* bytes = reinterpret_cast<const U8*>(text);
   // Set before any return, so a caller looping over malformed text still advances by one byte
   // each time.
   bytesUsed = 1;
   if (bytes[0] < 0x80)
      return bytes[0];

   const U32 n = leadLength(bytes[0]);
   if (n == 0)
      return kReplacementChar;

   // For E2 82 AC the lead leaves 0x2, the next byte makes it 0x82 and the last one 0x20AC.
   UTF32 value = bytes[0] & kLeadMask[n];
   for (U32 i = 1; i < n; i++)
   {
      // A lead byte here (the NUL included) cuts the sequence short, so a
      // decode never reads past the end of the text.
      if (leadLength(bytes[i]) != 0)
         return kReplacementChar;
      value = (value << 6) | (bytes[i] & 0x3F);
   }
   // Reached only when every continuation byte was present, so a complete four to six byte
   // sequence is skipped as a unit and gives one U+FFFD, not one per byte.
   bytesUsed = n;
   if (n >= 4)
      return kReplacementChar;
   return filterCodePoint(value);
}

UTF32 decodeUtf16Char(const UTF16* units, U32& unitsUsed)
{
   unitsUsed = 1;
   const UTF16 unit = units[0];
   if (isHighSurrogate(unit))
   {
      // Reading units[1] stays inside the text: units[0] is not the NUL, so the next unit is at
      // worst the NUL, which is no low surrogate.
      if (isLowSurrogate(units[1]))
         unitsUsed = 2;
      return kReplacementChar;
   }
   if (isLowSurrogate(unit))
      return kReplacementChar;
   return unit;
}

U32 oneUTF32toUTF8(UTF32 codePoint, UTF8* bytes)
{
   // Filtering first caps c at 0xFFFF, which is why the three byte form below can be the last
   // case.
   const UTF32 c = filterCodePoint(codePoint);
   U8* out = reinterpret_cast<U8*>(bytes);
   if (c < 0x80)
   {
      out[0] = U8(c);
      return 1;
   }
   if (c < 0x800)
   {
      out[0] = U8(0xC0 | (c >> 6));
      out[1] = U8(0x80 | (c & 0x3F));
      return 2;
   }
   out[0] = U8(0xE0 | (c >> 12));
   out[1] = U8(0x80 | ((c >> 6) & 0x3F));
   out[2] = U8(0x80 | (c & 0x3F));
   return 3;
}

U32 utf16Length(const UTF16* units)
{
   if (!units)
      return 0;
   U32 n = 0;
   while (units[n])
      n++;
   return n;
}

const UTF8* utf8SkipChars(const UTF8* text, U32 n)
{
   if (!text)
      return text;
   const U8* p = reinterpret_cast<const U8*>(text);
   U32 started = 0;
   for (; *p; p++)
   {
      const bool startsChar = *p < 0x80 || *p >= 0xC0;
      if (startsChar)
      {
         // The stop comes at the start of character n + 1, not after n starts, so the continuation
         // bytes of the last skipped character are passed too.
         if (started == n)
            break;
         started++;
      }
   }
   return reinterpret_cast<const UTF8*>(p);
}

U32 utf8ToUtf16(const UTF8* text, UTF16* units, U32 capacity)
{
   if (capacity == 0)
      return 0;
   U32 written = 0;
   if (text)
   {
      while (*text && written < capacity)
      {
         U32 used;
         units[written++] = UTF16(decodeUtf8Char(text, used));
         text += used;
      }
   }
   // With capacity 4, "abcd" fills all four units and the NUL then replaces the last, leaving
   // "abc" and returning 3.
   const U32 end = getMin(written, capacity - 1);
   units[end] = 0;
   return end;
}

U32 utf16ToUtf8(const UTF16* units, UTF8* bytes, U32 capacity)
{
   if (capacity == 0)
      return 0;
   U32 written = 0;
   if (units)
   {
      // Four bytes are the longest character plus the NUL. Each pass writes at most three of them,
      // so the unsigned subtraction cannot wrap.
      while (*units && capacity - written >= 4)
      {
         U32 used;
         written += oneUTF32toUTF8(decodeUtf16Char(units, used), bytes + written);
         units += used;
      }
   }
   const U32 end = getMin(written, capacity - 1);
   bytes[end] = 0;
   return end;
}

UTF16* utf8ToUtf16Alloc(const UTF8* text)
{
   const U32 length = text ? U32(std::strlen(text)) : 0;
   // Each decoded unit uses at least one byte, so length + 1 units hold the whole text and its NUL
   // without truncation.
   FrameScratch<UTF16> scratch(length + 1);
   const U32 n = utf8ToUtf16(text, scratch.get(), length + 1);
   UTF16* result = new UTF16[n + 1];
   std::memcpy(result, scratch.get(), (n + 1) * sizeof(UTF16));
   return result;
}

UTF8* utf16ToUtf8Alloc(const UTF16* units)
{
   const U32 length = utf16Length(units);
   // Three bytes per unit plus one keeps at least 4 bytes free before every unit, as the loop in
   // utf16ToUtf8 demands.
   FrameScratch<UTF8> scratch(3 * length + 1);
   const U32 n = utf16ToUtf8(units, scratch.get(), 3 * length + 1);
   UTF8* result = new UTF8[n + 1];
   std::memcpy(result, scratch.get(), n + 1);
   return result;
}
