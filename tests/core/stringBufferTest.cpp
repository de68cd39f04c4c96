// stringBufferTest.cpp -- editing UTF-16 text and its cached UTF-8 copy.
#include "core/stringBuffer.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
   // Built from pointer and length, not up to the NUL, so a wrong length() shows in the
   // comparison.
   std::u16string text(const StringBuffer& b) { return std::u16string(b.getUtf16(), b.length()); }
}

TEST(StringBuffer, ConstructionAndSet)
{
   EXPECT_EQ(0u, StringBuffer().length());
   EXPECT_EQ(u"abc", text(StringBuffer(u"abc")));
   EXPECT_EQ(u"\u00E9\u20AC", text(StringBuffer("\xC3\xA9\xE2\x82\xAC")));
   // The cast picks the UTF-8 constructor, since a bare nullptr would fit the UTF-16 one as well.
   // A null source gives empty text.
   EXPECT_EQ(0u, StringBuffer(static_cast<const UTF8*>(nullptr)).length());

   StringBuffer b(u"old");
   // The copy is taken before b is emptied and must still read "old" afterwards, so the two
   // buffers may not share text that an edit changes.
   StringBuffer copy(b);
   b.setUtf8("");
   EXPECT_EQ(0u, b.length());
   EXPECT_EQ(u"old", text(copy));
   b = copy;
   EXPECT_EQ(u"old", text(b));
   // Source and target are one object here, so an assignment that dropped the old text before
   // reading the source would lose it.
   const StringBuffer& self = b;
   b = self;
   EXPECT_EQ(u"old", text(b));
}

TEST(StringBuffer, AppendAndInsert)
{
   StringBuffer b(u"held");
   b.insertUtf16(2, u"XY");
   EXPECT_EQ(u"heXYld", text(b));
   b.insertUtf16(0, u"<");
   b.insertUtf16(100, u">");   // past the end appends
   EXPECT_EQ(u"<heXYld>", text(b));
   b.insertUtf8(1, "\xE2\x82\xAC");
   b.appendUtf8("!");
   EXPECT_EQ(u"<\u20ACheXYld>!", text(b));

   StringBuffer twice(u"ab");
   twice.append(twice);
   // The source is the buffer being edited, so its text must survive the growth and shifting. From
   // "abab", inserting at 1 gives "a" + "abab" + "bab".
   twice.insert(1, twice);
   EXPECT_EQ(u"aabab" u"bab", text(twice));

   // Growing across the vector's storage steps keeps the text intact.
   StringBuffer longText;
   std::u16string expected;
   for (int i = 0; i < 100; i++)
   {
      // The count limits what is taken from the source: two of the three units, so "z" is left out
      // and 100 rounds give 200 units.
      longText.appendUtf16(u"xyz", 2);
      expected += u"xy";
   }
   EXPECT_EQ(expected, text(longText));
}

TEST(StringBuffer, EraseClampsToTheText)
{
   struct Case
   {
      U32 position, count;
      const char16_t* result;
   };
   const Case cases[] = {
      { 1, 2, u"adef" },
      { 0, 6, u"" },
      { 0, 100, u"" },
      { 4, 100, u"abcd" },
      { 6, 1, u"abcdef" },
      { 50, 1, u"abcdef" },
      { 2, 0, u"abcdef" },
   };
   for (const Case& c : cases)
   {
      StringBuffer b(u"abcdef");
      b.erase(c.position, c.count);
      EXPECT_EQ(std::u16string(c.result), text(b)) << c.position << "," << c.count;
      // An erase must also move the terminator, even when nothing is left, because callers read
      // getUtf16() as NUL-terminated text.
      EXPECT_EQ(0, b.getUtf16()[b.length()]);
   }
}

TEST(StringBuffer, SubstringsAndChars)
{
   const StringBuffer b(u"h\u00E9llo");
   EXPECT_EQ(u"\u00E9ll", text(b.substring(1, 3)));
   EXPECT_EQ(u"lo", text(b.substring(3, 100)));
   EXPECT_EQ(u"", text(b.substring(5, 1)));
   EXPECT_EQ(u"", text(b.substring(1, 0)));
   // Position and count are in UTF-16 units, not bytes: two units become three bytes here. The
   // result is a new[] array that the caller must free.
   UTF8* utf8 = b.substringUtf8(0, 2);
   EXPECT_STREQ("h\xC3\xA9", utf8);
   delete[] utf8;

   EXPECT_EQ(u'\u00E9', b.getChar(1));
   // Index 5 is the length. Reading there or far beyond gives 0 instead of touching memory outside
   // the text.
   EXPECT_EQ(0, b.getChar(5));
   EXPECT_EQ(0, b.getChar(1000));
}

TEST(StringBuffer, CopiesIntoCallerBuffersTerminate)
{
   const StringBuffer b(u"abc\u20AC");
   UTF16 units[8];
   b.copyToUtf16(units, 8);
   EXPECT_EQ(u"abc\u20AC", std::u16string(units));
   b.copyToUtf16(units, 3);   // a full buffer loses its last unit to the NUL
   EXPECT_EQ(u"ab", std::u16string(units));

   UTF8 bytes[8];
   b.copyToUtf8(bytes, 8);
   EXPECT_STREQ("abc\xE2\x82\xAC", bytes);
   // A character is written only while three bytes and the NUL still fit. After "ab" three of the
   // five bytes remain, so "c" is dropped although it would have fitted.
   b.copyToUtf8(bytes, 5);
   EXPECT_STREQ("ab", bytes);
}

TEST(StringBuffer, Utf8CopyIsConvertedOncePerChange)
{
   StringBuffer b(u"x\u20AC");
   EXPECT_STREQ("x\xE2\x82\xAC", b.getUtf8());
   EXPECT_STREQ("x\xE2\x82\xAC", b.getUtf8());
   // The second getUtf8() was answered from the cached copy, so the counter stays at one.
   EXPECT_EQ(1u, b.getUtf8Conversions());

   // An edit must make the cached copy stale. Otherwise the next getUtf8() would return the text
   // from before the append.
   b.appendUtf16(u"\u20AC\u20AC");
   EXPECT_STREQ("x\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", b.getUtf8());
   EXPECT_EQ(2u, b.getUtf8Conversions());

   StringBuffer empty;
   EXPECT_STREQ("", empty.getUtf8());
}
