// platformFontTest.cpp -- system fonts through fontconfig and FreeType, and the character-set names.
#include "dglTestSupport.h"
#include "platform/platformFont.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dglTest;

// fonts-dejavu-core is always installed, so "DejaVu Sans" is a known face.

TEST(PlatformFont, OpensAKnownFaceByCellHeight)
{
   std::unique_ptr<PlatformFont> font(PlatformFont::openSystemFont("dejavu sans", 20, 0));
   ASSERT_NE(nullptr, font);
   EXPECT_GE(font->getHeight(), 19u);
   EXPECT_LE(font->getHeight(), 21u);
   EXPECT_GT(font->getAscent(), font->getHeight() / 2);
   EXPECT_LT(font->getAscent(), font->getHeight());

   EXPECT_TRUE(font->hasGlyph('A'));
   EXPECT_TRUE(font->hasGlyphUtf8(reinterpret_cast<const UTF8*>("\xC3\xA9")));   // e acute
   EXPECT_FALSE(font->hasGlyph(0));
   EXPECT_FALSE(font->hasGlyph(0xE123));   // private use: not in the face

   GlyphBitmap glyph = font->renderGlyph('H');
   std::unique_ptr<U8[]> coverage(glyph.bitmapData);
   ASSERT_NE(nullptr, coverage);
   EXPECT_EQ(GlyphBitmap::NoBitmap, glyph.bitmapIndex);
   EXPECT_GT(glyph.width, 5u);
   EXPECT_GT(glyph.height, 10u);
   EXPECT_EQ(S32(glyph.height), glyph.yOrigin);   // H stands on the baseline
   EXPECT_GT(glyph.xIncrement, S32(glyph.width));
   // The left stem is fully covered from top to bottom.
   U32 full = 0;
   for (U32 y = 0; y < glyph.height; y++)
      full += coverage[y * glyph.width] == 255 || coverage[y * glyph.width + 1] == 255;
   EXPECT_EQ(glyph.height, full);
   // The middle of the top row lies between the stems: empty.
   EXPECT_EQ(0, coverage[glyph.width / 2]);

   // A blank has no coverage, only an advance, and bitmap index 0.
   const GlyphBitmap& space = font->renderGlyph(' ');
   EXPECT_EQ(0u, space.width);
   EXPECT_EQ(0u, space.height);
   EXPECT_EQ(nullptr, space.bitmapData);
   EXPECT_EQ(0, space.bitmapIndex);
   EXPECT_GT(space.xIncrement, 0);
}

TEST(PlatformFont, MissingFacesAndSubstitutes)
{
   EXPECT_EQ(nullptr, PlatformFont::openSystemFont("No Such Face 9000", 16, 0));
   EXPECT_EQ(nullptr, PlatformFont::openSystemFont(nullptr, 16, 0));
   EXPECT_EQ(nullptr, PlatformFont::openSystemFont("DejaVu Sans", 0, 0));

   char family[256];
   std::unique_ptr<PlatformFont> substitute(PlatformFont::openSubstituteFont("No Such Face 9000", 16, 0, family,
                                                                             sizeof(family)));
   ASSERT_NE(nullptr, substitute);
   EXPECT_STRNE("", family);
   EXPECT_TRUE(substitute->hasGlyph('a'));
}

TEST(PlatformFont, CharacterSetNames)
{
   ConsoleCapture console;
   EXPECT_STREQ("ansi", getCharSetName(0));
   EXPECT_STREQ("oem", getCharSetName(7));
   EXPECT_STREQ("mac", getCharSetName(17));
   EXPECT_STREQ("baltic", getCharSetName(18));
   EXPECT_STREQ("", getCharSetName(19));
   EXPECT_TRUE(sawContaining(Con::LevelError, "getCharSetName - unknown charset 19!"));
}
