// guiTextControlsRenderTest.cpp -- one screen of the text controls (rich text with bitmap, shadow, links and selection, its editor, a message view, a list box, an expression read-out) against a golden image.
#include "guiRenderSupport.h"

#include "gui/controls/guiConsole.h"
#include "gui/controls/guiMLTextCtrl.h"
#include "gui/controls/guiMLTextEditCtrl.h"
#include "platform/platformWindow.h"

namespace
{
   class GuiTextControlsRenderTest : public GuiRenderTest
   {
   };
}

TEST_F(GuiTextControlsRenderTest, ScreenOfTextControlsMatchesItsGoldenImage)
{
   // The bitmap must be on disk before the rich text that refers to it is laid out.
   ASSERT_TRUE(guiRender::writePieces(path("swatch.png"), {Point2I(24, 24)}, {ColorI(40, 160, 40)}, true));
   // SetUp added this folder while it did not yet hold the swatch, so it is added again now that
   // the file exists.
   ResourceManager::get()->addResPath(folder.c_str());
   // The name goes in without its extension; the markup below reads it back from this variable.
   Con::setVariable("$swatch", path("swatch").c_str());
   // Each role in the profile has its own colour, so a control that picks the wrong one changes
   // the picture. The double backslash leaves \c6 for the script, which selects fontColors[6], the
   // green. The read-out evaluates its expression and should show 42.
   eval("$value = 21;"
        "new GuiControlProfile(Look) { fontType = \"DejaVu Sans\"; fontSize = 14; opaque = true;"
        "   fillColor = \"230 230 220\"; fillColorHL = \"180 200 255\"; fontColor = \"0 0 0\"; fontColorHL = \"255 255 255\";"
        "   fontColorNA = \"200 0 0\"; fontColorLink = \"0 0 200\"; fontColorLinkHL = \"200 0 200\";"
        "   fontColors[6] = \"0 150 0\"; cursorColor = \"255 0 0\"; canKeyFocus = true; };"
        "new GuiControl(Screen) { Profile = Look; Extent = \"640 480\";"
        "   new GuiMLTextCtrl(Rich) { Profile = Look; Position = \"10 10\"; Extent = \"300 20\"; };"
        "   new GuiMLTextEditCtrl(Editor) { Profile = Look; Position = \"10 150\"; Extent = \"300 40\"; };"
        "   new GuiMessageVectorCtrl(View) { Profile = Look; Position = \"330 10\"; Extent = \"150 120\";"
        "      allowedMatches[0] = \"http\"; lineContinuedIndex = 12; };"
        "   new GuiListBoxCtrl(List) { Profile = Look; Position = \"330 150\"; Extent = \"150 80\"; FitParentWidth = false; };"
        "   new GuiConsoleTextCtrl(Readout) { Profile = Look; Position = \"10 210\"; Extent = \"120 20\"; expression = \"$value * 2\"; };"
        "};"
        "new MessageVector(Chat);"
        "Chat.pushBackLine(\"plain \\c6green runs on\", 0);"
        "Chat.pushBackLine(\"visit http://example.com today, it wraps here\", 0);"
        "List.addItem(\"first\"); List.addItem(\"second\", \"1 0 0\"); List.addItem(\"third\"); List.setSelected(1);");
   auto* rich = dynamic_cast<GuiMLTextCtrl*>(control("Rich"));
   // Each tag changes the state for the text after it, so the order matters: the shadow is set for
   // "Title" and turned off with 0:0 before the body, and right alignment is set back to left
   // before the tab line.
   const std::string source = std::string("<bitmap:") + Con::getVariable("$swatch") +
                              "><font:DejaVu Sans:18><shadowcolor:80808080><shadow:2:2>Title<shadow:0:0>"
                              "<font:DejaVu Sans:14>\n<color:C00000>red words <a:www.example.com>web link</a> and "
                              "<a:gamelinkx>game link</a>\n<div:1>a filled line\n<just:right>right<just:left>\n"
                              "<tab:120>tab\tstop and a selection";
   rich->setText(source.c_str(), U32(source.size()));
   canvas->setContent(control("Screen"));
   eval("View.attach(Chat);");
   // Lays the text out now, so that the selection is set on finished lines.
   rich->reflow();
   // Positions count bytes of the source, markup included, and both ends belong to the selection.
   // The source ends in "selection", nine letters, so size - 9 to size - 1 covers exactly that
   // word.
   rich->setSelection(U32(source.size()) - 9, U32(source.size()) - 1);

   auto* editor = dynamic_cast<GuiMLTextEditCtrl*>(control("Editor"));
   editor->setText("edit me", 7);
   // The editor takes the focus only after setContent has put it on the canvas. Its red cursor
   // then belongs after "edit", at position 4.
   editor->setFirstResponder();
   editor->setCursorPosition(4);

   const glScene::Picture picture = frame();
   // The area just encloses the controls: the right column ends at x 480 and the read-out at y
   // 230. Text is compared with a tolerance, not pixel by pixel.
   glScene::expectGoldenPicture(picture, RectI(0, 0, 490, 240), glScene::goldenFile("textControls.png"),
                                glScene::TextGoldenTolerance);
}

