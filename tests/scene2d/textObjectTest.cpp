// textObjectTest.cpp -- text objects: the font size list, scale, line breaks, word wrap, justification, fitting and stretching the box.
#include "../support/gameFolder.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/text/qelTextObject.h"

#include <cmath>

namespace
{
   class TextObjectTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         Con::setVariable("$GUI::fontCacheDirectory", game.path("fonts").c_str());
         eval("new qelSceneGraph(Scene);"
              "new qelTextObject(Label) { scenegraph = Scene; font = \"DejaVu Sans\"; fontSizes = \"12 24 48\"; };");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         label = dynamic_cast<qelTextObject*>(Sim::findObject("Label"));
         ASSERT_NE(label, nullptr);
         ASSERT_EQ(label->getFonts().size(), 3u);
      }
      static void eval(const char* text) { Con::evaluate(text, false, "test.cs"); }
      static std::string result(const char* text) { return Con::evaluate(text, false, "test.cs"); }
      /// Advance of one character in the layout font, in pixels.
      S32 advance(UTF16 c) const { return label->getFonts()[0].font->getCharInfo(c).xIncrement; }

      GameFolder game;
      qelSceneGraph* scene = nullptr;
      qelTextObject* label = nullptr;
   };
}

TEST_F(TextObjectTest, FontSizesArePickedByTheWantedSize)
{
   EXPECT_EQ(label->findFont(20), label->getFonts()[1].font.getPointer());
   EXPECT_EQ(label->findFont(60), label->getFonts()[2].font.getPointer());
   EXPECT_EQ(label->findFont(0), label->getFonts()[0].font.getPointer());
   eval("Label.removeFontSize(12);");
   EXPECT_EQ(result("return Label.fontSizes;"), "48 24");

   struct Case
   {
      const char* call;
      const char* message;
   };
   const Case refused[] = {
      { "Label.addFontSize(24);", "qelTextObject::addFontSize - Unable to create font at size 24. The font size already exists." },
      { "Label.removeFontSize(7);", "qelTextObject::removeFontSize - Unable to remove font size 7. This size doesn't exist." },
      { "Label.addAutoFontSize(600, 0, 2);", "qelTextObject::addAutoFontSize() - invalid screenHeight, cameraHeight or characterHeight" },
      { "Label.addFontSize(0);", "qelTextObject::addFontSize - Unable to create font DejaVu Sans at size 0. Font generation failed." },
      { "new qelTextObject(Bare) { fontSizes = \"10\"; };",
        "qelTextObject::addFontSize - Unable to create font at size 10. The font name hasn't been set yet." },
   };
   for (const Case& c : refused)
   {
      SCOPED_TRACE(c.call);
      eval(c.call);
      EXPECT_TRUE(game.saw(c.message));
   }
   EXPECT_EQ(result("return Label.addAutoFontSize(600, 100, 5);"), "1");   // 5 / 100 x 600 = 30 pixels
   EXPECT_EQ(result("return Label.fontSizes;"), "48 24 30");
   // Past the largest font size the largest is used, and listed.
   EXPECT_EQ(result("return Label.addFontSize(1000);"), "1");
   EXPECT_TRUE(game.saw("qelTextObject::addFontSize - font size 1000 is above the largest, 240; using 240."));
   EXPECT_EQ(result("return Label.fontSizes;"), "48 24 30 240");
   EXPECT_EQ(label->getFonts()[3].font->getFontSize(), 240u);
   EXPECT_EQ(result("return Label.addFontSize(500);"), "0");
   EXPECT_TRUE(game.saw("qelTextObject::addFontSize - Unable to create font at size 240. The font size already exists."));
   eval("Label.removeFontSize(240);");
   // A face the system lacks still gives a font (a fallback face).
   eval("Label.font = \"No Such Face Here\";");
   EXPECT_EQ(label->getFonts().size(), 3u);
}

// A line height of 0 shares the box height among the lines; nothing divides by it.
TEST_F(TextObjectTest, ZeroLineHeightSharesTheBoxAndScalesNothing)
{
   eval("Label.wordWrap = true; Label.size = \"100 30\"; Label.lineHeight = 0; Label.text = \"a\\nb\\nc\";");
   scene->stepFixedTick();
   EXPECT_FLOAT_EQ(label->getEffectiveLineHeight(), 10.0f);
   EXPECT_FLOAT_EQ(label->getCharacterLayout(4).y - label->getCharacterLayout(2).y, 10.0f);
   // From a line height of 0 there is no ratio to scale the box by: it stays.
   eval("Label.wordWrap = false;");
   const Point2F before = label->getSize();
   eval("Label.lineHeight = 0;");
   EXPECT_EQ(label->getSize(), before);
   eval("Label.lineHeight = 6;");
   EXPECT_EQ(label->getSize(), before);
   eval("Label.aspectRatio = 0; Label.aspectRatio = 2;");
   EXPECT_EQ(label->getSize(), before);
   EXPECT_FLOAT_EQ(label->getLineHeight(), 6.0f);
}

