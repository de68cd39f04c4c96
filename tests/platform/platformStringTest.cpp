// platformStringTest.cpp -- bounded formatting, scanning, string and number helpers.
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Checks the Platform text and number helpers against fixed tables and, for decimals, against the
// C library's own reading. Most tests walk a local table of cases and print the text that failed,
// so a new edge case is usually one more table row. Tests of size-bounded writers fill the buffer
// with 'X' first, so a write past the stated size shows as a changed byte. The number tests build
// on each other: the one-pass reader is held to what the separate integer and float readers
// return, and those are pinned by their own tables.
TEST(PlatformFormat, CutsAtBufferSizeAndTerminates)
{
   // The eight bytes after the first 32 are a guard zone. The call below is told 32, not
   // sizeof(buffer), so they must keep their 'X'.
   char buffer[32 + 8];
   std::memset(buffer, 'X', sizeof(buffer));
   const char* text = "0123456789012345678901234567890123456789"; // 40 characters
   EXPECT_EQ(Platform::sprintf(buffer, 32, "%s", text), buffer);
   EXPECT_EQ(std::string(buffer), std::string(text, 31));
   for (dsize_t i = 32; i < sizeof(buffer); ++i)
      EXPECT_EQ(buffer[i], 'X') << "byte " << i << " past the buffer was written";

   // Size 1 has room for the terminator alone, so "12345" shrinks to an empty string.
   char one[1] = {'X'};
   Platform::sprintf(one, 1, "%d", 12345);
   EXPECT_EQ(one[0], '\0');

   // With size 0 not even the terminator may be written.
   char none[1] = {'X'};
   Platform::sprintf(none, 0, "%d", 12345);
   EXPECT_EQ(none[0], 'X');
}

TEST(PlatformFormat, FollowsLibraryConversions)
{
   // got is a std::string so that each result is copied before the next call overwrites b; plain
   // pointers would all end up showing the last text, "A%".
   struct Case { std::string got; const char* want; };
   char b[64];
   const Case cases[] = {
      { Platform::sprintf(b, sizeof(b), "%s=%d", "x", -7), "x=-7" },
      { Platform::sprintf(b, sizeof(b), "%ld", 1234567890L), "1234567890" },
      { Platform::sprintf(b, sizeof(b), "%g", 1000000.0), "1e+06" },
      { Platform::sprintf(b, sizeof(b), "%g", 0.5), "0.5" },
      { Platform::sprintf(b, sizeof(b), "%4.1f", 59.96), "60.0" },
      { Platform::sprintf(b, sizeof(b), "%08x", 0xBEEFu), "0000beef" },
      { Platform::sprintf(b, sizeof(b), "%c%%", 'A'), "A%" },
   };
   for (const Case& c : cases)
      EXPECT_EQ(c.got, c.want);
}

TEST(PlatformFormat, ScratchHoldsLastTextAndIsBounded)
{
   const char* first = Platform::formatScratch("Game::argv%d", 3);
   EXPECT_STREQ(first, "Game::argv3");
   // 100 characters more than the scratch buffer can hold, whatever its size is set to.
   std::string big(Platform::FormatScratchSize + 100, 'a');
   // This call overwrites the text that first points to, which is why first had to be checked
   // before it.
   const char* second = Platform::formatScratch("%s", big.c_str());
   EXPECT_EQ(second, first) << "one shared buffer";
   EXPECT_EQ(std::strlen(second), Platform::FormatScratchSize - 1);
}