TEST_F(GuiTextControlsRenderTest, ConsoleLinesTakeTheColourOfTheirLevel)
{
   // Empties the log so that rows 0, 1 and 2 are the three lines printed below. Earlier messages
   // would shift every row.
   Con::clearLog();
   eval("new GuiControlProfile(LogLook) { fontType = \"DejaVu Sans\"; fontSize = 14; opaque = true;"
        "   fillColor = \"255 255 255\"; fontColor = \"0 0 0\"; fontColorHL = \"0 160 0\"; fontColorNA = \"200 0 0\"; };"
        "new GuiControl(Screen) { Profile = LogLook; Extent = \"640 480\";"
        "   new GuiConsole(LogView) { Profile = LogLook; Position = \"10 10\"; Extent = \"200 2\"; }; };");
   canvas->setContent(control("Screen"));
   Con::printf("plain plain plain");
   Con::warnf("warned warned warned");
   Con::errorf("failed failed failed");
   auto* view = dynamic_cast<GuiConsole*>(control("LogView"));
   const glScene::Picture picture = frame();
   // Fatal, because the pixel checks below rely on line n standing in row n.
   ASSERT_EQ(view->getSize().y, 3);
   const S32 height = view->getCellSize().y;

   // The share of each row's ink that is green or red.
   auto ink = [&](S32 row, bool wantGreen) {
      S32 count = 0;
      // Rows are stacked from the control's top edge at y 10; with a row height of 18, row 1 would
      // cover y 28 to 45.
      for (S32 y = 10 + row * height; y < 10 + (row + 1) * height; y++)
         for (S32 x = 10; x < 200; x++)
         {
            const ColorI c = picture.at(x, y);
            // One channel must lead both others by more than 60. Black, white and the greys
            // between have equal channels and count as neither colour, while softened glyph edges
            // still count: half green on white is about 128 208 128, a lead of 80.
            const bool green = c.green > c.red + 60 && c.green > c.blue + 60;
            const bool red = c.red > c.green + 60 && c.red > c.blue + 60;
            count += wantGreen ? green : red;
         }
      return count;
   };
   EXPECT_EQ(ink(0, true) + ink(0, false), 0) << "a plain line is drawn in fontColor";
   // Only a minimum is asked for, since the exact number of coloured pixels depends on how the
   // font is drawn.
   EXPECT_GT(ink(1, true), 20) << "a warning is drawn in fontColorHL";
   EXPECT_EQ(ink(1, false), 0);
   EXPECT_GT(ink(2, false), 20) << "an error is drawn in fontColorNA";
   EXPECT_EQ(ink(2, true), 0);
}

TEST_F(GuiTextControlsRenderTest, CopyPutsEverySelectedCharacterOnTheClipboard)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiMLTextEditCtrl(Editor) { Profile = FocusProfile; Extent = \"300 40\"; }; };");
   canvas->setContent(control("Screen"));
   auto* editor = dynamic_cast<GuiMLTextEditCtrl*>(control("Editor"));
   // The length covers the whole source: 5 characters for "copy ", 14 for the colour tag and 11
   // for "these words" make 30.
   editor->setText("copy <color:FF0000>these words", 30);
   editor->reflow();
   Platform::writeClipboardText("before");
   // Reads back what was just written to find out whether a clipboard works here; without one the
   // test is skipped rather than failed.
   if (std::string(Platform::readClipboardText()) != "before")
      GTEST_SKIP() << "this video driver keeps no clipboard";

   GuiEvent copy;
   // KEY_A + 2 is the letter C; the cut and paste events below reuse this one and change only the
   // letter, to X and V.
   copy.keyCode = U8(KEY_A + 2);
   copy.modifier = 4;
   // The tag takes positions 5 to 18, so the visible word starts at 19.
   editor->setSelection(19, 23);   // "these", its last character included
   EXPECT_TRUE(editor->onKeyDown(copy));
   EXPECT_STREQ(Platform::readClipboardText(), "these");
   // Copying leaves the cursor just after the last selected character, 23 + 1.
   EXPECT_EQ(editor->getCursorPosition(), 24u);

   GuiEvent cut = copy;
   cut.keyCode = U8(KEY_A + 23);
   // Positions 0 to 4 are the five characters of "copy ", with the space as the inclusive end.
   editor->setSelection(0, 4);
   editor->onKeyDown(cut);
   EXPECT_STREQ(Platform::readClipboardText(), "copy ");
   // The cut stops right before the colour tag and leaves it whole.
   EXPECT_STREQ(editor->getText(), "<color:FF0000>these words");

   GuiEvent paste = copy;
   paste.keyCode = U8(KEY_A + 21);
   // After the cut the source holds 14 + 11 = 25 characters, so 25 is its end and the paste
   // appends.
   editor->setCursorPosition(25);
   editor->onKeyDown(paste);
   EXPECT_STREQ(editor->getText(), "<color:FF0000>these wordscopy ");
}
