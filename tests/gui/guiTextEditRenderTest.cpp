// guiTextEditRenderTest.cpp -- the text entry field with a real window: the platform clipboard, password fields and horizontal scrolling.
#include "guiRenderSupport.h"

#include "gui/controls/guiTextEditCtrl.h"
#include "platform/platformWindow.h"

namespace
{
   // Keys are handed straight to the field's onKeyDown, so these tests check the field itself and
   // not how the canvas routes input.
   class GuiTextEditRenderTest : public GuiRenderTest
   {
   protected:
      // Builds the profile first, since the field names it, then the screen. The text in fields
      // and profileFields is pasted into the script bodies after the defaults, so it must be whole
      // statements with their semicolons, and a later value replaces an earlier one.
      GuiTextEditCtrl* show(const char* fields, const char* profileFields = "")
      {
         eval((std::string("new GuiControlProfile(EditProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
                           "   fontColor = \"255 255 255\"; cursorColor = \"255 0 0\"; canKeyFocus = true; ") +
               profileFields + " };"
               "new GuiControl(Screen) { Extent = \"640 480\";"
               "   new GuiTextEditCtrl(Edit) { Profile = EditProfile; Position = \"10 10\"; Extent = \"80 20\"; " +
               fields + " }; };")
                 .c_str());
         canvas->setContent(control("Screen"));
         GuiTextEditCtrl* e = dynamic_cast<GuiTextEditCtrl*>(control("Edit"));
         e->setFirstResponder();
         return e;
      }
      static bool press(GuiTextEditCtrl* e, U8 code, U8 modifier = 0)
      {
         GuiEvent ev;
         ev.keyCode = code;
         ev.modifier = modifier;
         return e->onKeyDown(ev);
      }
   };
}

TEST_F(GuiTextEditRenderTest, ClipboardCutCopyPasteWithLimits)
{
   GuiTextEditCtrl* e = show("maxLength = 8;");
   e->setText("abcdef");
   press(e, KEY_HOME);
   // Two shifted steps right from the start select "ab", which the cut moves to the clipboard,
   // leaving "cdef".
   press(e, KEY_RIGHT, SI_LSHIFT);
   press(e, KEY_RIGHT, SI_LSHIFT);
   press(e, letter('X'), SI_LCTRL);
   EXPECT_STREQ(e->getValue(), "cdef");
   EXPECT_STREQ(Platform::readClipboardText(), "ab");
   // Pasting at the end appends: 4 characters plus twice 2 makes 8, exactly maxLength.
   press(e, KEY_END);
   press(e, letter('V'), SI_LCTRL);
   press(e, letter('V'), SI_LCTRL);
   EXPECT_STREQ(e->getValue(), "cdefabab");
   press(e, letter('V'), SI_LCTRL);
   EXPECT_STREQ(e->getValue(), "cdefabab") << "no room left: nothing pasted";
   // The refused paste had stored the text as it stood, so this undo restores the same eight
   // characters and does not go back to "cdefab".
   press(e, letter('Z'), SI_LCTRL);
   EXPECT_STREQ(e->getValue(), "cdefabab") << "the refused paste still saved the undo state";
}

TEST_F(GuiTextEditRenderTest, PasswordRefusesCopyAndNumbersOnlyFiltersPaste)
{
   // The password flag belongs to the control and numbersOnly to its profile, hence the two
   // arguments.
   GuiTextEditCtrl* e = show("password = true;", "numbersOnly = true;");
   // A known clipboard text makes a refused copy visible: had the copy gone through, "before"
   // would be replaced.
   Platform::writeClipboardText("before");
   e->setText("1234");
   e->selectAllText();
   press(e, letter('C'), SI_LCTRL);
   EXPECT_STREQ(Platform::readClipboardText(), "before");

   Platform::writeClipboardText("a-5b6-");
   // Home drops the selection, so the paste goes in front of "1234" and does not replace it. Of
   // "a-5b6-" the letters are dropped, the first minus is kept because it lands at the start, and
   // the last one is dropped, giving "-56".
   press(e, KEY_HOME);
   press(e, letter('V'), SI_LCTRL);
   EXPECT_STREQ(e->getValue(), "-561234") << "one leading minus, as typing would take it";
   e->setText("");
   Platform::writeClipboardText("-7-8");
   press(e, letter('V'), SI_LCTRL);
   EXPECT_STREQ(e->getValue(), "-78");
}

