// guiMLTextLayoutTest.cpp -- the tagged text layout: tags and their bad forms, colours, links, tab stops, margins, wrapping, clipping and justification.
#include "guiTestSupport.h"

#include "gui/controls/guiMLTextCtrl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/text/mlTextTags.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
   // Tests lay out a source text and then inspect either the joined string from layout() or the
   // control's own lists of lines, atoms, links and bitmaps. Those pointers belong to the control
   // and describe its latest layout, so they must be fetched again after each new one.
   class MLTextLayoutTest : public GuiTest
   {
   protected:
      // Wrapping, margins and justification are measured against this width, so tests that expect
      // pixel positions depend on it. The height of 20 is just a start, as a reflow sets it from
      // the text.
      GuiMLTextCtrl* show(S32 width = 300)
      {
         eval(("new GuiControl(Screen) { Extent = \"640 480\"; new GuiMLTextCtrl(Text) { Extent = \"" +
               std::to_string(width) + " 20\"; }; };")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiMLTextCtrl*>(control("Text"));
      }
      /// Lays text out; the lines joined by "|", atoms by "/".
      static std::string layout(GuiMLTextCtrl* text, const std::string& source)
      {
         text->setText(source.c_str(), U32(source.size()));
         // The lines and atoms are built by the reflow, so it must come between setting the text
         // and reading them.
         text->reflow();
         return describe(text, source);
      }
      // Atoms hold offsets into the text, not characters, so source must be the very string that
      // was laid out. Tags that were read produce no atom and are missing from the result.
      static std::string describe(GuiMLTextCtrl* text, const std::string& source)
      {
         std::string all;
         for (GuiMLTextCtrl::Line* line = text->getLines(); line; line = line->next)
         {
            if (line != text->getLines())
               all += "|";
            // "a<sbreak>b" gives "a/b", two atoms on one line, while "x\ny" gives "x|y", one atom
            // on each of two lines.
            for (GuiMLTextCtrl::Atom* atom = line->atomList; atom; atom = atom->next)
               all += (atom != line->atomList ? "/" : "") + source.substr(atom->textStart, atom->length);
         }
         return all;
      }
      // Skips lines without atoms, and returns null when nothing was laid out at all, for example
      // when the margins leave no room for a glyph.
      static GuiMLTextCtrl::Atom* firstAtom(GuiMLTextCtrl* text)
      {
         for (GuiMLTextCtrl::Line* line = text->getLines(); line; line = line->next)
            if (line->atomList)
               return line->atomList;
         return nullptr;
      }
      static GuiMLTextCtrl::Atom* lastAtom(GuiMLTextCtrl* text)
      {
         GuiMLTextCtrl::Atom* last = nullptr;
         for (GuiMLTextCtrl::Line* line = text->getLines(); line; line = line->next)
            for (GuiMLTextCtrl::Atom* atom = line->atomList; atom; atom = atom->next)
               last = atom;
         return last;
      }
   };
}

TEST_F(MLTextLayoutTest, TagsAreReadAndBadFormsStayText)
{
   GuiMLTextCtrl* text = show();
   // A tag that was read vanishes from shown, while a refused one stays there letter for letter.
   // Font sizes run from 1 to 64, so 0 and 65 are refused and 64 is taken. A colour needs six or
   // eight digits and its closing bracket, a font needs a face name, and tag names ignore case.
   const struct
   {
      const char* source;
      const char* shown;
   } cases[] = {
      {"<font:DejaVu Sans:0>a", "<font:DejaVu Sans:0>a"},
      {"<font:DejaVu Sans:65>a", "<font:DejaVu Sans:65>a"},
      {"<font:DejaVu Sans:64>a", "a"},
      {"<font::12>a", "<font::12>a"},
      {"<color:FF0000>a", "a"},
      {"<color:FFF>a", "<color:FFF>a"},
      {"<color:FF0000", "<color:FF0000"},
      {"<COLOR:ff000080>a", "a"},
      {"<a:gamelink:x>b</a>", "<a:gamelink:x>b"},
      {"<bogus>z", "<bogus>z"},
      {"<spush><shadow:1:1><spop>ok", "ok"},
      {"<tag:1>q<br>r", "q|r"},
      {"x\ny", "x|y"},
      {"<just:center>c<just:left>", "c"},
      {"<clip:></clip>", "<clip:>"},
      {"<", "<"},
   };
   // The source is added to the message because one loop runs the whole table.
   for (const auto& c : cases)
      EXPECT_EQ(layout(text, c.source), c.shown) << c.source;
}