TEST(PlatformScan, ScansAndRefusesTooManyTargets)
{
   S32 a = -1, b = -1;
   // "%15s" stores at most 15 characters plus a terminator, exactly these 16 bytes.
   char word[16] = "";
   EXPECT_EQ(Platform::sscanf("12 34 hi", "%d %d %15s", &a, &b, word), 3);
   EXPECT_EQ(a, 12);
   EXPECT_EQ(b, 34);
   EXPECT_STREQ(word, "hi");
   // Input that ends before the first conversion gives -1, not a count of 0.
   EXPECT_EQ(Platform::sscanf("", "%d", &a), -1);

   struct Case { const char* format; S32 conversions; };
   // "%%" is a literal percent sign and takes no target: "%%%d" is one such pair followed by a
   // single real conversion, so 1. A lone "%" at the end counts as nothing.
   const Case counts[] = {
      { "", 0 }, { "%d", 1 }, { "100%%", 0 }, { "%%%d", 1 }, { "%d %f %s", 3 }, { "%", 0 },
   };
   for (const Case& c : counts)
      EXPECT_EQ(Platform::countScanConversions(c.format), c.conversions) << c.format;

   // 21 targets are refused as a whole: the result is 0 and not even the first ones are filled. -5
   // does not occur in the input, so any write would show.
   S32 t[21];
   for (S32& v : t)
      v = -5;
   const char* format21 = "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d";
   EXPECT_EQ(Platform::sscanf("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21", format21,
                              &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], &t[7], &t[8], &t[9], &t[10],
                              &t[11], &t[12], &t[13], &t[14], &t[15], &t[16], &t[17], &t[18], &t[19], &t[20]), 0);
   for (S32 v : t)
      EXPECT_EQ(v, -5) << "targets untouched";
}

TEST(PlatformStrings, CatManyCutsAtSize)
{
   char buffer[8];
   std::memset(buffer, 'X', sizeof(buffer));
   // Size 5 holds four characters and the terminator, so "ab" and "cd" fill it and "ef" is
   // dropped. The nullptr ends the argument list and must be passed.
   Platform::strcatMany(buffer, 5, "ab", "cd", "ef", nullptr);
   EXPECT_STREQ(buffer, "abcd");
   EXPECT_EQ(buffer[5], 'X');

   // The cut may fall inside a piece: "abc" plus "de". The old "abcd" is replaced, not appended
   // to.
   Platform::strcatMany(buffer, 6, "abc", "def", nullptr);
   EXPECT_STREQ(buffer, "abcde");
   // An empty piece adds nothing and does not end the list; "b" after it still arrives.
   Platform::strcatMany(buffer, sizeof(buffer), "a", "", "b", nullptr);
   EXPECT_STREQ(buffer, "ab");
   Platform::strcatMany(buffer, sizeof(buffer), nullptr);
   EXPECT_STREQ(buffer, "");
}

TEST(PlatformStrings, CaseHelpers)
{
   EXPECT_EQ(Platform::strnicmp("HeLLo", "hello", 5), 0);
   // The count of 3 stops the comparison before X and Y, which differ.
   EXPECT_EQ(Platform::strnicmp("abcX", "ABCY", 3), 0);
   EXPECT_LT(Platform::strnicmp("abc", "abd", 3), 0);
   EXPECT_GT(Platform::stricmp("abc", "AB"), 0);
   EXPECT_EQ(Platform::stricmp("GlobalActionMap", "globalactionmap"), 0);
   // The last two bytes are one UTF-8 letter. Only ASCII letters change case, so both bytes must
   // come through unchanged. The text is changed in place, so strlwr starts from the upper-case
   // result.
   char text[] = "Mixed Case 9\xC3\xA9";
   EXPECT_STREQ(Platform::strupr(text), "MIXED CASE 9\xC3\xA9");
   EXPECT_STREQ(Platform::strlwr(text), "mixed case 9\xC3\xA9");

   const UTF16 a[] = { 'a', 0xE9, 0 };
   const UTF16 b[] = { 'a', 0xE9, 0 };
   // Units must compare as unsigned: read as a signed 16-bit number, 0xFF00 would be -256 and sort
   // before 0xE9.
   const UTF16 c[] = { 'a', 0xFF00, 0 };
   EXPECT_EQ(Platform::wcscmp(a, b), 0);
   EXPECT_LT(Platform::wcscmp(a, c), 0);
}