TEST_F(GuiTextEditRenderTest, LongTextScrollsToKeepTheCursorVisible)
{
   GuiTextEditCtrl* e = show("");
   e->setText("a rather long line of text that does not fit");
   frame();
   const S32 atEnd = e->getTextOffsetX();
   // The field's left edge is at x 10, so a smaller offset means the text begins outside it.
   EXPECT_LT(atEnd, 10) << "the end of the text is in view, its start scrolled out to the left";
   press(e, KEY_HOME);
   frame();
   frame();
   // 13 is the field's x of 10 plus a margin of 3.
   EXPECT_EQ(e->getTextOffsetX(), 13) << "back home the text starts at the margin";

   // A password field draws only the mask (the text is white, the blinking cursor red).
   eval("Edit.password = true; EditProfile.opaque = true; EditProfile.fillColor = \"0 0 0\"; EditProfile.fillColorHL = \"0 0 0\";");
   // Returns one flag per pixel of the field's 80 x 20 box. Testing green alone separates white
   // text from the black fill and from the red cursor, so the cursor's blink state cannot change
   // the result.
   auto textPixels = [&](const char* text) {
      e->setText(text);
      const glScene::Picture picture = frame();
      std::vector<bool> white;
      for (S32 y = 10; y < 30; y++)
         for (S32 x = 10; x < 90; x++)
            white.push_back(picture.at(x, y).green > 100);
      return white;
   };
   // Both texts have four characters but different glyph widths, so they would give different
   // pictures if drawn unmasked.
   const std::vector<bool> masked = textPixels("xxxx");
   EXPECT_TRUE(masked == textPixels("iiii")) << "the mask hides which characters were typed";
   // Without this check, two fields that drew nothing would also compare as equal.
   EXPECT_TRUE(std::find(masked.begin(), masked.end(), true) != masked.end());
}

TEST_F(GuiTextEditRenderTest, SelectedTextIsDrawnOverTheSelectionBox)
{
   // White text normally; a selection is a blue box with yellow text on it.
   GuiTextEditCtrl* e = show("", "fontColorHL = \"255 255 0\"; fontColorSEL = \"0 0 255\";");
   e->setText("WWWW");
   // Counts the pixels in the field's box for which the given colour test holds.
   auto count = [](const glScene::Picture& picture, auto is) {
      S32 n = 0;
      for (S32 y = 10; y < 30; y++)
         for (S32 x = 10; x < 90; x++)
            n += is(picture.at(x, y)) ? 1 : 0;
      return n;
   };
   // The three tests cannot overlap, and the red cursor matches none of them. The gaps between the
   // limits leave out half-blended glyph edges.
   auto blue = [](const auto& c) { return c.blue > 200 && c.red < 60 && c.green < 60; };
   auto yellow = [](const auto& c) { return c.red > 200 && c.green > 200 && c.blue < 60; };
   auto white = [](const auto& c) { return c.red > 200 && c.green > 200 && c.blue > 200; };

   // The picture before selecting is the baseline: it shows that blue comes from the selection and
   // that the letters start out white.
   const glScene::Picture plain = frame();
   EXPECT_EQ(count(plain, blue), 0);
   EXPECT_GT(count(plain, white), 0);

   e->selectAllText();
   const glScene::Picture selected = frame();
   EXPECT_GT(count(selected, blue), 0) << "the selection box";
   EXPECT_GT(count(selected, yellow), 0) << "the selected letters on top of it";
   EXPECT_EQ(count(selected, white), 0) << "no letter left in the plain colour";
}
