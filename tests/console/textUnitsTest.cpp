// textUnitsTest.cpp -- words, fields and records: counting, reading, replacing and removing units.
#include "console/textUnits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace TextUnits;

namespace
{
   // The units as a plain split gives them.
   std::vector<std::string> units(const std::string& t, const char* set)
   {
      std::vector<std::string> out(1);
      for (char c : t)
         if (std::strchr(set, c))
            out.emplace_back();
         else
            out.back() += c;
      if (!t.empty() && std::strchr(set, t.back()))
         out.pop_back();
      return out;
   }
}

TEST(TextUnits, CountAndGet)
{
   struct Case { const char* text; U32 count; S32 n; const char* unit; };
   const Case cases[] = {
      { "", 0, 0, "" },
      { "a b", 2, 1, "b" },
      { "a b ", 2, 2, "" },
      { "a  b", 3, 1, "" },
      { "a  b", 3, 2, "b" },
      { "a\tb\nc", 3, 2, "c" },
      { " a", 2, 0, "" },
      { "a b", 2, 5, "" },
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(count(c.text, WordSet), c.count) << c.text;
      EXPECT_STREQ(get(c.text, c.n, WordSet), c.unit) << c.text << " " << c.n;
   }
   EXPECT_EQ(count("a b\tc", FieldSet), 2u);
   EXPECT_STREQ(get("a b\tc", 0, FieldSet), "a b");
}

TEST(TextUnits, Ranges)
{
   struct Case { const char* text; S32 first, last; const char* range; };
   const Case cases[] = {
      { "a b c d", 1, 2, "b c" },
      { "a b ", 1, 1, "b " },   // the final separator stays
      { "a b c", 1, 9, "b c" },
      { "a b", 2, 1, "" },
      { "a b", 5, 6, "" },
   };
   for (const Case& c : cases)
      EXPECT_STREQ(getRange(c.text, c.first, c.last, WordSet), c.range) << c.text;
}

TEST(TextUnits, SetAndRemove)
{
   EXPECT_STREQ(set("a b", 3, "x", WordSet), "a b  x");
   EXPECT_STREQ(set("a b c", 1, "y", WordSet), "a y c");
   EXPECT_STREQ(set("", 0, "z", WordSet), "z");
   EXPECT_STREQ(set("x", 1, "y z", FieldSet), "x\ty z");
   EXPECT_STREQ(remove("a b c", 1, WordSet), "a c");
   EXPECT_STREQ(remove("a b c", 2, WordSet), "a b");
   EXPECT_STREQ(remove("a b c", 0, WordSet), "b c");
   EXPECT_STREQ(remove("a b c", 5, WordSet), "a b c");
   std::string longText(3000, 'w');
   longText += " end";
   EXPECT_STREQ(get(longText.c_str(), 1, WordSet), "end");
   EXPECT_EQ(std::string(set(longText.c_str(), 1, "tail", WordSet)).size(), 3005u);
}

// A unit near the start is found by a scan from there, a later one of a
// long text by its walk: texts whose units and separators lie on both
// sides of that bound (runs of separators, one at the very end, none after
// it) give what a plain split gives, for every set.
TEST(TextUnits, UnitsOnBothSidesOfTheScanBound)
{
   // (Lengths about the sixteen-byte steps of the scan too, and bytes past
   // 127 beside separators.)
   const char* pieces[] = { "ab ", "cdefg\t", "h\n", " ", "ijklmnopqrstu ", "\xc3\xa9\xff " };
   for (U32 length : { 10u, 15u, 16u, 17u, 31u, 32u, 33u, 60u, 63u, 64u, 65u, 70u, 130u })
      for (U32 shift = 0; shift < 6; shift++)
         for (const char* tail : { "", " ", "\t", "xyz" })
         {
            std::string text;
            for (U32 i = shift; text.size() < length; i++)
               text += pieces[i % 6];
            text += tail;
            for (const char* set : { WordSet, FieldSet, RecordSet })
            {
               std::vector<std::string> expected = units(text, set);
               ASSERT_EQ(count(text.c_str(), set), expected.size()) << text;
               // Forwards, then backwards.
               const S32 size = S32(expected.size());
               for (S32 step = 0; step < 2 * (size + 3); step++)
               {
                  S32 i = step < size + 3 ? step - 1 : 2 * (size + 3) - step - 2;
                  ASSERT_STREQ(get(text.c_str(), i, set), i >= 0 && i < size ? expected[i].c_str() : "")
                     << text << " " << i;
               }
            }
         }
}