TEST_F(MLTextLayoutTest, ColoursTakeSixOrEightHexCharactersPerChannelLowByte)
{
   GuiMLTextCtrl* text = show();
   EXPECT_EQ(hexDigitValue('7'), 7);
   // Letters past F go on counting, from G as 16 to Z as 35, and do not fail. A character that is
   // neither digit nor letter gives -1.
   EXPECT_EQ(hexDigitValue('G'), 16);
   EXPECT_EQ(hexDigitValue('z'), 35);
   EXPECT_EQ(hexDigitValue('-'), -1);

   layout(text, "<color:FF0000>a");
   EXPECT_EQ(firstAtom(text)->style->color, ColorI(255, 0, 0, 255));
   // The last two digits are alpha: 80 is 128. With six digits alpha is 255.
   layout(text, "<color:FF000080>a");
   EXPECT_EQ(firstAtom(text)->style->color, ColorI(255, 0, 0, 128));
   // "GG" is 16 * 16 + 16 = 272, and the low byte of 272 is 16.
   layout(text, "<color:GG0000>a");
   EXPECT_EQ(firstAtom(text)->style->color.red, 16);
   // Four tags in a row make no atoms of their own; together they shape the style of the single
   // atom "a".
   layout(text, "<shadowcolor:00FF00><shadow:2:3><linkcolor:0000FF><linkcolorhl:010203>a");
   const GuiMLTextCtrl::Style* style = firstAtom(text)->style;
   EXPECT_EQ(style->shadowColor, ColorI(0, 255, 0, 255));
   EXPECT_EQ(style->shadowOffset, Point2I(2, 3));
   EXPECT_EQ(style->linkColor, ColorI(0, 0, 255, 255));
   EXPECT_EQ(style->linkColorHL, ColorI(1, 2, 3, 255));

   // Atoms keep the style they were laid out with; a later tag copies it.
   layout(text, "a<color:00FF00>b<spush><color:0000FF>c<spop>d");
   std::vector<ColorI> colors;
   for (GuiMLTextCtrl::Atom* atom = text->getLines()->atomList; atom; atom = atom->next)
      colors.push_back(atom->style->color);
   // Stops the test before the indexes below are used on a shorter list.
   ASSERT_EQ(colors.size(), 4u);
   EXPECT_EQ(colors[1], ColorI(0, 255, 0, 255));
   EXPECT_EQ(colors[2], ColorI(0, 0, 255, 255));
   EXPECT_EQ(colors[3], ColorI(0, 255, 0, 255)) << "spop returns to the pushed style";
   EXPECT_NE(colors[0], colors[1]);
}

TEST_F(MLTextLayoutTest, LinksRecordTheirTargetAndGameLinks)
{
   GuiMLTextCtrl* text = show();
   // Each change into or out of a link ends the run, so this gives four atoms: x, site, y and go.
   const std::string source = "x<a:www.example.com>site</a>y<a:GAMELINKquest>go</a>";
   layout(text, source);
   GuiMLTextCtrl::Atom* atom = text->getLines()->atomList;
   // The four atoms are followed by pointer below, so a missing one must end the test here.
   ASSERT_TRUE(atom && atom->next && atom->next->next && atom->next->next->next);
   EXPECT_EQ(atom->link, nullptr);
   const GuiMLTextCtrl::Link* site = atom->next->link;
   ASSERT_NE(site, nullptr);
   // Like an atom, a link keeps the offset and length of its target within the source text.
   EXPECT_EQ(source.substr(site->textStart, site->textLength), "www.example.com");
   EXPECT_FALSE(site->gameLink);
   EXPECT_EQ(atom->next->next->link, nullptr);
   // The prefix is matched without regard to case, and the target follows it directly.
   const GuiMLTextCtrl::Link* game = atom->next->next->next->link;
   ASSERT_NE(game, nullptr);
   EXPECT_TRUE(game->gameLink);
}

TEST_F(MLTextLayoutTest, TabStopsMoveToEachStopOncePerLine)
{
   GuiMLTextCtrl* text = show();
   layout(text, "a\tb");
   GuiMLTextCtrl::Atom* a = text->getLines()->atomList;
   // "b" begins exactly where "a" ends, so the tab itself takes no width.
   EXPECT_EQ(a->next->x, a->x + S32(a->width)) << "without stops a tab only ends the run";

   // The first tab moves "b" to 100 and the second moves "c" to 200. No stop is left for the
   // third, so "d" follows directly on "c", still as an atom of its own. On the next line "f" is
   // at 100 again.
   EXPECT_EQ(layout(text, "<tab:100,200>a\tb\tc\td\ne\tf"), "a/b/c/d|e/f");
   GuiMLTextCtrl::Atom* first = text->getLines()->atomList;
   EXPECT_EQ(first->next->x, 100);
   EXPECT_EQ(first->next->next->x, 200);
   EXPECT_EQ(first->next->next->next->x, 200 + S32(first->next->next->width));
   EXPECT_EQ(text->getLines()->next->atomList->next->x, 100) << "the stops start again on every line";
}

