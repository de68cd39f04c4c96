// guiMLTextCtrlTest.cpp -- the rich text control and its editor: text limits, cursor, links, mouse selection, keys, maxChars and editing.
#include "guiTestSupport.h"

#include "gui/controls/guiMLTextCtrl.h"
#include "gui/controls/guiMLTextEditCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

#include <cstring>
#include <string>

namespace
{
   // The mouse helpers move the pointer and press the button as a user would, while keyDown()
   // hands the event straight to the control and so needs no keyboard focus.
   class MLTextCtrlTest : public GuiTest
   {
   protected:
      // className must name T or a class derived from it, because the cast result is used at once.
      // The reflow builds the lines, so a test can use positions and hit points right after this
      // call. Since $urls is set to 0 here, a second show() in one test starts a new count.
      template <typename T = GuiMLTextCtrl> T* show(const char* className, const char* fields = "")
      {
         eval((std::string("$url = \"\"; $urls = 0; new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new ") +
               className + "(Text) { Extent = \"300 20\"; " + fields +
               " }; };"
               "function Text::onURL(%this, %target) { $url = %target; $urls++; }")
                 .c_str());
         canvas->setContent(control("Screen"));
         auto* text = dynamic_cast<T*>(control("Text"));
         text->reflow();
         return text;
      }
      static std::string run(const char* script) { return Con::evaluate(script, false, nullptr); }
      void press(S32 x, S32 y)
      {
         mouseMove(x, y);
         button(KEY_BUTTON0, InputActionMake);
      }
      void release(S32 x, S32 y)
      {
         mouseMove(x, y);
         button(KEY_BUTTON0, InputActionBreak);
      }
      // Returns whether the control took the key.
      static bool keyDown(GuiControl* target, U8 code, U8 modifier = 0, U16 ascii = 0)
      {
         GuiEvent e;
         e.keyCode = code;
         e.modifier = modifier;
         e.ascii = ascii;
         return target->onKeyDown(e);
      }
      static void type(GuiControl* target, const char* text)
      {
         // The key code stays KEY_A for each character; what gets inserted is decided by the ascii
         // field.
         for (const char* p = text; *p; ++p)
            keyDown(target, KEY_A, 0, U16(*p));
      }
   };
}

TEST_F(MLTextCtrlTest, TextLimitsCursorAndScriptMethods)
{
   GuiMLTextCtrl* text = show("GuiMLTextCtrl", "maxChars = 5;");
   EXPECT_EQ(run("return Text.getText();"), "");
   run("Text.setText(\"Hello world\");");
   EXPECT_EQ(run("return Text.getText();"), "Hello");
   // setText cut "Hello world" to five characters, but addText refuses a text of five outright
   // instead of shortening it. The single "!" passes although the whole then has six characters,
   // one more than maxChars.
   run("Text.addText(\"abcde\", true);");
   EXPECT_EQ(run("return Text.getText();"), "Hello") << "an added text of maxChars units is refused";
   run("Text.addText(\"!\", false);");
   EXPECT_EQ(run("return Text.getText();"), "Hello!") << "only the added text is measured";

   // The result "1" means the position was outside the text and was clamped: -3 becomes 0 and 99
   // becomes 6, the length of "Hello!". A position inside the text gives "0".
   EXPECT_EQ(run("return Text.setCursorPosition(-3);"), "1");
   EXPECT_EQ(text->getCursorPosition(), 0u);
   EXPECT_EQ(run("return Text.setCursorPosition(99);"), "1");
   EXPECT_EQ(text->getCursorPosition(), 6u);
   EXPECT_EQ(run("return Text.setCursorPosition(2);"), "0");
   EXPECT_EQ(text->getCursorPosition(), 2u);

   // Reflow only while awake.
   capture.clear();
   // Sleepy is not part of the canvas content, so it is not awake and the call ends in the error
   // message.
   run("new GuiMLTextCtrl(Sleepy); Sleepy.forceReflow();");
   EXPECT_TRUE(capture.saw("GuiMLTextCtrl::forceReflow can only be called on visible controls."));
   run("Text.scrollToTag(3);");   // no scroll parent: nothing at all
}