TEST(PlatformStrings, StrncpyAddsNoTerminatorWhenSourceFills)
{
   char buffer[4] = {'X', 'X', 'X', 'X'};
   // Three characters fill the count, so no terminator follows and the fourth byte stays 'X'. The
   // check below therefore gives the length explicitly.
   Platform::strncpy(buffer, "abcdef", 3);
   EXPECT_EQ(std::string(buffer, 4), "abcX");
}

TEST(PlatformStrings, StrdupCopies)
{
   char* copy = Platform::strdup("hello", __FILE__, __LINE__);
   ASSERT_NE(copy, nullptr);
   EXPECT_STREQ(copy, "hello");
   Platform::free(copy);
}

TEST(PlatformNumbers, Atoi)
{
   struct Case { const char* text; S32 value; };
   // Reading stops at the first character that is not a digit, so "0x1A" gives the 0 before the x.
   // Values out of range stop at the nearest limit instead of wrapping.
   const Case cases[] = {
      { "42", 42 }, { "  -17xyz", -17 }, { "+8", 8 }, { "", 0 }, { "abc", 0 }, { "0x1A", 0 },
      { "3.9", 3 }, { "2147483647", 2147483647 }, { "-2147483648", S32(-2147483647 - 1) },
      { "99999999999999", 2147483647 }, { "-99999999999999", S32(-2147483647 - 1) },
   };
   for (const Case& c : cases)
      EXPECT_EQ(Platform::atoi(c.text), c.value) << '"' << c.text << '"';
}

TEST(PlatformNumbers, NumbersBecomeIntegersBySaturating)
{
   const S32 top = 2147483647, bottom = S32(-2147483647 - 1);
   struct Case { const char* text; S32 value; };
   // The fraction is dropped toward zero and the rest is clamped: -2147483648.9 ends at the lowest
   // value. "1e400" is too large even for a double and still ends at the limit.
   const Case cases[] = {
      { "2.9", 2 }, { "-2.9", -2 }, { "1e9", 1000000000 }, { "1e23", top }, { "-1e23", bottom },
      { "2147483647.5", top }, { "2147483648", top }, { "-2147483648.9", bottom }, { "-2147483649", bottom },
      { "1e400", top }, { "-1e400", bottom }, { "abc", 0 }, { "", 0 },
   };
   for (const Case& c : cases)
      EXPECT_EQ(Platform::atofToS32(c.text), c.value) << '"' << c.text << '"';
   // NaN lies on neither side of a limit, so it has its own result, 0.
   EXPECT_EQ(Platform::saturateS32FromFloat(std::nan("")), 0);
   // The low 32 bits of 2^40 are all zero, so plain narrowing would return 0 here instead of the
   // limit.
   EXPECT_EQ(Platform::saturateS32(S64(1) << 40), top);
   EXPECT_EQ(Platform::saturateS32(-(S64(1) << 40)), bottom);
   EXPECT_EQ(Platform::saturateS32(S64(-5)), -5);
}

TEST(PlatformNumbers, AtofReadsPlainDecimalsAndInfinity)
{
   const F32 inf = HUGE_VALF;
   struct Case { const char* text; F32 value; };
   // An exponent without digits is ignored, so "1e" and "1e+" read as 1. "nan" reads as 0, and
   // hexadecimal is not understood: "0x1A" stops after its 0.
   const Case cases[] = {
      { "1.5", 1.5f }, { " -2.25", -2.25f }, { ".5", 0.5f }, { "5.", 5.0f }, { "1e3", 1000.0f },
      { "2.5E-1x", 0.25f }, { "1e", 1.0f }, { "1e+", 1.0f }, { "+7", 7.0f }, { "", 0.0f }, { ".", 0.0f },
      { "-", 0.0f }, { "nan", 0.0f }, { "-nan", 0.0f }, { "Infantry", 0.0f }, { "in", 0.0f }, { "inf_", 0.0f },
      { "0x1A", 0.0f }, { "0.1", 0.1f }, { "123456789", 123456789.0f },
      // What the formatter writes for infinity reads back as it, and only as a whole word.
      { "inf", inf }, { "-inf", -inf }, { " +INF", inf }, { "Infinity", inf }, { "inf 3", inf }, { "-inf,", -inf },
      { "infinityx", 0.0f },
   };
   for (const Case& c : cases)
      EXPECT_EQ(Platform::atof(c.text), c.value) << '"' << c.text << '"';
   // 1e39 fits a double but not an F32, so narrowing gives infinity; 1e-300 goes the other way and
   // becomes 0.
   EXPECT_TRUE(std::isinf(Platform::atof("1e39")));
   EXPECT_TRUE(std::isinf(Platform::atof("-1e300")));
   EXPECT_EQ(Platform::atof("1e-300"), 0.0f);
   // Must not pass through F32: 0.1f widened to double differs from 0.1.
   EXPECT_EQ(Platform::atod("0.1"), 0.1);
}