TEST_F(MLTextLayoutTest, MarginsAreClampedToTheWidth)
{
   GuiMLTextCtrl* text = show(300);
   layout(text, "<lmargin:50>abc");
   EXPECT_EQ(firstAtom(text)->x, 50);
   // The percent form takes a share of the control's width: 10 % of 300 is 30.
   layout(text, "<lmargin%:10>abc");
   EXPECT_EQ(firstAtom(text)->x, 30);

   // A negative left margin becomes the width minus 1: no room for any glyph.
   layout(text, "<lmargin:-5>abc def");
   EXPECT_EQ(firstAtom(text), nullptr);

   // A right margin past the width becomes the width.
   const std::string words = "<rmargin:5000>one two three four five six seven eight nine ten eleven twelve";
   layout(text, words);
   for (GuiMLTextCtrl::Line* line = text->getLines(); line; line = line->next)
      for (GuiMLTextCtrl::Atom* atom = line->atomList; atom; atom = atom->next)
         EXPECT_LE(atom->x + S32(atom->width), 300);
   EXPECT_NE(text->getLines()->next, nullptr) << "the words still wrap at the width";

   layout(text, "<just:right>ab");
   EXPECT_EQ(firstAtom(text)->x + S32(firstAtom(text)->width), 300);
   layout(text, "<rmargin:200><just:center>ab");
   // The line runs from 0 to 200, so its middle is 100. A tolerance of 1 absorbs the rounding when
   // the free space and the atom's width are halved.
   const GuiMLTextCtrl::Atom* centred = firstAtom(text);
   EXPECT_NEAR(centred->x + S32(centred->width) / 2, 100, 1);
}

TEST_F(MLTextLayoutTest, WrappingBreaksAfterBlanksAndInsideAWordOnlyWhenItComesFirst)
{
   GuiMLTextCtrl* text = show(60);
   const std::string shown = layout(text, "aa bbbbbbbbbbbbbbbbbbbbbbbbb");
   // The blank stays at the end of the first line and does not move to the next one.
   EXPECT_EQ(shown.substr(0, 4), "aa |") << shown;
   // One separator would only mean that the long word moved down. A second one shows that the word
   // itself was split, because it comes first on its line and is wider than 60 pixels.
   EXPECT_GT(std::count(shown.begin(), shown.end(), '|'), 1) << "the long word is broken inside";
   for (GuiMLTextCtrl::Line* line = text->getLines(); line; line = line->next)
      for (GuiMLTextCtrl::Atom* atom = line->atomList; atom; atom = atom->next)
         EXPECT_LE(atom->x + S32(atom->width), 60);

   // A second run that does not fit moves on whole.
   const std::string moved = layout(text, "aaa<color:FF0000>bbbbbbbb");
   EXPECT_EQ(moved.substr(0, 4), "aaa|") << moved;

   // The control takes the laid-out height and says so.
   eval("function Text::onResize(%this, %w, %h) { $resized = %w SPC %h; }");
   layout(text, "one\ntwo\nthree");
   EXPECT_EQ(control("Text")->getExtent().y, text->getLaidOutHeight());
   EXPECT_STREQ(Con::getVariable("$resized"), ("60 " + std::to_string(text->getLaidOutHeight())).c_str());
   S32 lines = 0;
   for (GuiMLTextCtrl::Line* line = text->getLines(); line; line = line->next)
      lines++;
   EXPECT_EQ(lines, 3);
}

TEST_F(MLTextLayoutTest, ClippingCutsARunWithAnEllipsis)
{
   GuiMLTextCtrl* text = show(300);
   layout(text, "<clip:50>a long run of text that is far wider than fifty pixels</clip>");
   GuiMLTextCtrl::Atom* atom = firstAtom(text);
   ASSERT_NE(atom, nullptr);
   EXPECT_TRUE(atom->ellipsis);
   // The cut atom fills the clip width exactly, with the dots counted in it, while its length
   // counts just the characters that were kept.
   EXPECT_EQ(atom->x + S32(atom->width), 50);
   EXPECT_LT(atom->length, 20u);
   EXPECT_EQ(text->getLines()->next, nullptr) << "the cut rest does not wrap";
}