TEST_F(MLTextCtrlTest, CaretStandsAtTheAtomAndScrollTargetsTheLineTags)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiScrollCtrl(Scroll) { Extent = \"200 40\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";"
        "      new GuiMLTextCtrl(Text) { Extent = \"180 20\"; }; }; };");
   canvas->setContent(control("Screen"));
   auto* text = dynamic_cast<GuiMLTextCtrl*>(control("Text"));
   std::string source = "<lmargin:20>start";
   // Thirty further lines make the text much taller than the 40 pixel scroll control, so there is
   // something to scroll. The tag stands on the last line, out of sight from the top.
   for (S32 i = 0; i < 30; i++)
      source += "\nline " + std::to_string(i);
   source += "<tag:5>end";
   text->setText(source.c_str(), U32(source.size()));
   text->reflow();

   // Positions count the characters of the source, tags included: "<lmargin:20>" takes 0 to 11.
   // The caret's x of 20 then comes from that margin.
   text->setCursorPosition(12);   // the first character of "start"
   Point2I top, bottom;
   ColorI color;
   text->getCaretGeometry(top, bottom, color);
   EXPECT_EQ(top, Point2I(20, 0));
   EXPECT_EQ(bottom.y, text->getLines()->height);

   auto* scroll = dynamic_cast<GuiScrollCtrl*>(control("Scroll"));
   eval("Text.scrollToTag(5);");
   EXPECT_GT(scroll->getScrollOffset().y, 0);
   eval("Text.scrollToTop();");
   EXPECT_EQ(scroll->getScrollOffset().y, 0);
   eval("Text.scrollToBottom();");
   EXPECT_TRUE(scroll->isScrolledToBottom());
   capture.clear();
   eval("Text.scrollToTag(6);");
   EXPECT_TRUE(capture.saw("GuiMLTextCtrl::scrollToTag - tag id 6 not found!"));
}

TEST_F(MLTextCtrlTest, LinksFireOnReleaseOverTheSameLinkOnly)
{
   GuiMLTextCtrl* text = show("GuiMLTextCtrl", "text = \"<a:www.example.com>example</a> and more plain words\";");
   press(5, 5);
   ASSERT_NE(text->getPressedLink(), nullptr);
   EXPECT_TRUE(text->getPressedLink()->pressed);
   release(6, 5);
   EXPECT_STREQ(Con::getVariable("$url"), "www.example.com");

   // Leaving the link with the button held and releasing elsewhere.
   press(5, 5);
   // Two states are kept apart: the link stays remembered while the button is held, and its
   // pressed flag follows the pointer. The release then forgets the link without a callback, so
   // the count stays at 1 from the first click.
   mouseMove(250, 5);
   EXPECT_FALSE(text->getPressedLink()->pressed);
   release(250, 5);
   EXPECT_EQ(Con::getIntVariable("$urls"), 1);
   EXPECT_EQ(text->getPressedLink(), nullptr);

   // A drag that starts beside the text selects normally.
   press(298, 5);
   mouseMove(120, 5);
   release(120, 5);
   EXPECT_TRUE(text->isSelectionActive());
   EXPECT_EQ(Con::getIntVariable("$urls"), 1);

   // Game links fire too; the editor's links never do.
   canvas->setContent(nullptr);
   // The old Screen has to go first, because show() creates new objects with the same names and
   // looks them up by name.
   eval("Screen.delete();");
   show("GuiMLTextEditCtrl", "text = \"<a:www.example.com>example</a>\";");
   press(5, 5);
   release(5, 5);
   EXPECT_EQ(Con::getIntVariable("$urls"), 0);
}

TEST_F(MLTextCtrlTest, MouseSelectionAndCopyKey)
{
   GuiMLTextCtrl* text = show("GuiMLTextCtrl", "text = \"hello world and more\";");
   press(2, 5);
   mouseMove(80, 5);
   EXPECT_TRUE(text->isSelectionActive());
   EXPECT_EQ(text->getSelectionStart(), 0u);
   release(80, 5);
   EXPECT_TRUE(text->isSelectionActive()) << "a long drag keeps the selection";
   const U32 end = text->getSelectionEnd();
   EXPECT_GT(end, 3u);
   // The selection end is the index of its last character, so the cursor stands one further.
   EXPECT_EQ(text->getCursorPosition(), end + 1);
   // KEY_A + 2 is the C key, and 4 and 8 are the two Ctrl bits.
   EXPECT_TRUE(keyDown(text, U8(KEY_A + 2), 4));

   // A click less than 3 pixels from its press clears it.
   press(40, 5);
   mouseMove(90, 5);
   // The distance is measured from press to release: (40,5) to (41,6) is about 1.4 pixels, so the
   // detour to x = 90 does not count.
   release(41, 6);
   EXPECT_FALSE(text->isSelectionActive());
   EXPECT_TRUE(keyDown(text, U8(KEY_A + 2), 8)) << "Ctrl+C counts as handled without a selection";
}

