// dglTextTest.cpp -- text drawn under llvmpipe from font sheet textures: colour codes, tabs, clipping, sheets and display resets.
#include "textureSceneSupport.h"

#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"

#include <memory>

using glScene::TexturedSceneTest;

namespace
{
   using namespace glScene;

   /// A platform font of solid blocks: every code from 32 below 0x2000 is in
   /// the face (tab is not); a glyph is 3x3 full coverage standing on the
   /// baseline (4 pixels down a 6-pixel cell) and advances 4; "i" is 1x2
   /// (advance 2), codes from Wide up are 60x3 (advance 61); the space has no
   /// coverage and advances 2.
   class BlockFont : public PlatformFont
   {
   public:
      static constexpr UTF16 Wide = 0x1000;

      bool hasGlyph(UTF16 c) override { return c >= 32 && c < 0x2000; }
      U32 getHeight() const override { return 6; }
      U32 getAscent() const override { return 4; }
      bool createFont(const char*, U32, U32) override { return true; }
      const GlyphBitmap& renderGlyph(UTF16 c) override
      {
         mGlyph = GlyphBitmap();
         if (c == ' ')
         {
            mGlyph.bitmapIndex = 0;
            mGlyph.xIncrement = 2;
            return mGlyph;
         }
         mGlyph.width = c == 'i' ? 1 : c >= Wide ? 60 : 3;
         mGlyph.height = c == 'i' ? 2 : 3;
         mGlyph.yOrigin = S32(mGlyph.height);
         mGlyph.xIncrement = S32(mGlyph.width) + 1;
         mGlyph.bitmapData = new U8[mGlyph.width * mGlyph.height];
         for (U32 i = 0; i < mGlyph.width * mGlyph.height; ++i)
            mGlyph.bitmapData[i] = 255;
         return mGlyph;
      }

   private:
      GlyphBitmap mGlyph;
   };

   /// A texture manager (which gives fonts their sheet textures) and a block font.
   class TextTest : public TexturedSceneTest
   {
   protected:
      void SetUp() override
      {
         TexturedSceneTest::SetUp();
         font.reset(new GFont);
         font->setPlatformFont(new BlockFont);
      }
      void TearDown() override
      {
         font.reset();
         TexturedSceneTest::TearDown();
      }

      Rows cut(S32 x, S32 y, S32 w, S32 h)
      {
         return glScene::asText(glScene::readBack(), RectI(x, y, w, h), Key);
      }

      /// Text as UTF-16 (each byte one unit).
      static std::vector<UTF16> units(const std::string& text)
      {
         std::vector<UTF16> out(text.begin(), text.end());
         for (UTF16& unit : out)
            unit = UTF16(U8(unit));
         out.push_back(0);
         return out;
      }

      std::unique_ptr<GFont> font;
   };

   ColorI modulation()
   {
      ColorI color;
      dglGetBitmapModulation(&color);
      return color;
   }
}

TEST_F(TextTest, GlyphsSitOnTheBaselineAndTheCallAnswersThePenX)
{
   EXPECT_EQ(dglDrawText(font.get(), Point2I(1, 1), "AB i"), 1u + 4 + 4 + 2 + 2);
   glScene::expectFlatState();
   EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
   EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
   EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
   EXPECT_EQ(cut(0, 0, 16, 6), (Rows{
      "................",
      "................",
      ".WWW.WWW........",
      ".WWW.WWW...W....",
      ".WWW.WWW...W....",
      "................"}));

   EXPECT_EQ(dglDrawText(font.get(), Point2I(7, 9), ""), 7u);
   EXPECT_EQ(dglDrawTextN(font.get(), Point2I(7, 9), units("A").data(), 0), 7u);
   EXPECT_EQ(dglDrawText(nullptr, Point2I(7, 9), "A"), 7u);
}

