// guiTextEditCtrlTest.cpp -- the text entry field: typing, selection, undo, history, numbers-only, validation, mouse and the command callbacks.
#include "guiTestSupport.h"

#include "gui/controls/guiTextEditCtrl.h"

namespace
{
   /// One 200 x 20 field "Edit" at (10, 10) holding the focus.
   class GuiTextEditTest : public GuiTest
   {
   protected:
      void show(const char* fields = "", const char* profileFields = "")
      {
         eval((std::string("$cmd = 0; $alt = 0; $esc = 0; $valid = 0; $onValidate = 0; $onReturn = 0; $bound = \"\";"
                           "new GuiControlProfile(EditProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
                           "   canKeyFocus = true; tab = true; ") + profileFields + " };"
                           "new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new GuiTextEditCtrl(Edit) { Profile = EditProfile; Position = \"10 10\";"
                           "      Extent = \"200 20\"; Command = \"$cmd++;\"; " + fields + " };"
                           "   new GuiTextEditCtrl(Other) { Profile = EditProfile; Position = \"10 40\"; Extent = \"200 20\"; };"
                           "};")
                 .c_str());
         canvas->setContent(control("Screen"));
         edit()->setFirstResponder();
      }
      GuiTextEditCtrl* edit() { return dynamic_cast<GuiTextEditCtrl*>(control("Edit")); }
      std::string text() { return edit()->getValue(); }
      /// A character as the platform's text input delivers it: no key code.
      void type(const char* chars)
      {
         for (const char* c = chars; *c; c++)
            key(0, InputActionMake, 0, U16(*c));
      }
      bool press(U8 code, U8 modifier = 0, U16 ascii = 0)
      {
         GuiEvent e;
         e.keyCode = code;
         e.modifier = modifier;
         e.ascii = ascii;
         return edit()->onKeyDown(e);
      }
   };
}

TEST_F(GuiTextEditTest, TypingEditingAndTheChangeCallbacks)
{
   show("Variable = \"$bound\"; maxLength = 6;");
   type("abc");
   EXPECT_EQ(text(), "abc");
   EXPECT_EQ(Con::getIntVariable("$cmd"), 3);
   EXPECT_STREQ(Con::getVariable("$bound"), "abc");

   // Home, Right, Insert (overwrite), Backspace, Delete; overwrite at the end appends.
   press(KEY_HOME);
   press(KEY_RIGHT);
   press(KEY_INSERT);
   type("X");
   EXPECT_EQ(text(), "aXc");
   press(KEY_END);
   type("d");
   EXPECT_EQ(text(), "aXcd");
   press(KEY_INSERT);
   press(KEY_BACKSPACE);
   press(KEY_HOME);
   press(KEY_DELETE);
   EXPECT_EQ(text(), "Xc");
   EXPECT_EQ(edit()->getCursorPos(), 0);

   // Shift+End selects to the end; a typed character replaces the selection.
   press(KEY_RIGHT);
   press(KEY_END, SI_LSHIFT);
   EXPECT_EQ(edit()->getBlockStart(), 1);
   EXPECT_EQ(edit()->getBlockEnd(), 2);
   press(0, SI_LSHIFT, 'Q');   // Shift with a character types it
   EXPECT_EQ(text(), "XQ");

   // Shift+Left grows a selection leftwards, Shift+Right shrinks it again.
   press(KEY_LEFT, SI_RSHIFT);
   press(KEY_LEFT, SI_RSHIFT);
   EXPECT_EQ(edit()->getBlockStart(), 0);
   EXPECT_EQ(edit()->getBlockEnd(), 2);
   press(KEY_RIGHT, SI_LSHIFT);
   EXPECT_EQ(edit()->getBlockStart(), 1);
   press(KEY_BACKSPACE);
   EXPECT_EQ(text(), "X");

   // maxLength limits typing; a longer text set by script stays whole.
   type("123456");
   EXPECT_EQ(text(), "X12345");
   edit()->setText("far too long");
   EXPECT_EQ(text(), "far too long");
   EXPECT_EQ(edit()->getCursorPos(), 12);

   // Ctrl with a key outside the table is not handled and not passed on.
   EXPECT_FALSE(press(letter('Q'), SI_LCTRL));
   // Ctrl+U empties the text.
   const S32 before = Con::getIntVariable("$cmd");
   press(letter('U'), SI_RCTRL);
   EXPECT_EQ(text(), "");
   EXPECT_EQ(Con::getIntVariable("$cmd"), before + 1);

   // Delete takes the selection when there is one, else the next character.
   edit()->setText("abc");
   press(KEY_HOME);
   press(KEY_RIGHT, SI_LSHIFT);
   press(KEY_DELETE);
   EXPECT_EQ(text(), "bc");
   press(KEY_DELETE);
   EXPECT_EQ(text(), "c");
}

TEST_F(GuiTextEditTest, UndoAlternatesWithRedoAndIsIgnoredWhileDragging)
{
   show();
   type("ab");
   press(KEY_BACKSPACE);
   EXPECT_EQ(text(), "a");
   press(letter('Z'), SI_LCTRL);
   EXPECT_EQ(text(), "ab");
   press(letter('Z'), SI_LCTRL);
   EXPECT_EQ(text(), "a");

   // A press on the text holds the mouse: Ctrl+Z then neither undoes nor
   // empties the field.
   GuiEvent down;
   down.mousePoint = Point2I(100, 15);
   down.mouseClickCount = 1;
   edit()->onMouseDown(down);
   const S32 before = Con::getIntVariable("$cmd");
   EXPECT_TRUE(press(letter('Z'), SI_LCTRL));
   EXPECT_EQ(text(), "a");
   EXPECT_EQ(Con::getIntVariable("$cmd"), before);
   edit()->onMouseUp(down);
}