// The short decimals read on their own path and every other form read in
// full end where the library's reading ends, with the same value to the
// last bit: texts at the edges of the short form (15 and 16 digits, -0,
// blanks, a point at either end, exponents) and random mixes of their
// characters.
TEST(PlatformNumbers, ScanDecimalReadsWhatTheLibraryReads)
{
   std::vector<std::string> texts = { "0", "-0", "-0.0", "  12.5 3", "123456789012345", "1234567890123456",
                                      "0.00000000000001", "0.000000000000001", "99999.99999999999", "1.5e3",
                                      "1.5E-3x", "1.5e", "\t7", "+7", "-.5", "5.", ".", "-", "", "1.2.3", "1 e5" };
   // The fixed seed gives the same texts on every run, so a mismatch can be reproduced.
   std::mt19937_64 random(11);
   // Has no x, n or i, so strtod cannot meet hexadecimal, "inf" or "nan" in the random texts,
   // forms where its reading follows other rules.
   const char alphabet[] = "0123456789.-+eE 5\t1a";
   for (int i = 0; i < 200000; i++)
   {
      std::string text(random() % 20, ' ');
      for (char& c : text)
         c = alphabet[random() % (sizeof(alphabet) - 1)];
      texts.push_back(text);
   }
   int mismatches = 0;
   for (const std::string& text : texts)
   {
      F64 ours;
      const char* ourEnd = Platform::scanDecimal(text.c_str(), &ours);
      char* libraryEnd;
      F64 library = std::strtod(text.c_str(), &libraryEnd);
      // When nothing can be read, strtod sets its end to the start of the text while scanDecimal
      // returns null. Values are compared as bytes because == would accept 0 for -0.
      bool same = libraryEnd == text.c_str() ? ourEnd == nullptr
                                              : ourEnd == libraryEnd && std::memcmp(&ours, &library, sizeof(F64)) == 0;
      // Every mismatch is counted, but only the first ten are printed.
      if (!same && ++mismatches <= 10)
         ADD_FAILURE() << '"' << text << "\": " << ours << " where the library reads " << library;
   }
   EXPECT_EQ(mismatches, 0);
}