TEST_F(MLTextLayoutTest, LineTagsDivisionsAndBreaks)
{
   GuiMLTextCtrl* text = show();
   // The division applies to the line it stands on, so the second line is back at 0. Tag 7 is
   // recorded with the top of its line; the repeated id is reported and adds no second entry,
   // which is why next is null.
   layout(text, "<div:1>x\ny<tag:7>z<tag:7>");
   EXPECT_EQ(text->getLines()->divStyle, 1);
   EXPECT_EQ(text->getLines()->next->divStyle, 0);
   ASSERT_NE(text->getLineTags(), nullptr);
   EXPECT_EQ(text->getLineTags()->id, 7);
   EXPECT_EQ(text->getLineTags()->y, text->getLines()->next->y);
   EXPECT_EQ(text->getLineTags()->next, nullptr);
   EXPECT_TRUE(capture.saw("GuiMLTextCtrl - can't add duplicate line tags!"));

   EXPECT_EQ(layout(text, "a<sbreak>b"), "a/b") << "without bitmaps the break adds nothing";
}

TEST_F(MLTextLayoutTest, FontTagsLoadFacesAndOutOfRangeSizesAreReported)
{
   GuiMLTextCtrl* text = show();
   // The second atom is taller, so the two cannot share their top edges. Each atom's y plus its
   // own baseline gives the same line, which places the smaller one further down.
   layout(text, "a<font:DejaVu Sans:30>b");
   GuiMLTextCtrl::Atom* a = text->getLines()->atomList;
   ASSERT_TRUE(a && a->next);
   EXPECT_GT(a->next->style->font->font->getHeight(), a->style->font->font->getHeight());
   EXPECT_EQ(a->next->y + S32(a->next->baseline), a->y + S32(a->baseline)) << "atoms share the baseline";

   // Earlier messages are dropped so that the match below belongs to this layout.
   capture.lines().clear();
   layout(text, "<font:DejaVu Sans:99>b");
   EXPECT_TRUE(capture.saw("GuiMLTextCtrl: font size 99 is outside 1..64; the tag stays text."));
}

TEST_F(MLTextLayoutTest, StripMLControlCharsRemovesTheTagsItKnows)
{
   // Stripping knows fewer forms than the layout does. It removes font, six-digit colour, bitmap,
   // link and style push and pop tags as well as tabs and newlines. It keeps the eight-digit
   // colour, bitmapk, br and shadow, and also a tab tag without a number.
   const struct
   {
      const char* source;
      const char* stripped;
   } cases[] = {
      {"<font:Arial:12>Hi<br>there", "Hi<br>there"},
      {"a\tb\nc", "abc"},
      {"<color:FF0000>red<color:FF000080>", "red<color:FF000080>"},
      {"<bitmapk:x>k<bitmap:y>", "<bitmapk:x>k"},
      {"<spush><a:t>link</a><spop><shadow:1:1>", "link<shadow:1:1>"},
      {"<tab:>x", "<tab:>x"},
   };
   char out[64];
   for (const auto& c : cases)
   {
      // The size passed is that of the whole buffer, 64 bytes, which the results in the table stay
      // well below.
      MLText::stripControlChars(c.source, out, sizeof(out));
      EXPECT_STREQ(out, c.stripped) << c.source;
   }
   // Of 100 characters the script function returns the first 63; the rest is cut without an error.
   const std::string hundred(100, 'x');
   EXPECT_EQ(Con::evaluate(("return StripMLControlChars(\"" + hundred + "\");").c_str(), false, nullptr),
             std::string(63, 'x'));
}

// ---- Placed bitmaps -----------------------------------------------------------------------------