TEST_F(TextTest, ColourCodesPickTableEntriesSaveAndRestore)
{
   const ColorI table[10] = {Red, Green, Blue, Yellow, Red, Red, Red, Red, Red, Green};
   dglSetBitmapModulation(ColorF(1.0f, 1.0f, 1.0f, 1.0f));

   // "A", code 1 -> entry 0, "B": B is red and red stays the modulation.
   dglDrawText(font.get(), Point2I(0, 0), "A\x01" "B", table, 0);
   EXPECT_EQ(modulation(), Red);

   // Past the highest valid index, or without a table: no change.
   dglDrawText(font.get(), Point2I(0, 6), "\x02" "A", table, 0);
   dglDrawText(font.get(), Point2I(8, 6), "\x02" "A", nullptr, 9);
   EXPECT_EQ(modulation(), Red);

   // 16 saves, 2 picks green, 17 brings red back; 15 returns to the anchor
   // (white, set with the modulation above); 14 is entry 9.
   dglDrawText(font.get(), Point2I(0, 12), "\x10" "A\x02" "B\x11" "C\x0f" "D\x0e" "E", table, 9);
   EXPECT_EQ(modulation(), Green);

   EXPECT_EQ(cut(0, 0, 20, 18), (Rows{
      "....................",
      "WWW.RRR.............",
      "WWW.RRR.............",
      "WWW.RRR.............",
      "....................",
      "....................",
      "....................",
      "RRR.....RRR.........",
      "RRR.....RRR.........",
      "RRR.....RRR.........",
      "....................",
      "....................",
      "....................",
      "RRR.GGG.RRR.WWW.GGG.",
      "RRR.GGG.RRR.WWW.GGG.",
      "RRR.GGG.RRR.WWW.GGG.",
      "....................",
      "...................."}));
}

TEST_F(TextTest, TabsAdvanceThreeSpacesAndCodesLeftOutDrawNothing)
{
   // Tab: 3 x the space's 2; 0x2000 is not in the face: skipped, no advance.
   std::vector<UTF16> text = units("A\tB");
   text.insert(text.begin() + 1, UTF16(0x2000));
   EXPECT_EQ(dglDrawTextN(font.get(), Point2I(0, 0), text.data(), U32(text.size())), 4u + 6 + 4);
   EXPECT_EQ(cut(0, 1, 14, 1), (Rows{"WWW.......WWW."}));

   // n stops early; a NUL stops too.
   EXPECT_EQ(dglDrawTextN(font.get(), Point2I(0, 6), units("AB").data(), 1), 4u);
   EXPECT_EQ(dglDrawTextN(font.get(), Point2I(0, 6), units("A").data(), 5), 4u);
}

TEST_F(TextTest, Utf8CountsBytesAsMeasuringDoes)
{
   // "A", U+00E9 (two bytes), "B": three bytes are "A" and the accent.
   const char* text = "A\xc3\xa9" "B";
   EXPECT_EQ(dglDrawTextNUTF8(font.get(), Point2I(0, 0), reinterpret_cast<const UTF8*>(text), 3), 8u);
   EXPECT_EQ(font->measureTextNUTF8(reinterpret_cast<const UTF8*>(text), 3), 8u);
   EXPECT_EQ(dglDrawText(font.get(), Point2I(0, 0), text), 12u);
   EXPECT_EQ(cut(0, 1, 13, 1), (Rows{"WWW.WWW.WWW.."}));
}

TEST_F(TextTest, TextIsClippedToTheClipRectangle)
{
   dglSetClipRect(RectI(2, 2, 7, 2));
   dglDrawText(font.get(), Point2I(0, 0), "ABC");
   dglSetClipRect(RectI(0, 0, glScene::Width, glScene::Height));
   EXPECT_EQ(cut(0, 0, 12, 5), (Rows{
      "............",
      "............",
      "..W.WWW.W...",
      "..W.WWW.W...",
      "............"}));
}

TEST_F(TextTest, RotatedTextTurnsAboutThePoint)
{
   // A quarter turn (counter-clockwise on the y-down screen): the pen runs up
   // the screen from the point and the glyphs' tops face left.
   dglDrawText(font.get(), Point2I(10, 20), "Ai", nullptr, 9, 90.0f);
   EXPECT_EQ(cut(10, 14, 5, 7), (Rows{
      ".....",
      "..WW.",
      ".....",
      ".WWW.",
      ".WWW.",
      ".WWW.",
      "....."}));
}