// Long texts read unit by unit go on from the unit found last: every read
// must still answer for the text it is given, however the calls interleave.
TEST(TextUnits, WalksGiveTheUnitsOfTheTextAsGiven)
{
   std::string text;
   for (int i = 0; i < 300; i++)
      text += "w" + std::to_string(i) + (i % 7 == 6 ? "\t" : i % 11 == 10 ? "\n" : i % 13 == 12 ? "  " : " ");
   for (const char* set : { WordSet, FieldSet, RecordSet })
   {
      std::vector<std::string> expected = units(text, set);
      ASSERT_EQ(count(text.c_str(), set), expected.size());
      for (S32 i = 0; i < S32(expected.size()) + 2; i++)
         ASSERT_STREQ(get(text.c_str(), i, set), i < S32(expected.size()) ? expected[i].c_str() : "") << i;
      // Backwards, and jumping about between the sets.
      for (S32 i = S32(expected.size()) - 1; i >= 0; i -= 3)
      {
         ASSERT_STREQ(get(text.c_str(), i, set), expected[i].c_str()) << i;
         ASSERT_STREQ(get(text.c_str(), 0, WordSet), "w0");
      }
      EXPECT_STREQ(get(text.c_str(), -1, set), "");
   }

   // The same text changed in place (same address and length) before a
   // unit already walked past, and then grown.
   std::string changed = text;
   EXPECT_STREQ(get(changed.c_str(), 5, WordSet), "w5");
   changed[0] = 'x';
   changed[3] = ' ';   // "w1 " becomes two units
   EXPECT_STREQ(get(changed.c_str(), 5, WordSet), "w4");
   EXPECT_STREQ(get(changed.c_str(), 0, WordSet), "x0");
   EXPECT_EQ(count(changed.c_str(), WordSet), count(text.c_str(), WordSet) + 1);
   changed += "tail";
   EXPECT_EQ(count(changed.c_str(), WordSet), count(text.c_str(), WordSet) + 2);
   changed.assign(200, ' ');
   EXPECT_EQ(count(changed.c_str(), WordSet), 200u);
   EXPECT_STREQ(get(changed.c_str(), 199, WordSet), "");
   changed.assign(200, 'z');
   EXPECT_EQ(count(changed.c_str(), WordSet), 1u);
   EXPECT_EQ(std::string(get(changed.c_str(), 0, WordSet)), changed);

   // A short text's separators are kept too: changed in place, or read
   // with another set, it is scanned again.
   char shortText[] = "a b\tc";
   EXPECT_STREQ(get(shortText, 1, WordSet), "b");
   shortText[1] = 'x';
   EXPECT_STREQ(get(shortText, 1, WordSet), "c");
   EXPECT_EQ(count(shortText, FieldSet), 2u);
   EXPECT_STREQ(get(shortText, 1, "x"), "b\tc");

   // A result handed back as the text: the shared buffer read as the input.
   std::string line = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron";
   const char* whole = getRange(line.c_str(), 0, 100, WordSet);
   EXPECT_STREQ(get(whole, 14, WordSet), "omicron");
   EXPECT_STREQ(get(get(line.c_str(), 14, WordSet), 0, WordSet), "omicron");
}

// A text under sixteen bytes is scanned as one block of sixteen: the bytes
// past its terminator are no part of it, whatever they are, and a text
// that ends a page reads as one that does not.
TEST(TextUnits, ShortTextsEndAtTheirTerminator)
{
   constexpr std::size_t Page = 4096;
   alignas(Page) static char pages[2 * Page];
   std::memset(pages, ' ', sizeof(pages));
   for (const char* text : { "ab cd", "ab\tcd ", " x", "abcdefghijklmno", "a b c d e f g h" })
   {
      const std::size_t length = std::strlen(text);
      const std::vector<std::string> expected = units(text, WordSet);
      // At a page's start, and ending a page (its terminator the page's last byte).
      for (std::size_t at : { Page, Page - length - 1 })
      {
         char* placed = pages + at;
         std::memcpy(placed, text, length + 1);
         const Known known{ placed, U32(length), 0 };
         EXPECT_EQ(count(known, WordSet), expected.size()) << text << " at " << at;
         for (S32 i = -1; i <= S32(expected.size()) + 1; i++)
         {
            U32 unitLength = 0;
            const char* unit = find(known, i, WordSet, unitLength);
            const bool inside = i >= 0 && i < S32(expected.size());
            EXPECT_EQ(unit ? std::string(unit, unitLength) : std::string(), inside ? expected[i] : std::string())
               << text << " " << i << " at " << at;
         }
         placed[length] = ' ';
      }
   }
}

// A short list's kept index goes by the stamp of the text it was last
// asked for: a text of another stamp is compared, a text of the index's
// stamp is taken as the bytes it was made from.
TEST(TextUnits, ShortIndexGoesByStampsOnlyForBytesItHolds)
{
   char first[] = "alpha bravo charlie delta echo";
   char other[] = "alpha bravo CHARLIE delta echo";
   char same[] = "alpha bravo charlie delta echo";
   struct Read { const char* text; U64 stamp; S32 n; const char* unit; };
   const Read reads[] = {
      { first, 7, 2, "charlie" },   // made by the second read
      { first, 7, 2, "charlie" },
      { other, 8, 2, "CHARLIE" },   // same length, other bytes, other stamp
      { other, 8, 4, "echo" },
      { first, 7, 2, "charlie" },
      { same, 9, 2, "charlie" },    // the same bytes: the index goes by 9
      { other, 0, 2, "CHARLIE" },   // no stamp: compared
      { same, 9, 1, "bravo" },
      { first, 0, 2, "charlie" },
   };
   for (const Read& read : reads)
   {
      U32 length = 0;
      const char* unit = find(Known{ read.text, U32(std::strlen(read.text)), read.stamp }, read.n, WordSet, length);
      ASSERT_NE(unit, nullptr) << read.text;
      EXPECT_EQ(std::string(unit, length), read.unit) << read.text << " " << read.stamp;
      EXPECT_EQ(count(Known{ read.text, U32(std::strlen(read.text)), read.stamp }, WordSet), 5u);
   }
}