TEST_F(GuiTextEditTest, HistoryRingUpDownAndALaterSize)
{
   show("historySize = 2;");
   const char* lines[] = {"one", "two", "two", "three"};
   for (const char* line : lines)
   {
      edit()->setText(line);
      press(KEY_RETURN);
   }
   // The repeated line is stored once; the oldest dropped when full.
   ASSERT_EQ(edit()->getHistoryCount(), 2);
   EXPECT_STREQ(edit()->getHistoryLine(0), "two");
   EXPECT_STREQ(edit()->getHistoryLine(1), "three");

   edit()->setText("");
   press(KEY_UP);
   EXPECT_EQ(text(), "three");
   press(KEY_UP);
   EXPECT_EQ(text(), "two");
   press(KEY_UP);
   EXPECT_EQ(text(), "two") << "above the oldest line nothing changes";
   press(KEY_DOWN);
   press(KEY_DOWN);
   EXPECT_EQ(text(), "") << "past the newest line the field empties";

   // A script raising historySize later gets the room, the lines kept.
   eval("Edit.historySize = 4;");
   for (const char* line : {"four", "five"})
   {
      edit()->setText(line);
      press(KEY_RETURN);
   }
   ASSERT_EQ(edit()->getHistoryCount(), 4);
   EXPECT_STREQ(edit()->getHistoryLine(0), "two");
   EXPECT_STREQ(edit()->getHistoryLine(3), "five");
   // Lowering it keeps the newest lines.
   eval("Edit.historySize = 1;");
   press(KEY_UP);
   EXPECT_EQ(text(), "five");
   EXPECT_EQ(edit()->getHistoryCount(), 1);
}

TEST_F(GuiTextEditTest, WithoutHistoryDownEmptiesAndUpDoesNothing)
{
   show();
   edit()->setText("keep");
   press(KEY_UP);
   EXPECT_EQ(text(), "keep");
   press(KEY_DOWN);
   EXPECT_EQ(text(), "");
}

TEST_F(GuiTextEditTest, NumbersOnlyAcceptsDigitsAndOneLeadingMinus)
{
   show("", "numbersOnly = true;");
   type("1a-2");
   EXPECT_EQ(text(), "12");
   press(KEY_HOME);
   type("-");
   EXPECT_EQ(text(), "-12");
   press(KEY_HOME);
   type("-");
   EXPECT_EQ(text(), "-12") << "a second minus at the front is refused in insert mode";
   press(KEY_INSERT);
   type("-");
   EXPECT_EQ(text(), "-12") << "overwriting the minus with a minus is allowed";
}

TEST_F(GuiTextEditTest, FocusLossValidatesReturnAndEscapeRunTheirScripts)
{
   show("validate = \"$valid = $ThisControl;\"; escapeCommand = \"$esc++;\"; AltCommand = \"$alt++;\";");
   eval("function Edit::onValidate(%this) { $onValidate++; }"
        "function Edit::onReturn(%this) { $onReturn++; }");
   control("Other")->setFirstResponder();
   EXPECT_EQ(Con::getIntVariable("$valid"), S32(edit()->getId()));
   EXPECT_EQ(Con::getIntVariable("$onValidate"), 1);

   edit()->setFirstResponder();
   press(KEY_RETURN);
   press(KEY_NUMPADENTER);
   EXPECT_EQ(Con::getIntVariable("$alt"), 2);
   EXPECT_EQ(Con::getIntVariable("$onReturn"), 2);
   EXPECT_TRUE(press(KEY_ESCAPE));
   EXPECT_EQ(Con::getIntVariable("$esc"), 1);
   eval("Edit.forceValidateText();");
   EXPECT_EQ(Con::getIntVariable("$onValidate"), 1) << "forceValidateText skips onValidate";
}

TEST_F(GuiTextEditTest, MouseClickDoubleClickAndDragBeyondTheEdge)
{
   show();
   edit()->setText("hello world");
   GuiEvent e;
   e.mouseClickCount = 2;
   e.mousePoint = Point2I(20, 15);
   edit()->onMouseDown(e);
   EXPECT_EQ(edit()->getBlockStart(), 0);
   EXPECT_EQ(edit()->getBlockEnd(), 11);
   edit()->onMouseUp(e);

   e.mouseClickCount = 1;
   e.mousePoint = Point2I(5, 15);   // left of the field
   edit()->onMouseDown(e);
   EXPECT_EQ(edit()->getCursorPos(), 0);
   EXPECT_EQ(edit()->getBlockEnd(), 0);
   e.mousePoint = Point2I(300, 15);   // beyond the right edge: one character per frame
   edit()->onMouseDragged(e);
   edit()->beforeRender();
   edit()->beforeRender();
   EXPECT_EQ(edit()->getCursorPos(), 2);
   edit()->onMouseUp(e);
   edit()->beforeRender();
   EXPECT_EQ(edit()->getCursorPos(), 2);

   EXPECT_STREQ(Con::evaluate("return Edit.getText();", false, nullptr), "hello world");
   eval("Edit.setCursorPos(99);");
   EXPECT_STREQ(Con::evaluate("return Edit.getCursorPos();", false, nullptr), "11");
}
