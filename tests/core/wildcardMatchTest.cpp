// wildcardMatchTest.cpp -- wildcard patterns, tab-separated pattern lists and match collection.
#include "core/wildcardMatch.h"

#include "core/asciiCase.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace
{
   /// The matching rule written out step by step, trying every choice of
   /// every star: slow, but plainly right.
   bool referenceMatch(const char* p, const char* t, bool cs)
   {
      if (!*p || !*t)
         return !*p && !*t;
      if (*p == '*')
      {
         char d = p[1];
         if (!d)
            return true;   // the text's end is the one choice, and the rest is empty
         for (const char* at = t; *at; at++)
            if (cs ? *at == d : toUpperAscii(*at) == toUpperAscii(d))
               if (referenceMatch(p + 1, at, cs))
                  return true;
         return false;
      }
      if (*p == '?' || (cs ? *p == *t : toUpperAscii(*p) == toUpperAscii(*t)))
         return referenceMatch(p + 1, t + 1, cs);
      return false;
   }
}

TEST(WildcardMatch, PatternRules)
{
   struct Case
   {
      const char* pattern;
      const char* text;
      bool caseSensitive;
      bool expected;
   };
   const Case cases[] = {
      {"*.png", "a.png", false, true},
      {"*.png", "a.PNG", false, true},
      {"*.png", "a.PNG", true, false},
      {"*.png", "a.png.txt", false, false},
      {"*.png", "x.y.png", false, true},   // a later '.' is tried after the first fails
      {"A?C", "abc", false, true},
      {"abc", "ABC", true, false},
      {"abc", "ABC", false, true},
      {"*", "", false, false},   // a star needs one character
      {"*", "x", false, true},
      {"ab*", "ab", false, false},
      {"ab*", "abc", false, true},
      {"", "", false, true},
      {"", "a", false, false},
      {"a", "", false, false},
      {"?", "", false, false},
      {"*?", "ab", false, false},   // '?' after a star is searched for literally
      {"*?", "a?", false, true},
      {"a**", "ab*", false, true},   // so is a second star
      {"a**", "abc", false, false},
      {"*X", "ax", false, true},   // the star's search ignores case too
      {"*X", "ax", true, false},
      {"\xC9*", "\xC9t\xE9", false, true},
      {"\xC9", "\xE9", false, false},   // no folding above ASCII
      {"*a*b", "xaxaxb", false, true},
      {"*/data/*.cs", "game/data/main.cs", false, true},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(WildcardMatch::matches(c.pattern, c.text, c.caseSensitive), c.expected)
         << "'" << c.pattern << "' vs '" << c.text << "' cs=" << c.caseSensitive;
      EXPECT_EQ(referenceMatch(c.pattern, c.text, c.caseSensitive), c.expected) << c.pattern << " (reference)";
   }
}

TEST(WildcardMatch, AgreesWithTheStepByStepRule)
{
   std::mt19937 random(12345);
   const char alphabet[] = "aAb?*.";
   auto make = [&](int maxLength, bool pattern) {
      std::string s;
      int length = int(random() % (maxLength + 1));
      for (int i = 0; i < length; i++)
         s += alphabet[random() % (pattern ? 6 : 4)];   // texts may hold a literal '?'
      return s;
   };
   for (int i = 0; i < 20000; i++)
   {
      std::string pattern = make(7, true);
      std::string text = make(9, false);
      bool cs = (i & 1) != 0;
      ASSERT_EQ(WildcardMatch::matches(pattern.c_str(), text.c_str(), cs),
                referenceMatch(pattern.c_str(), text.c_str(), cs))
         << "'" << pattern << "' vs '" << text << "' cs=" << cs;
   }
}

TEST(WildcardMatch, ManyStarsDoNotBacktrackExponentially)
{
   std::string pattern;
   for (int i = 0; i < 40; i++)
      pattern += "*a";
   pattern += "*b";
   std::string text(20000, 'a');
   EXPECT_FALSE(WildcardMatch::matches(pattern.c_str(), text.c_str()));
   text += "b";
   EXPECT_TRUE(WildcardMatch::matches(pattern.c_str(), text.c_str()));
}

TEST(WildcardMatch, TabSeparatedPatterns)
{
   EXPECT_TRUE(WildcardMatch::matchesAny("*.gui\t*.cs", "main.cs"));
   EXPECT_TRUE(WildcardMatch::matchesAny("*.gui\t*.cs", "main.GUI"));
   EXPECT_FALSE(WildcardMatch::matchesAny("*.gui\t*.cs", "main.dso"));
   EXPECT_TRUE(WildcardMatch::matchesAny("a\t\tb", ""));   // an empty pattern matches the empty text
   EXPECT_FALSE(WildcardMatch::matchesAny("*.cs\t", "main.gui"));
   EXPECT_FALSE(WildcardMatch::matchesAny("*.CS", "main.cs", true));
}

TEST(WildcardMatch, CollectsCallerNamesUpToTheMaximum)
{
   const char* names[] = {"art/Hero.PNG", "art/hero.jpg", "art/tree.png", "sounds/x.png"};
   WildcardMatch match("art/*.png", 2);
   EXPECT_TRUE(match.findMatch(names[0]));
   EXPECT_FALSE(match.findMatch(names[1]));
   EXPECT_FALSE(match.findMatch(nullptr));
   EXPECT_TRUE(match.findMatch(names[2], true));   // the stored expression is upper-cased
   EXPECT_FALSE(match.findMatch(names[3]));
   EXPECT_FALSE(match.findMatch(names[2]));   // the list is full
   ASSERT_EQ(match.getMatchCount(), 2u);
   EXPECT_EQ(match.getMatches()[0], names[0]);   // the caller's pointers
   EXPECT_EQ(match.getMatches()[1], names[2]);

   WildcardMatch longNames("*.cs", 4);
   std::string name(600, 'n');
   name += ".cs";
   EXPECT_TRUE(longNames.findMatch(name.c_str()));
   longNames.setExpression("*.gui");
   EXPECT_FALSE(longNames.findMatch(name.c_str()));
   EXPECT_EQ(longNames.getMatchCount(), 1u);
}