TEST_F(TextTest, RunsOverSeveralSheetsAndSheetsSurviveADisplayReset)
{
   // Fill the first sheet with wide glyphs so that later ones land on the second.
   UTF16 code = BlockFont::Wide;
   while (font->getSheetCount() < 2)
      ASSERT_TRUE(font->loadCharInfo(code++));
   ASSERT_EQ(font->getCharInfo('A').bitmapIndex, 1);
   ASSERT_EQ(font->getCharInfo(BlockFont::Wide).bitmapIndex, 0);

   // Wide (sheet 0), "A" (sheet 1), wide again (sheet 0): three runs.
   const UTF16 text[] = {BlockFont::Wide, 'A', BlockFont::Wide, 0};
   const std::string expected = std::string(60, 'W') + "." + "WWW." + std::string(60, 'W') + ".";
   EXPECT_EQ(dglDrawTextN(font.get(), Point2I(0, 0), text, 3), 61u + 4 + 61);
   EXPECT_EQ(cut(0, 1, 126, 1), (Rows{expected}));

   TextureManager::releaseGLTextures();
   TextureManager::restoreGLTextures();
   glClear(GL_COLOR_BUFFER_BIT);
   dglDrawTextN(font.get(), Point2I(0, 0), text, 3);
   EXPECT_EQ(cut(0, 1, 126, 1), (Rows{expected}));

   // A sheet texture refers to the font's bitmap and leaves it to the font.
   auto* sheet = static_cast<TextureHandle*>(font->getTextureSheet(0));
   ASSERT_NE(sheet, nullptr);
   EXPECT_EQ(sheet->getBitmap(), font->getSheetBitmap(0));
   const U32 before = TextureManager::getObjectCount();
   font.reset();
   EXPECT_EQ(TextureManager::getObjectCount(), before - 2);
}

TEST_F(TextTest, TheManagerMayGoFirstAndFontsKeepTheirSheets)
{
   ASSERT_TRUE(font->loadCharInfo('A'));
   TextureManager::preDestroy();
   TextureManager::destroy();
   EXPECT_NE(font->getSheetBitmap(0)->getBits(), nullptr);
   auto* sheet = static_cast<TextureHandle*>(font->getTextureSheet(0));
   ASSERT_NE(sheet, nullptr);
   EXPECT_TRUE(sheet->isNull());
   ASSERT_TRUE(font->loadCharInfo('B'));   // still rasterised and packed
   font.reset();
   TextureManager::create();   // for the fixture to end
}

TEST(TextureManagerWithoutDisplay, TexturesWaitWithoutGLCallsAndDownloadWithTheFirstDisplay)
{
   ConsoleCapture console;
   ASSERT_FALSE(OpenGLBinding::isLoaded());
   TextureManager::create();
   EXPECT_TRUE(TextureManager::isZombie());
   std::unique_ptr<GFont> font(new GFont);
   font->setPlatformFont(new BlockFont);
   ASSERT_TRUE(font->loadCharInfo('A'));
   auto* sheet = static_cast<TextureHandle*>(font->getTextureSheet(0));
   ASSERT_NE(sheet, nullptr);
   EXPECT_EQ(sheet->getGLName(), 0u);
   TextureManager::releaseGLTextures();
   TextureManager::restoreGLTextures();   // no context yet: still waiting
   EXPECT_TRUE(TextureManager::isZombie());
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      EXPECT_EQ(line.text.find("Could not load this GL function"), std::string::npos) << line.text;

   Con::setVariable("$pref::Video::fullScreen", "0");
   Con::setVariable("$pref::Video::windowedRes", "640 480 32");
   if (!DisplayStartup::startVideo(glScene::Width, glScene::Height, "dgl scene"))
   {
      font.reset();
      TextureManager::destroy();
      OMBRASTEL_WITHOUT_GL_CONTEXT("no GL context could be made");
   }
   TextureManager::restoreGLTextures();
   EXPECT_FALSE(TextureManager::isZombie());
   EXPECT_NE(sheet->getGLName(), 0u);
   dglSetClipRect(RectI(0, 0, glScene::Width, glScene::Height));
   glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
   glClear(GL_COLOR_BUFFER_BIT);
   dglDrawText(font.get(), Point2I(0, 0), "A");
   EXPECT_EQ(glScene::asText(glScene::readBack(), RectI(0, 1, 4, 1), Key), (Rows{"WWW."}));

   font.reset();
   TextureManager::preDestroy();
   TextureManager::destroy();
   Platform::terminateWindowing();
   OpenGLBinding::unloadLibraries();
}
