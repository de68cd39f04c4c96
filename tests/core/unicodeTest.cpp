// unicodeTest.cpp -- UTF-8 / UTF-16 conversions and malformed input.
#include "core/unicode.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
   // Reads up to the NUL, so a conversion that forgets to terminate its output shows up here. Null
   // counts as empty text.
   std::u16string u16(const UTF16* units) { return units ? std::u16string(units) : std::u16string(); }
}

TEST(Unicode, DecodeUtf8Char)
{
   struct Case
   {
      const char* bytes;
      UTF32 codePoint;
      // How many bytes the decoder consumed, which is how far a caller steps to reach the next
      // character.
      U32 used;
   };
   // A sequence cut short uses up one byte, so the byte that broke it is decoded next: after C3 41
   // the 'A' is not lost. A complete sequence with an unsupported value is skipped whole, giving
   // one U+FFFD instead of several.
   const Case cases[] = {
      { "A", 'A', 1 },
      { "\xC3\xA9", 0xE9, 2 },
      { "\xE2\x82\xAC", 0x20AC, 3 },
      { "\xC3\x41", 0xFFFD, 1 },            // cut short by a lead byte
      { "\xE2\x82", 0xFFFD, 1 },            // cut short by the NUL: nothing past it is read
      { "\x80", 0xFFFD, 1 },                // continuation without a lead
      { "\xFE", 0xFFFD, 1 },
      { "\xF0\x9F\x98\x80", 0xFFFD, 4 },    // above U+FFFF
      { "\xF8\x88\x80\x80\x80", 0xFFFD, 5 },
      { "\xED\xA0\x80", 0xFFFD, 3 },        // an encoded surrogate
      { "\xC0\xAF", '/', 2 },               // overlong forms decode to their value
      { "\xEF\xBF\xBF", 0xFFFF, 3 },
      { "\xC2\xFF", 0x80 | 0x3F, 2 },       // 0xFF is not a lead, so it continues
   };
   for (const Case& c : cases)
   {
      // Set to a value no case expects, so a decoder that leaves it unwritten fails.
      U32 used = 99;
      EXPECT_EQ(c.codePoint, decodeUtf8Char(c.bytes, used)) << testing::PrintToString(c.bytes);
      EXPECT_EQ(c.used, used) << testing::PrintToString(c.bytes);
   }
}

TEST(Unicode, DecodeUtf16Char)
{
   struct Case
   {
      UTF16 units[3];
      UTF32 codePoint;
      U32 used;
   };
   // A valid surrogate pair lies above U+FFFF, so both units are consumed for one U+FFFD. A lone
   // surrogate consumes only itself, and the 0x41 after it is still decoded.
   const Case cases[] = {
      { { 0x41, 0 }, 0x41, 1 },
      { { 0x20AC, 0 }, 0x20AC, 1 },
      { { 0xD83D, 0xDE00, 0 }, 0xFFFD, 2 },
      { { 0xD83D, 0x41, 0 }, 0xFFFD, 1 },
      { { 0xD83D, 0 }, 0xFFFD, 1 },
      { { 0xDC00, 0 }, 0xFFFD, 1 },
   };
   for (const Case& c : cases)
   {
      U32 used = 99;
      EXPECT_EQ(c.codePoint, decodeUtf16Char(c.units, used)) << std::hex << c.units[0];
      EXPECT_EQ(c.used, used) << std::hex << c.units[0];
   }
}

TEST(Unicode, EncodeOneCodePoint)
{
   struct Case
   {
      UTF32 codePoint;
      const char* bytes;
   };
   // The values sit on both sides of each length change: 0x7F and 0x80, 0x7FF and 0x800.
   // Surrogates and values above U+FFFF come out as EF BF BD, the encoding of U+FFFD.
   const Case cases[] = {
      { 0x41, "A" },
      { 0x7F, "\x7F" },
      { 0x80, "\xC2\x80" },
      { 0x7FF, "\xDF\xBF" },
      { 0x800, "\xE0\xA0\x80" },
      { 0x20AC, "\xE2\x82\xAC" },
      { 0xD800, "\xEF\xBF\xBD" },
      { 0x1F600, "\xEF\xBF\xBD" },
   };
   for (const Case& c : cases)
   {
      UTF8 out[4] = {};
      const U32 n = oneUTF32toUTF8(c.codePoint, out);
      // The output is taken by the returned length, so the test does not rely on a terminator
      // after the bytes.
      EXPECT_EQ(std::string(c.bytes), std::string(out, n)) << std::hex << c.codePoint;
   }
}