TEST_F(MLTextCtrlTest, EditorInsertsWithinMaxCharsAndNeverPastAFullText)
{
   // Insertion leaves the text at most maxChars - 1 long, here nine characters. Nine leave no room
   // for "x", while seven below leave room for two of the five, "ab".
   auto* edit = show<GuiMLTextEditCtrl>("GuiMLTextEditCtrl", "maxChars = 10;");
   edit->setText("123456789", 9);
   edit->setCursorPosition(9);
   type(edit, "x");
   EXPECT_STREQ(edit->getText(), "123456789") << "the text stays below maxChars";

   edit->setText("1234567", 7);
   edit->insertChars("abcde", 5, 7);
   EXPECT_STREQ(edit->getText(), "1234567ab");

   // A text already at maxChars (setText allows that many) leaves no room:
   // the room must not wrap round to a huge count.
   auto* full = show<GuiMLTextEditCtrl>("GuiMLTextEditCtrl", "maxChars = 5;");
   full->setText("Hello", 5);
   full->insertChars("x", 1, 5);
   EXPECT_STREQ(full->getText(), "Hello");
}

TEST_F(MLTextCtrlTest, EditorKeysDeleteMoveAndReplace)
{
   auto* edit = show<GuiMLTextEditCtrl>("GuiMLTextEditCtrl", "Profile = FocusProfile; escapeCommand = \"$escaped = 1;\";");
   // The offsets are a 0, b 1, newline 2, c 3, d 4, newline 5, e 6, f 7, and 8 is the end. Up and
   // Down work on laid-out lines, hence the reflow after setText.
   edit->setText("ab\ncd\nef", 8);
   edit->reflow();

   // Backspace at the start and Delete at the end have nothing to remove and must leave the text
   // alone.
   edit->setCursorPosition(0);
   keyDown(edit, KEY_BACKSPACE);
   edit->setCursorPosition(8);
   keyDown(edit, KEY_DELETE);
   EXPECT_STREQ(edit->getText(), "ab\ncd\nef");

   // Column 1 is offset 1 on the first line, 4 on the second and 7 on the third.
   edit->setCursorPosition(1);
   keyDown(edit, KEY_UP);
   EXPECT_EQ(edit->getCursorPosition(), 1u) << "Up on the first line stays";
   keyDown(edit, KEY_DOWN);
   EXPECT_EQ(edit->getCursorPosition(), 4u) << "Down keeps the column";
   keyDown(edit, KEY_DOWN);
   EXPECT_EQ(edit->getCursorPosition(), 7u);
   keyDown(edit, KEY_DOWN);
   EXPECT_EQ(edit->getCursorPosition(), 7u) << "Down on the last line stays";
   keyDown(edit, KEY_END);
   EXPECT_EQ(edit->getCursorPosition(), 8u);
   // Left goes from 8 to 7, the first Right returns to 8, and the second finds no further
   // character.
   keyDown(edit, KEY_LEFT);
   keyDown(edit, KEY_RIGHT);
   keyDown(edit, KEY_RIGHT);
   EXPECT_EQ(edit->getCursorPosition(), 8u);

   // Typing over a selection replaces all of it, the last character included.
   edit->setSelection(3, 4);
   type(edit, "X");
   EXPECT_STREQ(edit->getText(), "ab\nX\nef");
   // The cursor stands behind the X at 4, so Return and Tab put a newline and a tab character
   // there, ahead of the old newline.
   keyDown(edit, KEY_RETURN);
   keyDown(edit, KEY_TAB);
   EXPECT_STREQ(edit->getText(), "ab\nX\n\t\nef");

   // Home goes to the first atom's text, not to the tag before it.
   edit->setText("<color:FF0000>abc", 17);
   edit->reflow();
   edit->setCursorPosition(17);
   keyDown(edit, KEY_HOME);
   EXPECT_EQ(edit->getCursorPosition(), 14u);

   EXPECT_TRUE(keyDown(edit, KEY_ESCAPE));
   EXPECT_EQ(Con::getIntVariable("$escaped"), 1);

   // Through the canvas: a click gives the editor the keys.
   edit->setText("", 0);
   edit->reflow();
   press(5, 5);
   release(5, 5);
   // Unlike keyDown(), this goes to the control that has the focus, so the "q" arrives only if the
   // click gave it to the editor.
   key(KEY_A + 16, InputActionMake, 0, 'q');
   EXPECT_STREQ(edit->getText(), "q");
}

TEST_F(MLTextCtrlTest, EditorIsAtLeastAsTallAsItsScrollControl)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiScrollCtrl(Scroll) { Extent = \"200 150\";"
        "      new GuiMLTextEditCtrl(Text) { Extent = \"180 20\"; }; }; };");
   canvas->setContent(control("Screen"));
   auto* edit = dynamic_cast<GuiMLTextEditCtrl*>(control("Text"));
   edit->setText("one line", 8);
   edit->reflow();
   // One line of text is far lower than 150 pixels, so this height must come from the surrounding
   // scroll control. The empty space under the text then still belongs to the editor.
   EXPECT_GE(edit->getExtent().y, 150);
}