namespace
{
   /// Bitmaps need the texture manager (no GL context needed to lay out).
   class MLTextBitmapTest : public MLTextLayoutTest
   {
   protected:
      void SetUp() override
      {
         // The manager is created before the base set-up and destroyed after the base tear-down,
         // so it exists for as long as the controls that may hold its textures.
         TextureManager::create();
         MLTextLayoutTest::SetUp();
         // The sizes matter, not the pixels. In a control 200 wide, "tall" leaves 160 pixels
         // beside it for 60 rows, "short" fits there too, and "wide" exceeds the whole width.
         picture("tall.png", 40, 60);
         picture("short.png", 30, 10);
         picture("wide.png", 500, 10);
      }
      void TearDown() override
      {
         MLTextLayoutTest::TearDown();
         TextureManager::preDestroy();
         TextureManager::destroy();
      }
      void picture(const char* name, U32 width, U32 height)
      {
         GBitmap bitmap(width, height, false, GBitmap::RGB);
         FileStream stream;
         // A failed assertion returns from this helper alone, so the test itself would go on
         // without the picture.
         ASSERT_TRUE(stream.open(path(name).c_str(), FileStream::Write) && bitmap.writePNG(stream));
         // The file is closed before its folder is registered, so it is complete by the time it
         // can be looked up.
         stream.close();
         ResourceManager::get()->addResPath(folder.c_str());
      }
      // Tests pass the name without ".png", and the extension is found when the bitmap is loaded.
      std::string bitmap(const char* name) const { return path(name); }
   };
}

TEST_F(MLTextBitmapTest, TextFlowsBesideAPlacedBitmapUntilItsBottom)
{
   GuiMLTextCtrl* text = show(200);
   const std::string source = "<bitmap:" + bitmap("tall") + ">" + std::string("word ") + "word word word word word";
   // The extra short lines carry the text past row 60, so that the loop below can meet lines on
   // both sides of the bitmap's bottom edge.
   layout(text, source + "\nnext\nnext\nnext\nnext\nnext");
   GuiMLTextCtrl::BitmapRef* placed = text->getPlacedBitmaps();
   ASSERT_NE(placed, nullptr);
   EXPECT_EQ(placed->x, 0);
   EXPECT_EQ(placed->y, 0);
   EXPECT_EQ(placed->width, 40);
   EXPECT_EQ(placed->height, 60);
   GuiMLTextCtrl::Atom* first = firstAtom(text);
   ASSERT_NE(first, nullptr);
   EXPECT_EQ(first->x, 40) << "text starts right of the bitmap";
   // The bitmap covers the rows 0 to 59. A line is judged by its top: one that starts at 59 still
   // keeps clear of the bitmap, one that starts at 60 does not need to.
   for (GuiMLTextCtrl::Line* line = text->getLines(); line; line = line->next)
      for (GuiMLTextCtrl::Atom* atom = line->atomList; atom; atom = atom->next)
         if (line->y >= 60)
         {
            EXPECT_EQ(atom->x, 0) << "below the bitmap text starts at the margin again";
         }
         else
         {
            EXPECT_GE(atom->x, 40);
         }
   EXPECT_GE(text->getLaidOutHeight(), 60);
}

TEST_F(MLTextBitmapTest, TheClearingFormGoesBelowAndAnOverWideBitmapIsRefused)
{
   GuiMLTextCtrl* text = show(200);
   layout(text, "<bitmap:" + bitmap("tall") + "><bitmapk:" + bitmap("short") + ">x");
   // The list has the newest bitmap first, so its head is "short", although its tag comes second.
   GuiMLTextCtrl::BitmapRef* shortRef = text->getPlacedBitmaps();
   ASSERT_TRUE(shortRef && shortRef->next);
   EXPECT_GE(shortRef->y, 60) << "the clearing form waits for the taller bitmap to end";

   layout(text, "<bitmap:" + bitmap("tall") + "><bitmap:" + bitmap("short") + ">");
   shortRef = text->getPlacedBitmaps();
   ASSERT_TRUE(shortRef && shortRef->next);
   EXPECT_EQ(shortRef->y, 0);
   // "tall" ends at 40, and 40 + 30 = 70 is still within the 200 pixels, so both fit side by side.
   EXPECT_EQ(shortRef->x, 40) << "the plain form sits beside it";

   capture.clear();
   // Neither the picture that is too wide nor the one that cannot be found leaves anything behind:
   // no text from the tag, no placed bitmap, and "after" is laid out as usual.
   EXPECT_EQ(layout(text, "<bitmap:" + bitmap("wide") + ">after<bitmap:" + bitmap("missing") + ">"), "after");
   EXPECT_EQ(text->getPlacedBitmaps(), nullptr);
   // The message is searched for a fragment, so its remaining wording is left open.
   bool reported = false;
   for (const auto& line : capture.lines())
      reported = reported || line.text.find("does not fit between the margins") != std::string::npos;
   EXPECT_TRUE(reported);

   // A name of 300 characters is over the limit of 255, so the tag is skipped and the name is not
   // shortened to fit.
   const std::string longName(300, 'n');
   layout(text, "<bitmap:" + longName + ">");
   EXPECT_TRUE(capture.saw("GuiMLTextCtrl: a bitmap name longer than 255 characters is skipped."));
}