TEST(Unicode, SkipCharsCountsLeadBytesAndStopsAtTheEnd)
{
   // Characters start at offsets 0, 1, 3 and 6, with the NUL at 7. The literal is split because
   // "b" is a hex digit and would otherwise join the \xAC escape.
   const char* text = "a\xC3\xA9\xE2\x82\xAC" "b";
   EXPECT_EQ(text, utf8SkipChars(text, 0));
   EXPECT_EQ(text + 1, utf8SkipChars(text, 1));
   EXPECT_EQ(text + 3, utf8SkipChars(text, 2));
   EXPECT_EQ(text + 6, utf8SkipChars(text, 3));
   EXPECT_EQ(text + 7, utf8SkipChars(text, 4));
   EXPECT_EQ(text + 7, utf8SkipChars(text, 100));
   const char* empty = "";
   EXPECT_EQ(empty, utf8SkipChars(empty, 3));
}

TEST(Unicode, Utf8ToUtf16TruncatesAndAlwaysTerminates)
{
   UTF16 units[8];
   // The size counts the terminator, so room for three units holds two characters.
   EXPECT_EQ(2u, utf8ToUtf16("abc", units, 3));
   EXPECT_EQ(u"ab", u16(units));

   // Malformed bytes become U+FFFD, one unit per character.
   EXPECT_EQ(4u, utf8ToUtf16("a\xC3\xA9\xF0\x9F\x98\x80z", units, 8));
   EXPECT_EQ(std::u16string(u"a\u00E9\uFFFDz"), u16(units));

   EXPECT_EQ(0u, utf8ToUtf16(nullptr, units, 8));
   EXPECT_EQ(0, units[0]);

   // With size 0 there is no room even for the NUL, so the buffer must stay untouched. The marker
   // value proves it.
   units[0] = 0x1234;
   EXPECT_EQ(0u, utf8ToUtf16("abc", units, 0));
   EXPECT_EQ(0x1234, units[0]);
}

TEST(Unicode, Utf16ToUtf8KeepsRoomForAWholeCharacter)
{
   UTF8 bytes[16];
   // Four bytes of room: one character of up to three bytes and the NUL.
   EXPECT_EQ(3u, utf16ToUtf8(u"\u20AC\u20AC", bytes, 4));
   EXPECT_EQ(std::string("\xE2\x82\xAC"), bytes);
   // "a" and its NUL need only two bytes, but the check reserves three bytes plus the NUL for
   // whatever comes next, so a buffer of three holds nothing.
   EXPECT_EQ(0u, utf16ToUtf8(u"a", bytes, 3));
   EXPECT_EQ(std::string(), bytes);

   const UTF16 pair[] = { 0xD83D, 0xDE00, 'x', 0 };
   // The pair becomes a single U+FFFD of three bytes, and 'x' makes four.
   EXPECT_EQ(4u, utf16ToUtf8(pair, bytes, 16));
   EXPECT_EQ(std::string("\xEF\xBF\xBDx"), bytes);
}

TEST(Unicode, AllocatedCopiesRoundTrip)
{
   // The literal is split before "e" and "5" because both are hex digits and would extend the
   // escape in front of them.
   const char* text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC" "5";
   UTF16* units = utf8ToUtf16Alloc(text);
   EXPECT_EQ(std::u16string(u"Gr\u00FC\u00DFe \u20AC5"), u16(units));
   UTF8* back = utf16ToUtf8Alloc(units);
   EXPECT_STREQ(text, back);
   delete[] units;
   delete[] back;

   // A null source still yields an allocated, empty, terminated array, so callers can read and
   // delete[] the result without a null check.
   UTF16* none = utf8ToUtf16Alloc(nullptr);
   EXPECT_EQ(0, none[0]);
   UTF8* noneBack = utf16ToUtf8Alloc(nullptr);
   EXPECT_STREQ("", noneBack);
   delete[] none;
   delete[] noneBack;
}