TEST(PlatformNumbers, OnePassReadsWhatAtoiAndAtofRead)
{
   const char* texts[] = { "42", "  -17xyz", "+8", "", "abc", "0x1A", "3.9", "-3.9", "2147483647", "-2147483648",
                           "2147483647.9999999999", "99999999999999", "-99999999999999", "1e3", "2.5E-1x", "-0.5",
                           ".5", "5.", "1e39", "-1e300", "12345678901234567890", "7 8", "nan",
                           // counts, read apart: signs, zeros and the nine-digit edge
                           "0", "-0", "00", "01", "-", "--1", " 1", "1 ", "999999999", "-999999999",
                           "1000000000", "4294967296", "123456789x", "16777217" };
   // A count as "%d" writes it: one to nine digits, no sign, no leading zero.
   auto isCount = [](const std::string& text) {
      // "0" is a count, "00" and "01" are not. Nine digits always fit an S32, while ten may not,
      // as 4294967296 shows.
      return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos &&
             (text[0] != '0' || text.size() == 1);
   };
   for (const char* text : texts)
   {
      S32 i;
      F32 f;
      // The result only tells whether the text is a plain count; i and f are filled either way.
      // "3.9" returns false with i = 3 and f = 3.9.
      const bool count = Platform::atoiAndAtof(text, i, f);
      const F32 expected = Platform::atof(text);
      EXPECT_EQ(i, Platform::atoi(text)) << '"' << text << '"';
      EXPECT_EQ(std::memcmp(&f, &expected, sizeof f), 0) << '"' << text << "\": " << f << " for " << expected;
      EXPECT_EQ(count, isCount(text)) << '"' << text << '"';
   }
   // A text of infinity gives the whole number that infinity itself gives (atoi reads no digits there).
   for (const char* text : { "inf", "-inf" })
   {
      S32 i;
      F32 f;
      Platform::atoiAndAtof(text, i, f);
      EXPECT_EQ(f, Platform::atof(text)) << text;
      EXPECT_EQ(i, Platform::saturateS32FromFloat(f)) << text;
   }
}

TEST(PlatformNumbers, Atob)
{
   struct Case { const char* text; bool value; };
   // True is the whole word in any case, or a number other than zero. "true1" is neither, since no
   // number starts at its t.
   const Case cases[] = {
      { "true", true }, { "TRUE", true }, { "TrUe", true }, { "1", true }, { "2.5", true }, { "-1", true },
      { "false", false }, { "0", false }, { "0.0", false }, { "", false }, { "abc", false },
      { "true1", false }, { "nan", false }, { "inf", true },
   };
   for (const Case& c : cases)
      EXPECT_EQ(Platform::atob(c.text), c.value) << '"' << c.text << '"';
}

TEST(PlatformNumbers, CharacterClassesIgnoreHighBytes)
{
   for (int c = 128; c < 256; ++c)
   {
      // Where char is signed these values are negative, which must not upset the classification.
      char ch = char(c);
      EXPECT_FALSE(Platform::isdigit(ch) || Platform::isalpha(ch) || Platform::isalnum(ch) || Platform::isspace(ch)) << c;
   }
   EXPECT_TRUE(Platform::isspace('\t') && Platform::isspace('\n') && Platform::isspace(' '));
   EXPECT_TRUE(Platform::isalnum('z') && Platform::isalnum('7') && !Platform::isalnum('_'));
}

TEST(PlatformStrings, CutCopyKeepsWholeCharacters)
{
   struct Case { const char* text; dsize_t size; const char* want; };
   // size counts bytes including the terminator. "ab" plus a two-byte letter needs 5; with 4 there
   // is room for three bytes, and the letter's first byte is dropped rather than left alone. The
   // literal is split before "b" because b is a hex digit and would join the \xAC escape.
   const Case cases[] = {
      { "hello", 16, "hello" },
      { "hello", 4, "hel" },
      { "hello", 1, "" },
      { "ab\xC3\xA9", 4, "ab" },                // two-byte letter would be cut: left out
      { "ab\xC3\xA9", 5, "ab\xC3\xA9" },        // fits exactly
      { "a\xE2\x82\xAC" "b", 4, "a" },           // three-byte sign cut after two bytes
      { "a\xE2\x82\xAC" "b", 5, "a\xE2\x82\xAC" },
      { "\xF0\x9F\x98\x80x", 4, "" },
   };
   for (const Case& c : cases)
   {
      // Larger than the biggest size in the table, 16, so buffer[c.size] below stays inside the
      // array.
      char buffer[24];
      std::memset(buffer, 'X', sizeof(buffer));
      EXPECT_EQ(std::string(Platform::strcpyCut(buffer, c.size, c.text)), c.want) << c.text << " in " << c.size;
      EXPECT_EQ(buffer[c.size], 'X') << "nothing written past the size";
   }
}
