// textUnitsTest.cpp -- words, fields and records: counting, reading, replacing and removing units.
#include "console/textUnits.h"

#include <gtest/gtest.h>

#include <string>

using namespace TextUnits;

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