TEST_F(TextObjectTest, WordWrapBreaksAtSpacesAndInsideLongWords)
{
   // Wrapped in a box about six characters wide.
   eval("Label.lineHeight = 48; Label.wordWrap = true; Label.text = \"abcd efgh\";");
   const F32 sx = 48.0f / F32(label->getFonts()[0].font->getHeight());
   label->setSize(Point2F(F32(advance('a') * 6) * sx, 96.0f));
   eval("Label.lineHeight = 48; Label.aspectRatio = 1;");   // the stretch of setSize undone
   const qelTextObject::CharacterLayout& first = label->getCharacterLayout(0);
   const qelTextObject::CharacterLayout& second = label->getCharacterLayout(5);
   EXPECT_FLOAT_EQ(first.x, -label->getSize().x * 0.5f);
   EXPECT_FLOAT_EQ(second.x, first.x);                    // "efgh" starts the second line
   EXPECT_FLOAT_EQ(second.y - first.y, 48.0f);
   EXPECT_FLOAT_EQ(label->getCharacterLayout(1).y, first.y);

   // One word wider than the box is broken between characters.
   eval("Label.text = \"abcdefghijklmnop\";");
   S32 lines = 1;
   for (U32 i = 1; i < 16; i++)
      lines += label->getCharacterLayout(i).y > label->getCharacterLayout(i - 1).y;
   EXPECT_GE(lines, 2);
   for (U32 i = 0; i < 16; i++)
      EXPECT_LE(label->getCharacterLayout(i).x, label->getSize().x * 0.5f) << i;
}

TEST_F(TextObjectTest, JustifiedLinesFillTheBoxButTheLastStays)
{
   eval("Label.lineHeight = 48; Label.wordWrap = true; Label.textAlign = Justify; Label.text = \"ab cd ef gh ij kl\";");
   label->setSize(Point2F(F32(advance('a') * 10) * 48.0f / F32(label->getFonts()[0].font->getHeight()), 400.0f));
   eval("Label.lineHeight = 48; Label.aspectRatio = 1;");   // the stretch of setSize undone
   // The first line ends at the box's right edge; the last line starts flush left and stays tight.
   U32 lineEnd = 0;
   while (lineEnd < 16 && label->getCharacterLayout(lineEnd + 1).y == label->getCharacterLayout(0).y)
      lineEnd++;
   ASSERT_LT(lineEnd, 16u);
   const qelTextObject::CharacterLayout& last = label->getCharacterLayout(lineEnd - 1);
   EXPECT_NEAR(last.x + last.width, label->getSize().x * 0.5f, 0.01f);
   const F32 sx = label->getScale(*label->getFonts()[0].font).x;
   const U32 end = 17;
   EXPECT_FLOAT_EQ(label->getCharacterLayout(end).x - label->getCharacterLayout(end - 1).x, F32(advance('l')) * sx);
   U32 lastStart = end - 1;
   while (lastStart > 0 && label->getCharacterLayout(lastStart - 1).y == label->getCharacterLayout(end).y)
      lastStart--;
   EXPECT_GT(lastStart, lineEnd);
   EXPECT_FLOAT_EQ(label->getCharacterLayout(lastStart).x, -label->getSize().x * 0.5f);
}

TEST_F(TextObjectTest, TheBoxFollowsTheTextAndStretchesIt)
{
   eval("Label.autoSize = false; Label.lineHeight = 24; Label.text = \"Hi\tthere\";");
   // Setting the text fits the box even without autoSize.
   const F32 sx = 24.0f / F32(label->getFonts()[0].font->getHeight());
   EXPECT_FLOAT_EQ(label->getSize().x, F32(advance('H') + advance('i') + 3 * advance(' ') + advance('t') +
                                           advance('h') + 2 * advance('e') + advance('r')) * sx);
   EXPECT_FLOAT_EQ(label->getSize().y, 24.0f);
   EXPECT_TRUE(label->getAutoSize());
   // Left alignment keeps the left edge where it was.
   const F32 left = label->getPosition().x - label->getSize().x * 0.5f;
   eval("Label.text = \"Hi\";");
   EXPECT_FLOAT_EQ(label->getPosition().x - label->getSize().x * 0.5f, left);

   const Point2F size = label->getSize();
   label->setSize(Point2F(size.x, size.y * 2.0f));
   EXPECT_FLOAT_EQ(label->getLineHeight(), 48.0f);
   EXPECT_FLOAT_EQ(label->getAspectRatio(), 0.5f);
}
